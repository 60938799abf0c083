// Sound pack loading: the file source reads, decoding runs off the game thread on the desktop
// (in the browser at the next poll), and the device upload happens on the game thread.
#include "runtime/audio/SoundLibrary.h"

#include <new>

#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundData.h"
#include "runtime/audio/SoundPack.h"

namespace runtime {

// What one load hands from the decoding side to finish(). It is filled by a single thread and then
// passed on through the queue, so it needs no lock.
struct SoundLibrary::Decoded {
    bool ok = false;
    bool outOfMemory = false;  // raised again on the game thread, where the application stops
    std::vector<std::string> problems;  // log lines
    std::vector<std::pair<std::string, SoundData>> sounds;
};

std::shared_ptr<SoundLibrary> SoundLibrary::create(std::shared_ptr<AudioSystem> audio, LogFn log) {
    // The constructor is private, so make_shared cannot reach it. The library must be owned by a
    // shared_ptr, because the loads call weak_from_this().
    return std::shared_ptr<SoundLibrary>(new SoundLibrary(std::move(audio), std::move(log)));
}

SoundLibrary::SoundLibrary(std::shared_ptr<AudioSystem> audio, LogFn log) : _audio(std::move(audio)), _log(std::move(log)) {}

SoundLibrary::~SoundLibrary() {
    // Destroying a joinable std::thread terminates the program, so destruction waits here for
    // decoding still under way.
    for (auto& t : _workers)
        if (t.joinable()) t.join();
}

void SoundLibrary::log(const std::string& line) const { writeServiceLog(_log, line); }

// A bad table rejects the whole pack, while a bad sound only costs that sound: it adds a log line,
// the rest still load and `ok` stays true.
void SoundLibrary::decodePack(const std::vector<std::uint8_t>& bytes, const std::string& source, Decoded& out) {
    std::string error;
    auto entries = SoundPack::read(bytes.data(), bytes.size(), error);
    if (!entries) {
        out.problems.push_back("SoundLibrary: " + source + " is damaged (" + error + "); no sounds loaded");
        return;
    }
    out.ok = true;
    for (const auto& e : *entries) {
        // Music is streamed while it plays; effects are decoded now.
        auto data = SoundData::openOgg(bytes.data() + e.offset, e.size, error);
        if (!data) {
            out.problems.push_back("SoundLibrary: sound " + e.name + " of " + source + " is damaged (" + error + ")");
            continue;
        }
        // Each sound keeps its own copy of its Ogg bytes, so the pack's buffer need not outlive
        // the decoding.
        data->ogg = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin() + static_cast<long>(e.offset),
                                                                      bytes.begin() + static_cast<long>(e.offset + e.size));
        out.sounds.emplace_back(e.name, std::move(*data));
    }
}

void SoundLibrary::fail(const std::string& line, Done done) {
    ++_pending;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    // Posted rather than finished here, so a failed load reports through the queue and finish()
    // like any other. The count raised above is taken back there.
    _queue->post([self, line, done = std::move(done)] {
        auto lib = self.lock();
        if (!lib) return;
        Decoded nothing;
        nothing.problems.push_back(line);
        lib->finish(nothing, done);
    });
}

void SoundLibrary::decodeLater(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string source, Done done) {
    // Raised before the work is handed over, so poll() cannot see zero and start joining while
    // this decode is still running.
    ++_pending;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    // Works in two steps: the outer call, made where decoding ran, only wraps the result; the
    // inner one, run by the queue, locks the library and finishes the load. If the library is gone
    // by then, the result is dropped.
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
    // The worker holds the queue by its own shared_ptr and never touches the library's members.
    std::shared_ptr<CompletionQueue> queue = _queue;
    _workers.emplace_back([bytes, source, queue, deliver] {
        auto decoded = std::make_shared<Decoded>();
        try {
            decodePack(*bytes, source, *decoded);
        } catch (const std::bad_alloc&) {
            // Escaping a worker would end the program without a word.
            *decoded = Decoded();
            // The partly filled result was replaced just above, so what had been decoded is
            // dropped before finish() raises the error again.
            decoded->outOfMemory = true;
        }
        queue->post(deliver(decoded));
    });
#endif
}

void SoundLibrary::loadBytes(std::vector<std::uint8_t> bytes, Done done) {
    decodeLater(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)), "the sound pack in memory", std::move(done));
}

void SoundLibrary::loadFile(const std::string& path, Done done) {
    std::shared_ptr<FileSource> files = _files ? _files() : nullptr;
    // Covers both a library without a file source function and a function that answers null.
    if (!files) files = std::make_shared<DirectoryFileSource>("");
    ++_pending;  // the read; decodeLater or fail takes its own count
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    files->read(path, *_queue, [self, path, done](std::optional<std::string> bytes) {
        auto lib = self.lock();
        if (!lib) return;
        // Gives back the read's count; fail or decodeLater raises it again before this callback
        // returns, so a single load goes 1, 0, 1 and poll() does not take it for finished.
        --lib->_pending;
        if (!bytes) {
            lib->fail("SoundLibrary: " + path + " could not be read; no sounds loaded", done);
            return;
        }
        lib->decodeLater(std::make_shared<std::vector<std::uint8_t>>(bytes->begin(), bytes->end()), path, done);
    });
}

void SoundLibrary::poll() {
    // Draining comes first because it runs finish(), which lowers the count tested below. With two
    // loads under way, the first to end leaves the count at 1, and both threads are kept until the
    // second is done.
    _queue->drain();
    // Workers that have handed in their result have nothing left to do.
    if (_pending == 0) {
        for (auto& t : _workers)
            if (t.joinable()) t.join();
        _workers.clear();
    }
}

void SoundLibrary::finish(Decoded& decoded, const Done& done) {
    // Lowered before anything that can throw or call out, so `done` already sees loading() as
    // false when this was the last load.
    --_pending;
    if (decoded.outOfMemory) throw std::bad_alloc();
    for (const auto& line : decoded.problems) log(line);
    for (auto& [name, data] : decoded.sounds) {
        // A name loaded again replaces the earlier sound in the map; whoever still holds the old
        // one keeps it alive.
        _sounds[name] = _audio->createSound(std::move(data), name);
        announce(name);
    }
    _loaded = true;
    // Called last, so the callback can already find the new sounds and sees loaded() as true, also
    // after a failure.
    if (done) done(decoded.ok);
}

void SoundLibrary::announce(const std::string& name) {
    if (!_registrar) return;
    std::weak_ptr<SoundLibrary> self = weak_from_this();
    // The sound is looked up by name at each call, so a replaced sound is picked up. The weak
    // pointer keeps the registry from holding the library alive; once it is gone, the answer is
    // null.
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
    // Catches up on sounds loaded before the registrar was set; with an empty registrar, announce
    // returns at once.
    for (const auto& [name, sound] : _sounds) announce(name);
}

}  // namespace runtime
