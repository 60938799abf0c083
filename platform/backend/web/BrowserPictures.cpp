// The page's picture workers: createImageBitmap decodes the bytes, an OffscreenCanvas gives the
// straight pixels, and they come back to the program as a transferred buffer.
#include "backend/web/BrowserPictures.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"

namespace {

// Decodes PNG pictures off the main thread and brings in the program's separate files before the
// start. The decoder files a Pending under a fresh token and posts the bytes to a worker; the
// worker's answer first calls vd_picture_pixels for memory to copy the pixels into, then
// vd_picture_done, which takes the entry out and queues the caller's callback. Bytes that are not
// PNG, or a page that cannot start workers, take the program's own decoder through the same queue.
// fetchProgramFiles counts its files down, pictures only after decoding.
struct Pending {
    runtime::CompletionQueue* queue = nullptr;
    runtime::Loaders::PictureDone done;
    std::shared_ptr<runtime::Picture> picture;
};
std::map<int, Pending>& pending() {
    static std::map<int, Pending> p;
    return p;
}
// Tokens only grow, and the token modulo the worker count picks the worker: with three workers,
// tokens 1, 2, 3 and 4 go to workers 1, 2, 0 and 1.
int gNextToken = 1;

// 1 when the page can decode in workers, else 0. A few workers, so that the atlases decode
// side by side (a worker reads its canvas's pixels one picture at a time).
EM_JS(int, vd_picture_worker_start, (), {
    if (Module.vdPictures) return 1;
    if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined' || typeof createImageBitmap === 'undefined')
        return 0;
    const source = "onmessage = async (e) => {" +
        "const { token, bytes } = e.data;" +
        "try {" +
        "  const bitmap = await createImageBitmap(new Blob([bytes]), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });" +
        "  const width = bitmap.width, height = bitmap.height;" +
        "  const canvas = new OffscreenCanvas(width, height);" +
        "  const g = canvas.getContext('2d', { willReadFrequently: true });" +
        "  g.drawImage(bitmap, 0, 0);" +
        "  bitmap.close();" +
        "  const px = g.getImageData(0, 0, width, height).data;" +
        "  postMessage({ token, width, height, px: px.buffer }, [px.buffer]);" +
        "} catch (err) { postMessage({ token, error: String(err) }); }" +
        "};";
    const count = Math.max(1, Math.min(5, (navigator.hardwareConcurrency || 2) - 1));
    const workers = [];
    try {
        const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
        for (let i = 0; i < count; i++) workers.push(new Worker(url));
    } catch (err) {
        // One constructor may throw after others succeeded; those are stopped, and as
        // Module.vdPictures stays unset, the next call tries again.
        workers.forEach(w => w.terminate());
        return 0;
    }
    const answer = (e) => {
        const d = e.data;
        const ptr = d.error ? 0 : Module._vd_picture_pixels(d.token, d.width, d.height);
        if (ptr) HEAPU8.set(new Uint8Array(d.px), ptr);
        Module._vd_picture_done(d.token, ptr ? 1 : 0);
    };
    workers.forEach(w => { w.onmessage = answer; });
    Module.vdPictures = workers;
    return 1;
});

// slice makes a copy, which is needed because the transfer in postMessage detaches the buffer it
// is given, and the program's heap must stay usable. The caller may release its bytes as soon as
// this returns.
EM_JS(void, vd_picture_worker_decode, (int token, const std::uint8_t* data, int size), {
    const bytes = HEAPU8.slice(data, data + size);
    const workers = Module.vdPictures;
    workers[token % workers.length].postMessage({ token, bytes: bytes.buffer }, [bytes.buffer]);
});

}  // namespace

// The pixels' place in the program's memory for a decoded picture, or 0 when nobody waits.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* vd_picture_pixels(int token, int width, int height) {
    auto it = pending().find(token);
    if (it == pending().end() || width <= 0 || height <= 0 || width > runtime::Picture::kMaxSide ||
        height > runtime::Picture::kMaxSide)
        return nullptr;
    auto picture = std::make_shared<runtime::Picture>();
    picture->width = width;
    picture->height = height;
    // Widened before multiplying, so the product is not computed in int; 100 by 50 pixels take
    // 20000 bytes.
    picture->rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The entry shares ownership, which keeps the returned address valid until vd_picture_done
    // takes the picture over.
    it->second.picture = picture;
    return picture->rgba.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vd_picture_done(int token, int ok) {
    auto it = pending().find(token);
    if (it == pending().end()) return;
    Pending p = std::move(it->second);
    // Erased before the callback is queued, so a second answer for this token finds nothing and
    // done is not queued twice.
    pending().erase(it);
    auto picture = ok ? p.picture : nullptr;
    p.queue->post([done = std::move(p.done), picture] {
        done(picture, picture ? std::string() : std::string("the browser cannot decode the picture"));
    });
}

namespace backend {

// The decoder keeps only the queue's address, so the queue must outlive it and the decodes it has
// started.
runtime::Loaders::PictureDecoder browserPictureDecoder(runtime::CompletionQueue& queue) {
    runtime::CompletionQueue* q = &queue;
    return [q](std::shared_ptr<const std::string> bytes, runtime::Loaders::PictureDone done) {
        // Only PNG goes to the page's decoder, as only PNG goes to the program's: anything else
        // is refused there with its reason.
        const bool png = bytes && bytes->size() >= 8 && bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
        if (!png || !vd_picture_worker_start()) {
            q->post([bytes, done = std::move(done)] {
                std::string why;
                auto picture = bytes ? runtime::Picture::decode(*bytes, why) : nullptr;
                done(std::move(picture), why);
            });
            return;
        }
        const int token = gNextToken++;
        pending()[token] = Pending{q, std::move(done), nullptr};
        vd_picture_worker_decode(token, reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                 static_cast<int>(bytes->size()));
    };
}

void fetchProgramFiles(runtime::Application& app, std::function<void()> then) {
    auto names = runtime::embeddedFilesToFetch();
    // Starts at the full count, so files that answer at once cannot bring it to zero while others
    // are still to be loaded.
    auto left = std::make_shared<std::size_t>(names.size());
    auto finished = std::make_shared<std::function<void()>>(std::move(then));
    if (names.empty()) {
        (*finished)();
        return;
    }
    auto one = [left, finished] {
        if (--*left == 0) (*finished)();
    };
    runtime::Loaders* loaders = &app.loaders();
    for (const auto& name : names) {
        loaders->loadBytes(name, [loaders, name, one](std::shared_ptr<const std::string> bytes) {
            if (!bytes) {
                runtime::debugLog("fetchProgramFiles: " + name + " is not beside the page");
                one();
                return;
            }
            runtime::provideFetchedFile(name, *bytes);
            // The length test guards the subtraction, which would wrap around for names under four
            // characters. Other files are finished here; a .png counts only once its decode has
            // answered, even with a null picture.
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) {
                one();
                return;
            }
            loaders->decodePicture(bytes, [name, one](std::shared_ptr<runtime::Picture> picture, const std::string&) {
                runtime::provideDecodedPicture(name, std::move(picture));
                one();
            });
        });
    }
}

}  // namespace backend
