// Sound pack loading: reading and decoding run off the game thread on the desktop (in the
// browser, after the fetch, at the next poll); the device upload happens on the game thread.
#include "runtime/audio/SoundLibrary.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundData.h"
#include "runtime/audio/SoundPack.h"

#ifdef VARDEMONT_WEB
#include <emscripten/fetch.h>
#endif

namespace runtime {

struct SoundLibrary::Decoded {
    bool ok = false;
    std::vector<std::string> problems;  // log lines
    std::vector<std::pair<std::string, SoundData>> sounds;
};

std::shared_ptr<SoundLibrary> SoundLibrary::create(std::shared_ptr<AudioSystem> audio, LogFn log) {
    return std::shared_ptr<SoundLibrary>(new SoundLibrary(std::move(audio), std::move(log)));
}

SoundLibrary::SoundLibrary(std::shared_ptr<AudioSystem> audio, LogFn log) : _audio(std::move(audio)), _log(std::move(log)) {}

SoundLibrary::~SoundLibrary() {
    for (auto& t : _workers)
        if (t.joinable()) t.join();
}

void SoundLibrary::log(const std::string& line) const { writeServiceLog(_log, line); }

void SoundLibrary::decodePack(const std::vector<std::uint8_t>& bytes, const std::string& source, Decoded& out) {
    std::string error;
    auto entries = SoundPack::read(bytes.data(), bytes.size(), error);
    if (!entries) {
        out.problems.push_back("SoundLibrary: " + source + " is damaged (" + error + "); no sounds loaded");
        return;
    }
    out.ok = true;
    for (const auto& e : *entries) {
        auto data = SoundData::decodeOgg(bytes.data() + e.offset, e.size, error);
        if (!data) {
            out.problems.push_back("SoundLibrary: sound " + e.name + " of " + source + " is damaged (" + error + ")");
            continue;
        }
        data->ogg = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin() + static_cast<long>(e.offset),
                                                                      bytes.begin() + static_cast<long>(e.offset + e.size));
        out.sounds.emplace_back(e.name, std::move(*data));
    }
}

void SoundLibrary::fail(const std::string& line, Done done) {
    ++_pending;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    _queue->post([self, line, done = std::move(done)] {
        auto lib = self.lock();
        if (!lib) return;
        Decoded nothing;
        nothing.problems.push_back(line);
        lib->finish(nothing, done);
    });
}

void SoundLibrary::decodeLater(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string source, Done done) {
    ++_pending;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    auto deliver = [self, done](std::shared_ptr<Decoded> decoded) {
        return [self, done, decoded] {
            if (auto lib = self.lock()) lib->finish(*decoded, done);
        };
    };
#ifdef VARDEMONT_WEB
    // No threads in the browser build: decode at the next poll.
    _queue->post([bytes, source, deliver] {
        auto decoded = std::make_shared<Decoded>();
        decodePack(*bytes, source, *decoded);
        deliver(decoded)();
    });
#else
    std::shared_ptr<CompletionQueue> queue = _queue;
    _workers.emplace_back([bytes, source, queue, deliver] {
        auto decoded = std::make_shared<Decoded>();
        decodePack(*bytes, source, *decoded);
        queue->post(deliver(decoded));
    });
#endif
}

void SoundLibrary::loadBytes(std::vector<std::uint8_t> bytes, Done done) {
    decodeLater(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)), "the sound pack in memory", std::move(done));
}

#ifdef VARDEMONT_WEB
namespace {

struct FetchContext {
    std::weak_ptr<SoundLibrary> library;
    std::string path;
    std::function<void(std::shared_ptr<std::vector<std::uint8_t>>)> arrived;  // null bytes: failed
};

void fetchEnded(emscripten_fetch_t* fetch) {
    std::unique_ptr<FetchContext> context(static_cast<FetchContext*>(fetch->userData));
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    if (fetch->status >= 200 && fetch->status < 300 && fetch->data)
        bytes = std::make_shared<std::vector<std::uint8_t>>(
            reinterpret_cast<const std::uint8_t*>(fetch->data),
            reinterpret_cast<const std::uint8_t*>(fetch->data) + fetch->numBytes);
    emscripten_fetch_close(fetch);
    context->arrived(std::move(bytes));
}

}  // namespace
#endif

void SoundLibrary::loadFile(const std::string& path, Done done) {
#ifdef VARDEMONT_WEB
    ++_pending;  // the fetch itself; decodeLater or fail takes its own count
    auto context = std::make_unique<FetchContext>();
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    context->path = path;
    context->arrived = [self, path, done](std::shared_ptr<std::vector<std::uint8_t>> bytes) {
        auto lib = self.lock();
        if (!lib) return;
        --lib->_pending;
        if (bytes) lib->decodeLater(std::move(bytes), path, done);
        else lib->fail("SoundLibrary: " + path + " could not be loaded; no sounds loaded", done);
    };
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;  // no IndexedDB cache
    attr.onsuccess = fetchEnded;
    attr.onerror = fetchEnded;
    attr.userData = context.release();
    emscripten_fetch(&attr, path.c_str());
#else
    ++_pending;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    std::shared_ptr<CompletionQueue> queue = _queue;
    // Reading happens on the worker too; what it finds comes back through the queue.
    _workers.emplace_back([self, queue, path, done] {
        auto decoded = std::make_shared<Decoded>();
        std::vector<std::uint8_t> bytes;
        std::error_code ec;
        bool read = false;
        if (std::filesystem::is_regular_file(path, ec)) {
            try {
                std::ifstream in(path, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                read = in.is_open() && !in.bad();
            } catch (const std::exception&) {
                read = false;
            }
        }
        if (read) decodePack(bytes, path, *decoded);
        else decoded->problems.push_back("SoundLibrary: " + path + " could not be read; no sounds loaded");
        queue->post([self, decoded, done] {
            if (auto lib = self.lock()) lib->finish(*decoded, done);
        });
    });
#endif
}

void SoundLibrary::poll() {
    _queue->drain();
    // Workers that have handed in their result have nothing left to do.
    if (_pending == 0) {
        for (auto& t : _workers)
            if (t.joinable()) t.join();
        _workers.clear();
    }
}

void SoundLibrary::finish(Decoded& decoded, const Done& done) {
    --_pending;
    for (const auto& line : decoded.problems) log(line);
    for (auto& [name, data] : decoded.sounds) {
        _sounds[name] = _audio->createSound(std::move(data), name);
        announce(name);
    }
    _loaded = true;
    if (done) done(decoded.ok);
}

void SoundLibrary::announce(const std::string& name) {
    if (!_registrar) return;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    _registrar(name, [self, name]() -> std::shared_ptr<Sound> {
        auto lib = self.lock();
        return lib ? lib->find(name) : nullptr;
    });
}

std::shared_ptr<Sound> SoundLibrary::find(const std::string& className) const {
    auto it = _sounds.find(className);
    return it == _sounds.end() ? nullptr : it->second;
}

std::vector<std::string> SoundLibrary::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sound] : _sounds) names.push_back(name);
    return names;
}

void SoundLibrary::setRegistrar(Registrar registrar) {
    _registrar = std::move(registrar);
    for (const auto& [name, sound] : _sounds) announce(name);
}

}  // namespace runtime
