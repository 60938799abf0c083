// The three loaders over the file source.
#include "runtime/Loaders.h"

#include <pugixml.hpp>

#include <cctype>
#include <new>

#include "runtime/DebugLog.h"
#include "runtime/Guard.h"

namespace runtime {

namespace {

// Fetches bytes from the web or from the file source and turns them into pictures or XML, handing
// each result to a callback. A picture goes from its bytes to a worker, which files its answer
// under a ticket and posts a call to the completion queue; that call then hands out answers in
// ticket order. The count of running decodes, the tickets' answers and the next answer due are
// shared between threads and guarded by one mutex. XML is parsed directly in the bytes' callback,
// without a worker.
bool isWebAddress(const std::string& path) {
    auto starts = [&](const std::string& prefix) {
        if (path.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace

void Loaders::loadBytes(const std::string& path, std::function<void(std::shared_ptr<const std::string>)> done,
                        std::size_t maxBytes) {
    // Until a web loader is set, a web address is treated as an ordinary path and goes to the file
    // source.
    if (_web && isWebAddress(path)) {
        WebRequest request;
        if (maxBytes) request.maxBytes = maxBytes;
        // The web loader logs its own failures.
        _web->load(path, [done](WebResponse& r) {
            done(r.ok ? std::make_shared<const std::string>(r.body.begin(), r.body.end()) : nullptr);
        }, request);
        return;
    }
    if (!_files) {
        // Posted and not called directly, because callers may count on `done` never running before
        // loadBytes has returned.
        _queue.post([path, done] {
            debugLog("Loaders.loadBytes: no file source for " + path);
            done(nullptr);
        });
        return;
    }
    _files->read(path, _queue, [path, done, maxBytes](std::optional<std::string> bytes) {
        if (!bytes) {
            debugLog("Loaders.loadBytes: cannot read " + path);
            done(nullptr);
            return;
        }
        // Here the cap is applied after the whole file has been read; a file of exactly `maxBytes`
        // still passes.
        if (maxBytes && bytes->size() > maxBytes) {
            debugLog("Loaders.loadBytes: " + path + " is larger than " + std::to_string(maxBytes) + " bytes");
            done(nullptr);
            return;
        }
        done(std::make_shared<const std::string>(std::move(*bytes)));
    });
}

void Loaders::decodePicture(std::shared_ptr<const std::string> bytes, PictureDone done) {
    // A supplied decoder takes over completely: its decodes get no ticket and are not counted, so
    // awaitDecodes does not wait for them.
    if (_decoder) {
        _decoder(std::move(bytes), std::move(done));
        return;
    }
#ifdef VARDEMONT_WEB
    _queue.post([bytes = std::move(bytes), done = std::move(done)] {
        std::string error;
        auto picture = bytes ? Picture::decode(*bytes, error) : nullptr;
        done(std::move(picture), error);
    });
#else
    // The worker threads are created with the first decode, so a run without pictures never starts
    // them.
    if (!_workers) _workers = std::make_unique<WorkerPool>();
    std::uint64_t ticket;
    {
        // Counted before the job is handed over, so that awaitDecodes called right after this
        // already waits for it. The ticket fixes this picture's place among the answers.
        std::lock_guard<std::mutex> lock(_decodingMutex);
        ++_decoding;
        ticket = _nextTicket++;
    }
    _workers->run([this, ticket, bytes = std::move(bytes), done = std::move(done)]() mutable {
        // However the job ends, it is no longer running: awaitDecodes must not wait for it.
        struct Ended {
            Loaders& loaders;
            // `ended` lives to the end of the job, so this runs after the post below. A count of 0
            // therefore means the finished jobs have posted their answers, which awaitDecodes
            // relies on.
            ~Ended() {
                std::lock_guard<std::mutex> lock(loaders._decodingMutex);
                --loaders._decoding;
                loaders._decoded.notify_all();
            }
        } ended{*this};
        std::string error;
        std::shared_ptr<Picture> picture;
        bool outOfMemory = false;
        try {
            picture = bytes ? Picture::decode(*bytes, error) : nullptr;
            if (!bytes) error = "no bytes";
        } catch (const std::bad_alloc&) {
            // Escaping a worker would end the program without a word; the game thread stops
            // the run with the reason instead.
            picture.reset();
            outOfMemory = true;
        }
        bytes.reset();  // the file's bytes go as soon as its pixels are there
        {
            std::lock_guard<std::mutex> lock(_decodingMutex);
            // Filed before the post, so that the posted call can find it.
            _answers[ticket] = [picture = std::move(picture), error = std::move(error), outOfMemory,
                                done = std::move(done)]() mutable {
                if (outOfMemory) {
                    stopForLackOfMemory("Loaders: decoding a picture");
                    error = "out of memory";
                }
                done(std::move(picture), error);
            };
        }
        _queue.post([this] { answerInOrder(); });
    });
#endif
}

// A posted call hands out whatever is due, not just the decode that posted it. If ticket 1
// finishes before ticket 0, its call finds 0 missing and returns; the call posted by ticket 0 then
// answers both.
void Loaders::answerInOrder() {
    for (;;) {
        std::function<void()> answer;
        {
            std::lock_guard<std::mutex> lock(_decodingMutex);
            auto it = _answers.find(_nextAnswer);
            if (it == _answers.end()) return;
            answer = std::move(it->second);
            _answers.erase(it);
            ++_nextAnswer;
        }
        // Called with the mutex released: a callback may start another decode, which locks the
        // same mutex and would otherwise deadlock.
        answer();
    }
}

// Blocks the calling thread but runs no callbacks; the answers still wait for the queue's next
// completion step.
void Loaders::awaitDecodes() {
    std::unique_lock<std::mutex> lock(_decodingMutex);
    _decoded.wait(lock, [this] { return _decoding == 0; });
}

void Loaders::loadPicture(const std::string& path, std::function<void(std::shared_ptr<Picture>)> done) {
    loadBytes(path, [this, path, done](std::shared_ptr<const std::string> bytes) {
        // Missing bytes end here without a log line, since the failed load has already been
        // reported.
        if (!bytes) {
            done(nullptr);
            return;
        }
        decodePicture(std::move(bytes), [path, done](std::shared_ptr<Picture> picture, const std::string& error) {
            if (!picture) debugLog("Loaders.loadPicture: " + path + ": " + error);
            done(std::move(picture));
        });
    });
}

void Loaders::loadXml(const std::string& path, std::function<void(std::shared_ptr<pugi::xml_document>)> done) {
    loadBytes(path, [path, done](std::shared_ptr<const std::string> bytes) {
        if (!bytes) {
            done(nullptr);
            return;
        }
        auto doc = std::make_shared<pugi::xml_document>();
        // pugixml copies the buffer, so the document stays valid after the bytes are released.
        auto result = doc->load_buffer(bytes->data(), bytes->size());
        if (!result) {
            debugLog("Loaders.loadXml: " + path + " is not XML: " + result.description() + " at byte " +
                     std::to_string(result.offset));
            done(nullptr);
            return;
        }
        done(std::move(doc));
    });
}

}  // namespace runtime
