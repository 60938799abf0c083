// Reading, atomic writing and the keeping aside of unreadable files of the desktop store.
#include "runtime/FileLocalStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "runtime/DebugLog.h"
#include "runtime/StoreJson.h"

namespace runtime {

namespace fs = std::filesystem;

namespace {
// Loads one store's record from its file and writes it back whole. Opening a store creates the
// folder and loads at once: a missing file gives an empty store, and one that cannot be read or
// decoded is moved aside. A flush encodes the record and replaces the file by way of a temporary
// one. _refusal links the two halves: once an old file could not be preserved, each later flush of
// this object returns false.
std::string timestamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // UTC, so the names do not depend on the machine's time zone.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A single write may take only part of the data, so this goes on from where the last one ended. An
// interrupted call is repeated; any other error, or no progress, gives false.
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

// A rename is recorded in the folder, not in the file, so the folder needs its own sync for the
// new name to survive a power loss. This is best effort: a failure is not reported.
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
    // These would otherwise give names that are bare or begin with a run of dots: an empty name
    // becomes "_.json" and "." becomes "_..json".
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
    // Without O_NONBLOCK a pipe in the file's place would keep the start waiting for ever.
    int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) return;  // a store never written
    std::string problem;
    std::string text;
    // The checks ask the open descriptor rather than the path, so they concern the very file that
    // is read below.
    struct stat st {};
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else if (::fstat(fd, &st) != 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxStoreBytes) {
        // Read no further: a huge file would stall the start for minutes.
        problem = "is damaged (" + std::to_string(st.st_size) + " bytes, more than the " +
                  std::to_string(kMaxStoreBytes) + " a store may hold)";
    } else {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // On an early end of file the text is cut to what was read, which also ends the loop; the
        // decoder then judges whether that much is a whole store.
        while (problem.empty() && done < text.size()) {
            ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) problem = std::string("cannot be read: ") + std::strerror(errno);
            else if (n == 0) text.resize(done);  // shrank while we read
            else done += static_cast<std::size_t>(n);
        }
    }
    if (fd >= 0) ::close(fd);
    if (problem.empty()) {
        std::string error;
        // _data and _bytes are set only after a full decode, so a failure leaves the store as
        // empty as it was built.
        if (auto tree = decodeStore(text, error)) {
            _data = std::move(*tree);
            _bytes = text.size();
            return;
        }
        problem = "is damaged (" + error + ")";
    }
    moveAside(problem);
}

std::string FileLocalStore::asideName() const {
    std::error_code ec;
    std::string aside = _path + ".corrupt-" + timestamp();
    // Files put aside within the same second would share a name, so "-1", "-2" and so on are
    // tried. The symlink test catches a link whose target is gone, which exists() reports as
    // absent.
    for (int i = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++i)
        aside = _path + ".corrupt-" + timestamp() + "-" + std::to_string(i);
    return aside;
}

void FileLocalStore::moveAside(const std::string& problem) {
    // Keep it for a person to look at; never write over it.
    const std::string aside = asideName();
    std::error_code ec;
    // Renaming needs rights on the folder, not on the file, so it can work even for a file that
    // may not be read.
    fs::rename(_path, aside, ec);
    if (ec) {
        _refusal = _path + " " + problem + " and could not be moved aside (" + ec.message() + ")";
        debugLog("FileLocalStore.load: " + *_refusal + "; the store starts empty and is not written this run");
        return;
    }
    debugLog("FileLocalStore.load: " + _path + " " + problem + "; kept as " + aside + ", the store starts empty");
}

void FileLocalStore::keepCopy(const std::string& reason) {
    // Only the first call copies, whether or not it succeeds: a later flush may have replaced the
    // file, and a copy made then would no longer hold the original.
    if (_copyKept) return;
    _copyKept = true;
    std::error_code ec;
    // With nothing stored there is nothing to lose, so writing stays allowed.
    if (!fs::exists(_path, ec)) {
        debugLog("FileLocalStore.keepCopy: " + _path + ": " + reason + "; there is no stored copy to keep");
        return;
    }
    const std::string aside = asideName();
    // A copy rather than a move: the stored file keeps its place until a flush replaces it.
    fs::copy_file(_path, aside, ec);
    if (ec) {
        _refusal = _path + " holds what the game does not expect (" + reason + ") and no copy could be kept (" +
                   ec.message() + ")";
        debugLog("FileLocalStore.keepCopy: " + *_refusal + "; it is not written this run");
        return;
    }
    debugLog("FileLocalStore.keepCopy: " + _path + ": " + reason + "; a copy is kept as " + aside);
}

bool FileLocalStore::flush() {
    // Counts attempts, so refused and failed writes are included.
    ++_writes;
    if (_refusal) {
        debugLog("FileLocalStore.flush: not written, since " + *_refusal);
        return false;
    }
    const std::string text = encodeStore(_data);
    // The same limit that load applies, so a file written here is not turned away for its size at
    // the next start.
    if (text.size() > kMaxStoreBytes) {
        debugLog("FileLocalStore.flush: " + _path + " would take " + std::to_string(text.size()) +
                 " bytes, more than a store may hold; not written, the previous copy stays");
        return false;
    }
    const std::string temp = _path + ".tmp";
    // O_TRUNC drops whatever an interrupted run left in the temporary file; mode 0600 keeps a new
    // one to its owner.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        debugLog("FileLocalStore.flush: cannot write " + temp + ": " + std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename, or a power loss could leave the final name on an
    // incomplete file.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed; its own error counts as a
    // failed write too.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), _path.c_str()) != 0) {
        debugLog("FileLocalStore.flush: writing " + _path + " failed: " + std::strerror(errno) +
                 "; the previous copy stays");
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(fs::path(_path).parent_path().string());
    // Reached only after the rename, so size() goes on giving the old file's size when a flush
    // fails.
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
    // A relative XDG_DATA_HOME is passed over and HOME is tried instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/vardemont";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vardemont";
    return "";
}

StoreOpener fileStoreOpener(const std::string& directory) {
    // The folder is captured by value, so the opener may outlive the argument.
    return [directory](const std::string& name) -> std::shared_ptr<LocalStore> {
        return FileLocalStore::open(directory, name);
    };
}

}  // namespace runtime
