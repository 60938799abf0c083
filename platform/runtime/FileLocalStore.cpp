// Reading, atomic writing and corrupt-file handling of the desktop store.
#include "runtime/FileLocalStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "runtime/DebugLog.h"
#include "runtime/FileSource.h"
#include "runtime/StoreJson.h"

namespace runtime {

namespace fs = std::filesystem;

namespace {
std::string timestamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

std::string FileLocalStore::fileNameFor(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
        out += keep ? c : '_';
    }
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out + ".json";
}

std::shared_ptr<FileLocalStore> FileLocalStore::open(const std::string& directory, const std::string& name) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) debugLog("FileLocalStore.open: cannot create " + directory + ": " + ec.message());
    std::shared_ptr<FileLocalStore> s(new FileLocalStore(name, (fs::path(directory) / fileNameFor(name)).string()));
    s->load();
    return s;
}

void FileLocalStore::load() {
    std::error_code ec;
    if (!fs::exists(_path, ec)) return;
    auto text = DirectoryFileSource::readFile(_path);
    if (!text) {
        debugLog("FileLocalStore.load: cannot read " + _path + "; the store starts empty");
        return;
    }
    std::string error;
    auto tree = decodeStore(*text, error);
    if (tree) {
        _data = std::move(*tree);
        _bytes = text->size();
        return;
    }
    // Keep the broken file for a person to look at; never write over it.
    std::string aside = _path + ".corrupt-" + timestamp();
    for (int i = 1; fs::exists(aside, ec); ++i) aside = _path + ".corrupt-" + timestamp() + "-" + std::to_string(i);
    fs::rename(_path, aside, ec);
    debugLog("FileLocalStore.load: " + _path + " is damaged (" + error + "); kept as " + aside +
             (ec ? " (the rename failed: " + ec.message() + ")" : std::string()) + ", the store starts empty");
}

bool FileLocalStore::flush() {
    ++_writes;
    const std::string text = encodeStore(_data);
    const std::string temp = _path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        debugLog("FileLocalStore.flush: cannot write " + temp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), _path.c_str()) != 0) {
        debugLog("FileLocalStore.flush: writing " + _path + " failed: " + std::strerror(errno) +
                 "; the previous copy stays");
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(fs::path(_path).parent_path().string());
    _bytes = text.size();
    return true;
}

void FileLocalStore::clear() {
    _data = Record();
    std::error_code ec;
    fs::remove(_path, ec);
    _bytes = 0;
}

std::string defaultStoreDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/vardemont";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vardemont";
    return "";
}

StoreOpener fileStoreOpener(const std::string& directory) {
    return [directory](const std::string& name) -> std::shared_ptr<LocalStore> {
        return FileLocalStore::open(directory, name);
    };
}

}  // namespace runtime
