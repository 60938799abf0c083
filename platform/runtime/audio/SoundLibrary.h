// The game's sound library: a sound pack loaded in the background, then its sounds found by
// class name. A pack that is missing or damaged loads as an empty library (one log line).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/CompletionQueue.h"
#include "runtime/FileSource.h"
#include "runtime/ServiceLog.h"
#include "runtime/audio/Sound.h"

namespace runtime {

class AudioSystem;

class SoundLibrary : public std::enable_shared_from_this<SoundLibrary> {
public:
    using LogFn = ServiceLog;
    // Called once per loaded sound, so the runtime's class registry can offer it by name.
    using Registrar = std::function<void(const std::string& className, std::function<std::shared_ptr<Sound>()> make)>;
    // `ok` is false when the pack was missing or damaged; the library is then empty.
    using Done = std::function<void(bool ok)>;

    static std::shared_ptr<SoundLibrary> create(std::shared_ptr<AudioSystem> audio, LogFn log = {});
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Starts loading the pack at `path`, read through the file source (the application's: the
    // assets folder, or beside the page in the browser). `done` runs in a later poll(), never
    // inside this call.
    void loadFile(const std::string& path, Done done = {});
    // Where loadFile reads, asked at each load; without one, paths are files as given.
    void setFileSource(std::function<std::shared_ptr<FileSource>()> files) { _files = std::move(files); }
    // The same for a pack already in memory.
    void loadBytes(std::vector<std::uint8_t> bytes, Done done = {});
    // Game thread, once a frame: finishes loads whose work has ended.
    void poll();

    // True once a load has finished, whether or not it found sounds.
    bool loaded() const { return _loaded; }
    bool loading() const { return _pending > 0; }
    // The sound of that class name, or null (also before the library has loaded).
    std::shared_ptr<Sound> find(const std::string& className) const;
    std::vector<std::string> classNames() const;
    // Sounds loaded from now on are also handed to `registrar`; those already loaded at once.
    void setRegistrar(Registrar registrar);

private:
    struct Decoded;
    // Safe on any thread: touches nothing but its arguments.
    static void decodePack(const std::vector<std::uint8_t>& bytes, const std::string& source, Decoded& out);
    SoundLibrary(std::shared_ptr<AudioSystem> audio, LogFn log);
    void log(const std::string& line) const;
    void decodeLater(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string source, Done done);
    void finish(Decoded& decoded, const Done& done);
    void fail(const std::string& line, Done done);
    void announce(const std::string& name);

    std::shared_ptr<AudioSystem> _audio;
    LogFn _log;
    std::shared_ptr<CompletionQueue> _queue = std::make_shared<CompletionQueue>();
    std::map<std::string, std::shared_ptr<Sound>> _sounds;
    Registrar _registrar;
    std::function<std::shared_ptr<FileSource>()> _files;
    bool _loaded = false;
    int _pending = 0;
    std::vector<std::thread> _workers;
};

}  // namespace runtime
