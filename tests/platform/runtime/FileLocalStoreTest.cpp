// The desktop store on disk: a value tree comes back with the same structure and types from a
// fresh opener, failed writes keep the old file, damaged files are kept aside and logged.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include "runtime/DebugLog.h"
#include "runtime/FileLocalStore.h"
#include "runtime/StoreJson.h"

namespace {

namespace fs = std::filesystem;
using namespace runtime;

// Writes stores into throwaway folders, opens them again and compares what comes back, after good
// writes and after failed ones. The common path is open(), a change to data() in memory, flush()
// to disk, and a second open() that shows what the file really holds. Writes go through a
// neighbour ending in .tmp, so several tests make flush() fail by putting something in its place,
// while files that cannot be used turn up under names starting with Vardemont.json.corrupt-. A
// DebugLog::Capture has to exist before the call whose messages it checks. The StoreJson tests
// call the encoder and decoder directly, without files.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("vd-store-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is only cleared, not created: flush() has to make it, and tests that plant
        // files create it first. Every TempDir of one test has the same path, so in a loop this
        // also gives each case an empty start.
        fs::remove_all(path);
    }
    ~TempDir() {
        // The overload with an error code does not throw for a failed removal; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Holds the values that are easy to lose on the way through JSON: integers beside reals, an empty
// record, nested lists, and "$map" used both as a key and as a field name although the format uses
// it as a marker.
Record sampleTree() {
    Record slot;
    slot.set("side", "Elf");
    slot.set("level", 7);
    // Beyond 32 bits, so a narrower integer anywhere on the way would show.
    slot.set("coins", std::int64_t(1) << 40);
    slot.set("ratio", 2.0);  // a real that looks whole stays a real
    slot.set("third", 1.0 / 3);
    slot.set("alive", true);
    slot.set("nothing", nullptr);
    Map medals;
    medals["vampire"] = 2;
    medals["$map"] = "a key that looks like the map marker";
    slot.set("medals", medals);
    slot.set("spells", List{Value("fire:random"), Value(0), Value(List{Value(1.5)})});
    Record root;
    root.set("key_AssetSlot1", slot);
    root.set("$map", "a field that looks like the map marker");
    root.set("key_sound", Record());
    root.set("text", std::string("Zwölf \"quoted\"\nline"));
    return root;
}

TEST(FileLocalStore, ATreeComesBackFromAFreshOpenerWithItsTypes) {
    TempDir dir;
    {
        // The first store goes out of scope before the second is opened, so the comparison rests
        // on the file.
        auto opener = fileStoreOpener(dir.path.string());
        auto store = opener("Vardemont");
        store->data() = sampleTree();
        ASSERT_TRUE(store->flush());
        EXPECT_GT(store->size(), 0u);
    }
    auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
    EXPECT_EQ(store->data(), sampleTree());
    const Record* slot = store->data().find("key_AssetSlot1")->record();
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->find("level")->isInteger());
    EXPECT_EQ(*slot->find("coins")->integer(), std::int64_t(1) << 40);
    EXPECT_TRUE(slot->find("ratio")->isReal());
    EXPECT_TRUE(slot->find("medals")->isMap());
    EXPECT_TRUE(store->data().find("key_sound")->isRecord());
    // Field order is kept.
    EXPECT_EQ(slot->fields().front().first, "side");
    // Sorted by name, "$map" would come first here and "alive" would lead the slot.
    EXPECT_EQ(store->data().fields()[1].first, "$map");
}

TEST(FileLocalStore, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
    store->data().set("coins", 10);
    ASSERT_TRUE(store->flush());
    // Something in the way of the temporary file: the write cannot happen.
    fs::create_directories(store->path() + ".tmp");
    runtime::DebugLog::Capture log;
    store->data().set("coins", 99);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.contains("the previous copy stays") || log.contains("cannot write"));
    // Memory still holds 99 in the first store; a fresh open must find the 10 of the last good
    // write.
    auto again = FileLocalStore::open(dir.path.string(), "Vardemont");
    EXPECT_EQ(*again->data().find("coins")->integer(), 10);
}

TEST(FileLocalStore, ATornTemporaryFileFromAnInterruptedWriteIsIgnored) {
    TempDir dir;
    auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
    store->data().set("coins", 10);
    ASSERT_TRUE(store->flush());
    {
        std::ofstream torn(store->path() + ".tmp");
        torn << "{\"coins\": 9";  // the program died in the middle of writing
    }
    auto again = FileLocalStore::open(dir.path.string(), "Vardemont");
    EXPECT_EQ(*again->data().find("coins")->integer(), 10);
    // The torn file is still lying there, so this write also has to get past it.
    again->data().set("coins", 11);
    ASSERT_TRUE(again->flush());
    EXPECT_EQ(*FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("coins")->integer(), 11);
}

TEST(FileLocalStore, ADamagedFileIsKeptAsideReadAsEmptyAndLogged) {
    // In order: a record cut off, a list at the root, an empty file, and a map at the root, where
    // only a record will do.
    const char* damaged[] = {"{\"coins\": 1", "[1, 2]", "", "{\"$map\": {}}"};
    for (const char* text : damaged) {
        TempDir dir;
        fs::create_directories(dir.path);
        const fs::path file = dir.path / "Vardemont.json";
        {
            std::ofstream out(file);
            out << text;
        }
        runtime::DebugLog::Capture log;
        auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
        EXPECT_EQ(store->data().size(), 0u) << text;
        EXPECT_TRUE(log.contains("is damaged")) << text;
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("Vardemont.json.corrupt-", 0) == 0) {
                ++aside;
                std::ifstream in(e.path());
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, text);
            }
        EXPECT_EQ(aside, 1) << text;
        // The damaged file is moved, not copied, so its old name is free.
        EXPECT_FALSE(fs::exists(file));
        // The next write makes a good file again.
        store->data().set("ok", true);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(*FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("ok")->flag(), true);
    }
}

// File permissions as an ordinary user sees them, also when the tests run as root (root reads
// and writes everything, whatever the mode). Filesystem identity is per thread on Linux.
struct AsOrdinaryUser {
    bool root = ::geteuid() == 0;
    AsOrdinaryUser() {
        // On Linux a filesystem user other than 0 also takes root's power to pass over file modes
        // from this thread, so the mode bits count again.
        if (root) ::setfsuid(65534);
    }
    ~AsOrdinaryUser() {
        if (root) ::setfsuid(0);
    }
};

// A file that cannot be opened reads as an empty string here, without an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The end of the name varies, so only its beginning is compared; rfind from position 0 looks
// nowhere else. A folder that was moved aside counts as one entry.
std::vector<fs::path> asideCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("Vardemont.json.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

TEST(FileLocalStore, WhatCannotBeReadIsMovedAsideBeforeAnythingReplacesIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* logged;
    };
    // The text alone fills the limit, and the name and quotes around it push the file over.
    const std::string big = "{\"games\": \"" + std::string(kMaxStoreBytes, 'x') + "\"}";
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "is not a file"},
        // Opening a pipe for reading would wait for a writer for ever.
        {"a pipe", [](const fs::path& f) {
             ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0);
             // The umask cuts the mode given to mkfifo. With full permissions the pipe can only be
             // turned down for what it is, not for lack of access.
             fs::permissions(f, fs::perms::all);
         }, "is not a file"},
        {"too large", [&](const fs::path& f) { std::ofstream(f) << big; }, "a store may hold"},
        {"unreadable", [](const fs::path& f) {
             std::ofstream(f) << "{\"coins\": 5}";
             fs::permissions(f, fs::perms::none);
         }, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir.path);
        fs::permissions(dir.path, fs::perms::all);  // the ordinary user may rename in it
        const fs::path file = dir.path / "Vardemont.json";
        c.make(file);
        // Only regular files are read for comparison: reading the pipe would block, and a folder
        // has no content to read.
        const bool regular = fs::is_regular_file(file);
        const std::string before = regular ? readAll(file) : "";
        DebugLog::Capture log;
        {
            // Declared before the store, so it is destroyed after it and the whole life of the
            // store runs as the ordinary user.
            AsOrdinaryUser user;
            auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
            EXPECT_EQ(store->data().size(), 0u);
            // The space ties the message to this very path; the kept copy has a longer name that
            // begins the same way.
            EXPECT_TRUE(log.contains(file.string() + " " ));
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_TRUE(log.contains("kept as"));
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
            // The next write makes a good file and leaves the kept one alone.
            store->data().set("ok", true);
            ASSERT_TRUE(store->flush());
            EXPECT_EQ(*FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("ok")->flag(), true);
        }
        // Outside the block the first identity is back, so root can read the copy that has no
        // permissions.
        auto aside = asideCopies(dir.path);
        ASSERT_EQ(aside.size(), 1u);
        if (regular) {
            EXPECT_EQ(readAll(aside[0]), before);
        }
    }
}

TEST(FileLocalStore, AFileThatCanNeitherBeReadNorMovedIsNeverWrittenOver) {
    TempDir dir;
    fs::create_directories(dir.path);
    const fs::path file = dir.path / "Vardemont.json";
    std::ofstream(file) << "{\"coins\": 5}";
    fs::permissions(file, fs::perms::none);
    // Renaming a file needs write permission on its folder, so without it the file cannot be moved
    // aside either.
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);  // a read-only folder
    DebugLog::Capture log;
    {
        AsOrdinaryUser user;
        auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
        EXPECT_TRUE(log.contains("could not be moved aside"));
        store->data().set("coins", 0);
        // A write would replace content that was never read, so flush() has to refuse.
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(log.contains("not written"));
    }
    // The permissions come back first, for reading the file below and for the removal by TempDir.
    fs::permissions(dir.path, fs::perms::all);
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(readAll(file), "{\"coins\": 5}");
}

TEST(FileLocalStore, AFullDiskKeepsThePreviousCopy) {
    TempDir dir;
    auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
    store->data().set("coins", 10);
    ASSERT_TRUE(store->flush());
    // The temporary file lands on a device that is always full.
    fs::create_symlink("/dev/full", store->path() + ".tmp");
    DebugLog::Capture log;
    store->data().set("coins", 99);
    EXPECT_FALSE(store->flush());
    // Writing to this device fails with ENOSPC, and the log has to pass on the system's text for
    // it.
    EXPECT_TRUE(log.contains("No space left on device"));
    EXPECT_EQ(*FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("coins")->integer(), 10);
}

TEST(FileLocalStore, ATreeLargerThanAStoreMayHoldIsNotWritten) {
    TempDir dir;
    auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
    store->data().set("coins", 10);
    ASSERT_TRUE(store->flush());
    DebugLog::Capture log;
    // The value alone is as long as the limit, so any encoding of the record exceeds it.
    store->data().set("games", std::string(kMaxStoreBytes, 'x'));
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.contains("more than a store may hold"));
    auto again = FileLocalStore::open(dir.path.string(), "Vardemont");
    EXPECT_EQ(*again->data().find("coins")->integer(), 10);
    // The tree is refused as a whole; no part of the change reaches the disk.
    EXPECT_FALSE(again->data().has("games"));
}

TEST(FileLocalStore, KeepCopyPutsTheStoredFileAsideOnceAndWritesGoOn) {
    TempDir dir;
    auto store = FileLocalStore::open(dir.path.string(), "Vardemont");
    store->data().set("cookie", "not a record");
    ASSERT_TRUE(store->flush());
    const std::string before = readAll(store->path());
    DebugLog::Capture log;
    store->keepCopy("the stored \"cookie\" is text");
    // The second call must add no further copy, whatever its reason.
    store->keepCopy("a second reason");
    auto aside = asideCopies(dir.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0]), before);
    EXPECT_TRUE(log.contains("a copy is kept as " + aside[0].string()));
    store->data().set("cookie", Record());
    // Unlike a file that could not be moved aside, a kept copy does not block later writes.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("cookie")->isRecord());
}

TEST(FileLocalStore, StoreNamesCannotLeaveTheFolder) {
    EXPECT_EQ(FileLocalStore::fileNameFor("vardemont_extensions_v0.4"), "vardemont_extensions_v0.4.json");
    // Each slash becomes an underscore while the dots stay, so the result is a single file name. A
    // name of dots only gets an underscore in front, and so does an empty one.
    EXPECT_EQ(FileLocalStore::fileNameFor("../../etc/passwd"), ".._.._etc_passwd.json");
    EXPECT_EQ(FileLocalStore::fileNameFor(".."), "_...json");
    EXPECT_EQ(FileLocalStore::fileNameFor(""), "_.json");
}

TEST(FileLocalStore, ClearRemovesTheStoredCopy) {
    TempDir dir;
    auto store = FileLocalStore::open(dir.path.string(), "S");
    store->data().set("a", 1);
    ASSERT_TRUE(store->flush());
    store->clear();
    EXPECT_EQ(store->size(), 0u);
    // A fresh open shows that the file has gone too, not just the values in memory.
    EXPECT_EQ(FileLocalStore::open(dir.path.string(), "S")->data().size(), 0u);
}

TEST(StoreJson, HostileNestingIsRefused) {
    std::string deep(5000, '[');
    deep = "{\"a\":" + deep;
    std::string error;
    EXPECT_FALSE(decodeStore(deep, error));
    // The first text is also cut off. This one closes all its 300 brackets and is valid JSON, so
    // only its depth can be the reason for refusing it.
    std::string nested = "{\"a\":";
    for (int i = 0; i < 300; ++i) nested += "[";
    nested += "1";
    for (int i = 0; i < 300; ++i) nested += "]";
    nested += "}";
    EXPECT_FALSE(decodeStore(nested, error));
    EXPECT_FALSE(error.empty());
}

TEST(StoreJson, ARecordOfTwoHundredThousandEntriesReadsBackWhole) {
    // A catalogue of this size once took minutes to read: every name was looked up one by one.
    std::vector<std::pair<std::string, Value>> entries;
    for (int i = 0; i < 200000; ++i) entries.emplace_back(std::string("g").append(std::to_string(i)), i);
    // The names must be unique beforehand, as the function's name says; a different number in each
    // one sees to that.
    const Record games = Record::fromUniqueFields(std::move(entries));
    const std::string text = encodeStore(games);
    // Over the limit, decoding would fail for its size and say nothing about the number of
    // entries.
    ASSERT_LT(text.size(), kMaxStoreBytes);
    std::string error;
    auto back = decodeStore(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->size(), 200000u);
    EXPECT_EQ(*back->fields().back().second.integer(), 199999);
}

TEST(StoreJson, HostileShapesReadAsTheirPlainMeaning) {
    struct Case {
        const char* text;
        Record expected;
    };
    auto rec = [](std::initializer_list<std::pair<const char*, Value>> fields) {
        Record r;
        for (auto& [k, v] : fields) r.set(k, v);
        return r;
    };
    // The largest unsigned 64-bit number does not fit a signed integer and is read as a real. Keys
    // inside a map keep "$$k" as it is, as only field names are unescaped. "$map" marks a map only
    // when an object follows it, so with 5 it is an ordinary field.
    const Case cases[] = {
        // A name given twice keeps its first place and its last value, as set() does.
        {R"({"a": 1, "b": 2, "a": 3})", rec({{"a", 3}, {"b", 2}})},
        // "$$a" is the escaped "$a"; a file holding both names gets one field.
        {R"({"$a": 1, "$$a": 2})", rec({{"$a", 2}})},
        {R"({"big": 18446744073709551615})", rec({{"big", 18446744073709551615.0}})},
        {R"({"m": {"$map": {"$$k": 1}}})", rec({{"m", Map{{"$$k", 1}}}})},
        {R"({"$map": 5})", rec({{"$map", 5}})},
    };
    for (const auto& c : cases) {
        std::string error;
        auto tree = decodeStore(c.text, error);
        ASSERT_TRUE(tree) << c.text << ": " << error;
        EXPECT_EQ(*tree, c.expected) << c.text;
        // A second trip through the encoder shows that the escaping it writes is the one the
        // decoder undoes.
        auto again = decodeStore(encodeStore(*tree), error);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *tree) << c.text;
    }
    std::string error;
    // A number no double can hold makes the file unreadable rather than a different number.
    EXPECT_FALSE(decodeStore(R"({"x": 1e400})", error));
    // The size limit applies to reading as well as to writing.
    EXPECT_FALSE(decodeStore("{\"a\": \"" + std::string(kMaxStoreBytes, 'x') + "\"}", error));
    EXPECT_NE(error.find("bytes a store may hold"), std::string::npos) << error;
}

TEST(LocalStoreOpener, TheSameNameGivesTheSameStoreUntilTheOpenerChanges) {
    // Without an opener, stores live in memory.
    setStoreOpener(nullptr);
    auto a = openLocalStore("Vardemont");
    EXPECT_EQ(openLocalStore("Vardemont"), a);
    EXPECT_NE(dynamic_cast<MemoryLocalStore*>(a.get()), nullptr);
    TempDir dir;
    setStoreOpener(fileStoreOpener(dir.path.string()));
    auto b = openLocalStore("Vardemont");
    // The first store is still held by a, so the new one cannot get the same address by chance.
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<FileLocalStore*>(b.get()), nullptr);
    // The opener is global, and the folder it points to goes away with this test.
    setStoreOpener(nullptr);
}

TEST(LocalStoreOpener, DefaultFolderFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // A copy, because the pointer from getenv may not survive the setenv below.
    std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(defaultStoreDirectory(), "/tmp/xdg-test/vardemont");
    // A relative path does not count, so the folder under HOME is used instead.
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(defaultStoreDirectory(), std::string(std::getenv("HOME")) + "/.local/share/vardemont");
    // A variable that was not set before is removed again rather than left empty.
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
