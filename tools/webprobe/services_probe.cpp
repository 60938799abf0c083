// Runs the platform services in a browser page and prints what happened as "probe:" lines
// on the console, for tests/web/services.test.sh: sound channels over Emscripten's OpenAL,
// the sound library over fetch, and web loads with their limits and cancel.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "backend/web/WebFileSource.h"
#include "backend/web/WebLocalStore.h"
#include "runtime/PlatformServices.h"
#include "runtime/audio/SoundChannel.h"

namespace {

EM_JS(char*, vdPageOrigin, (), {
    const s = location.origin;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// The device's own clock: Emscripten's OpenAL finishes buffers by it, and a loaded machine can
// let it run ahead of or behind the page's clock.
EM_JS(double, vdAudioClock, (), {
    return (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx.currentTime : -1;
});

EM_JS(void, vdSeedItem, (const char* key, const char* value), {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
EM_JS(int, vdHasItem, (const char* key), { return localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0; });
EM_JS(int, vdHasItemStarting, (const char* prefix), {
    const p = UTF8ToString(prefix);
    for (let i = 0; i < localStorage.length; ++i)
        if (localStorage.key(i).startsWith(p)) return 1;
    return 0;
});
// Fills the browser's storage until not even 100 more characters fit.
EM_JS(void, vdFillStorage, (), {
    let n = 0;
    for (let size = 1 << 20; size >= 100; size >>= 1) {
        const chunk = 'x'.repeat(size);
        try {
            for (;;) localStorage.setItem('probe-filler-' + n++, chunk);
        } catch (e) {
        }
    }
});
EM_JS(void, vdEmptyFiller, (), {
    for (let i = localStorage.length - 1; i >= 0; --i)
        if (localStorage.key(i).startsWith('probe-filler-')) localStorage.removeItem(localStorage.key(i));
});

struct Probe {
    runtime::PlatformServices services;
    std::string origin;
    double started = 0;
    double audioStarted = 0;
    int outstanding = 0;
    bool cancelledCalled = false;
    std::shared_ptr<runtime::SoundChannel> looped, stopped;
};

Probe* gProbe = nullptr;

double seconds() { return emscripten_get_now() / 1000.0; }

void report(const std::string& line) {
    std::printf("probe: %s\n", line.c_str());
    std::fflush(stdout);
}

// A damaged save is moved aside when there is room for the copy, and left in place when not.
void storeCases() {
    const std::string damaged = "{" + std::string(1000, 'd');
    vdSeedItem("vardemont:probe-damaged", damaged.c_str());
    backend::WebLocalStore::open("probe-damaged");
    report(std::string("store-damaged=") + std::to_string(vdHasItem("vardemont:probe-damaged")) + "," +
           std::to_string(vdHasItemStarting("vardemont:probe-damaged.corrupt-")));
    vdSeedItem("vardemont:probe-full", damaged.c_str());
    vdFillStorage();
    backend::WebLocalStore::open("probe-full");
    report(std::string("store-full=") + std::to_string(vdHasItem("vardemont:probe-full")) + "," +
           std::to_string(vdHasItemStarting("vardemont:probe-full.corrupt-")));
    vdEmptyFiller();
}

void settle() {
    if (--gProbe->outstanding > 0) return;
    report(std::string("cancel-called=") + (gProbe->cancelledCalled ? "1" : "0"));
    report("done");
}

void frame() {
    if (gProbe) gProbe->services.poll(seconds());
}

void webCase(const std::string& name, const std::string& path, runtime::WebRequest request = {}) {
    ++gProbe->outstanding;
    gProbe->services.web->load(gProbe->origin + path, [name](runtime::WebResponse& r) {
        report(name + "=" + (r.ok ? "ok" : "failed") + "," + std::to_string(r.status) + "," +
               (r.ok ? r.text().substr(0, 40) : r.error));
        settle();
    }, request);
}

}  // namespace

int main() {
    static Probe probe;
    gProbe = &probe;
    char* origin = vdPageOrigin();
    probe.origin = origin;
    std::free(origin);
    probe.services = runtime::PlatformServices::create([](const std::string& l) { report("log " + l); });
    storeCases();
    probe.started = seconds();
    report(std::string("audio-silent=") + (probe.services.audio->silent() ? "1" : "0"));

    // 200 ms played twice: completes after about 400 ms.
    runtime::SoundData tone;
    tone.rate = 22050;
    for (int i = 0; i < 22050 / 5; ++i)
        tone.samples.push_back(static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
    auto sound = probe.services.audio->createSound(std::move(tone), "SoundProbe");
    probe.audioStarted = vdAudioClock();
    probe.looped = sound->play(0, 2);
    probe.looped->setPan(-1);
    probe.looped->setVolume(0.5f);
    ++probe.outstanding;
    probe.looped->complete.add([] {
        report("sound-complete-ms=" + std::to_string(static_cast<int>((seconds() - gProbe->started) * 1000)));
        const double audioNow = vdAudioClock();
        report("sound-complete-audio-ms=" +
               std::to_string(gProbe->audioStarted < 0 || audioNow < 0 ? -1 : static_cast<int>((audioNow - gProbe->audioStarted) * 1000)));
        settle();
    });
    probe.stopped = sound->play(0, 1000, runtime::ChannelGroup::Music);
    probe.stopped->complete.add([] { report("stopped-completed=1"); });
    probe.stopped->stop();

    ++probe.outstanding;
    probe.services.sounds->setFileSource([] { return std::make_shared<backend::WebFileSource>(""); });
    probe.services.sounds->loadFile("probe.vdsnd", [](bool ok) {
        std::string names;
        for (auto& n : gProbe->services.sounds->classNames()) names += n + ";";
        report(std::string("library=") + (ok ? "ok" : "failed") + "," + names);
        settle();
    });

    webCase("fetch-ok", "/probe.txt");
    webCase("fetch-404", "/missing");
    runtime::WebRequest small;
    small.maxBytes = 1000;
    webCase("fetch-cap", "/big", small);
    auto id = probe.services.web->load(probe.origin + "/slow", [](runtime::WebResponse&) { gProbe->cancelledCalled = true; });
    probe.services.web->cancel(id);
    // The slow answer comes after a second; the last case waits longer so a late call would show.
    runtime::WebRequest patient;
    webCase("fetch-late", "/later", patient);

    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
