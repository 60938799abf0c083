// The desktop store on disk: a value tree comes back with the same structure and types from a
// fresh opener, failed writes keep the old file, damaged files are kept aside and logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/DebugLog.h"
#include "runtime/FileLocalStore.h"
#include "runtime/StoreJson.h"

namespace {

namespace fs = std::filesystem;
using namespace runtime;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("vd-store-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

Record sampleTree() {
    Record slot;
    slot.set("side", "Elf");
    slot.set("level", 7);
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
    again->data().set("coins", 11);
    ASSERT_TRUE(again->flush());
    EXPECT_EQ(*FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("coins")->integer(), 11);
}

TEST(FileLocalStore, ADamagedFileIsKeptAsideReadAsEmptyAndLogged) {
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
        EXPECT_FALSE(fs::exists(file));
        // The next write makes a good file again.
        store->data().set("ok", true);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(*FileLocalStore::open(dir.path.string(), "Vardemont")->data().find("ok")->flag(), true);
    }
}

TEST(FileLocalStore, StoreNamesCannotLeaveTheFolder) {
    EXPECT_EQ(FileLocalStore::fileNameFor("vardemont_extensions_v0.4"), "vardemont_extensions_v0.4.json");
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
    EXPECT_EQ(FileLocalStore::open(dir.path.string(), "S")->data().size(), 0u);
}

TEST(StoreJson, HostileNestingIsRefused) {
    std::string deep(5000, '[');
    deep = "{\"a\":" + deep;
    std::string error;
    EXPECT_FALSE(decodeStore(deep, error));
    std::string nested = "{\"a\":";
    for (int i = 0; i < 300; ++i) nested += "[";
    nested += "1";
    for (int i = 0; i < 300; ++i) nested += "]";
    nested += "}";
    EXPECT_FALSE(decodeStore(nested, error));
    EXPECT_FALSE(error.empty());
}

TEST(LocalStoreOpener, TheSameNameGivesTheSameStoreUntilTheOpenerChanges) {
    setStoreOpener(nullptr);
    auto a = openLocalStore("Vardemont");
    EXPECT_EQ(openLocalStore("Vardemont"), a);
    EXPECT_NE(dynamic_cast<MemoryLocalStore*>(a.get()), nullptr);
    TempDir dir;
    setStoreOpener(fileStoreOpener(dir.path.string()));
    auto b = openLocalStore("Vardemont");
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<FileLocalStore*>(b.get()), nullptr);
    setStoreOpener(nullptr);
}

TEST(LocalStoreOpener, DefaultFolderFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(defaultStoreDirectory(), "/tmp/xdg-test/vardemont");
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(defaultStoreDirectory(), std::string(std::getenv("HOME")) + "/.local/share/vardemont");
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
