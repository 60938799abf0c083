// The bad-input table: the whole game started on the headless runtime, its files read from a
// copy of the installation and its stores kept in files, with one damaged input per row. Every
// row logs a clear line and keeps every other save; then the game goes on (stores, downloads)
// or stops with the reason the desktop program ends with (its own files). None crashes or
// hangs: each row is bounded by wall time.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GameDriver.h"
#include "GameEnv.h"
#include "Vardemont.h"
#include "WaitFor.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptedWebLoader.h"
#include "dep/GameAtlasDepositary.h"
#include "media/GameMediaDepositary.h"
#include "particles/ParticleMagic.h"
#include "platform/audio/SoundPackWriter.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/FileLocalStore.h"
#include "runtime/ShippedFiles.h"
#include "runtime/StoreJson.h"
#include "runtime/audio/SoundPack.h"
#include "saves/SaveGame.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "singletons/SOUND_MANAGER.h"

namespace {

namespace fs = std::filesystem;
using runtime::Record;
using runtime::Value;

const fs::path kAssets = fs::path(VARDEMONT_SOURCE_DIR) / "assets";
const std::string kSave = "Vardemont.json";
const std::string kFramework = "com.halcyard.vardemont_extensions_v0.4.json";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
    fs::remove(p);  // never through a link to the real file
    std::ofstream(p, std::ios::binary) << bytes;
}

Record slot(const char* side, int level, double coins) {
    Record r;
    r.set("total_level", level);
    r.set("classPlayerId", side);
    r.set("coins", coins);
    r.set("dicScore", runtime::List{Value(100), Value(250.5)});
    return r;
}

// The saves a player has before the run: three slots and the volumes.
Record saveStore() {
    Record cookie;
    cookie.set("key_AssetSlot1", slot("Human", 5, 1250));
    cookie.set("key_AssetSlot2", slot("Ork", 12, 80.5));
    cookie.set("key_AssetSlot3", slot("Elf", 22, 99999));
    Record sound;
    sound.set("soundVolume", 0.8);
    sound.set("musicVolume", 0.4);
    cookie.set("key_sound", sound);
    Record root;
    root.set("cookie", cookie);
    return root;
}

Record frameworkStore() {
    Record root;
    root.set("_crash", 2);
    root.set("games", runtime::Map{});
    return root;
}

// One run of the game over its own copy of the installation and the stores.
struct Install {
    fs::path root, assets, stores;
    std::string catalogue;  // the body the catalogue address answers, when set
    bool ordinaryUser = false;

    explicit Install(const std::string& name) {
        root = fs::temp_directory_path() / ("vd-bad-input-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        assets = root / "assets";
        stores = root / "stores";
        // Hard links where they can be made (a row replaces a file by removing its link first),
        // else copies; the full-size pictures are left out, since a small screen never asks for them.
        for (auto& e : fs::recursive_directory_iterator(kAssets)) {
            const fs::path rel = fs::relative(e.path(), kAssets);
            if (e.is_directory() || rel.string().rfind("dep/png/x2", 0) == 0) continue;
            fs::create_directories((assets / rel).parent_path());
            std::error_code ec;
            fs::create_hard_link(e.path(), assets / rel, ec);
            if (ec) fs::copy_file(e.path(), assets / rel);
        }
        fs::create_directories(stores);
        store(kSave, saveStore());
        store(kFramework, frameworkStore());
    }
    ~Install() {
        std::error_code ec;
        fs::permissions(stores, fs::perms::all, ec);
        fs::remove_all(root, ec);
    }
    void store(const std::string& file, const Record& tree) { writeAll(stores / file, runtime::encodeStore(tree)); }
    std::string bytes(const std::string& asset) const { return readAll(kAssets / asset); }
    void replace(const std::string& asset, const std::string& with) { writeAll(assets / asset, with); }
};

struct Row {
    const char* name;
    std::function<void(Install&)> damage;
    bool stops;                   // the game's own file: the start ends with a reason
    std::vector<std::string> logged;  // for each, a log line holds it
    const char* damagedStore;     // the store the row damages, kept aside; none: every store is kept as it was
    bool silent = false;          // the sound library completes empty
};

// Every byte of a picture after its header turned to noise.
std::string corrupt(std::string bytes) {
    for (std::size_t i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    return bytes;
}

// The shipped sound pack with one sound's bytes changed by `damage`.
std::string packWith(const Install& in, const std::function<void(const std::string& name, std::vector<std::uint8_t>&)>& damage) {
    const std::string pack = in.bytes("dep/snd/sound.pack");
    const auto* data = reinterpret_cast<const std::uint8_t*>(pack.data());
    std::string error;
    auto entries = runtime::SoundPack::read(data, pack.size(), error);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sounds;
    for (const auto& e : *entries) {
        sounds.emplace_back(e.name, std::vector<std::uint8_t>(data + e.offset, data + e.offset + e.size));
        damage(e.name, sounds.back().second);
    }
    auto out = audiotest::writePack(sounds);
    return std::string(out.begin(), out.end());
}

// The first sound replaced by a damaged Ogg Vorbis stream, on which the decoder frees wild
// pointers after a failed allocation.
std::string packWithDamagedSound(const Install& in) {
    const std::string damaged = readAll(fs::path(VARDEMONT_SOURCE_DIR) / "tests/reliability/fixtures/damaged_tone.ogg");
    bool first = true;
    return packWith(in, [&](const std::string&, std::vector<std::uint8_t>& bytes) {
        if (first) bytes.assign(damaged.begin(), damaged.end());
        first = false;
    });
}

// The menu music, which is streamed while it plays, with noise after its headers: it opens,
// then breaks in the middle of the tune.
std::string packWithDamagedMusic(const Install& in) {
    return packWith(in, [](const std::string& name, std::vector<std::uint8_t>& bytes) {
        if (name != "SoundMusicMenu") return;
        for (std::size_t i = bytes.size() / 2; i < bytes.size(); i += 5) bytes[i] ^= 0xa5;
    });
}

const std::string kSilent = "did not load; the game runs silent";

std::string nested(char open, char close, std::size_t depth, const std::string& prefix, const std::string& suffix) {
    return prefix + std::string(depth, open) + std::string(depth, close) + suffix;
}

const Row kRows[] = {
    // Stores: the damaged one is kept aside and starts empty; the game goes on.
    {"SaveStoreEmpty", [](Install& in) { writeAll(in.stores / kSave, ""); }, false, {"Vardemont.json is damaged (not JSON)"}, "Vardemont.json"},
    {"SaveStoreTruncated", [](Install& in) {
         auto text = readAll(in.stores / kSave);
         writeAll(in.stores / kSave, text.substr(0, text.size() / 2));
     }, false, {"Vardemont.json is damaged (not JSON)"}, "Vardemont.json"},
    {"SaveStoreBinary", [](Install& in) { writeAll(in.stores / kSave, in.bytes("dep/png/x1/assets_4.png").substr(0, 3000)); }, false,
     {"Vardemont.json is damaged"}, "Vardemont.json"},
    {"SaveStoreDeeplyNested", [](Install& in) { writeAll(in.stores / kSave, nested('[', ']', 100000, "{\"cookie\": ", "}")); },
     false, {"nested deeper than 200 levels"}, "Vardemont.json"},
    {"SaveStoreHuge", [](Install& in) {
         writeAll(in.stores / kSave, "{\"cookie\": {\"key_x\": \"" + std::string(runtime::kMaxStoreBytes, 'x') + "\"}}");
     }, false, {"a store may hold"}, "Vardemont.json"},
    {"SaveStoreOfAnotherShape", [](Install& in) {
         // Hand-edited: the slots put in a list.
         Record root;
         root.set("cookie", runtime::List{*saveStore().find("cookie")});
         in.store(kSave, root);
     }, false, {"the stored \"cookie\" is list, not a record"}, "Vardemont.json"},
    {"SaveStoreFieldsWronglyTyped", [](Install& in) {
         Record root = saveStore();
         Record sound;
         sound.set("soundVolume", "loud");
         sound.set("musicVolume", 1e300);
         root.find("cookie")->record()->set("key_sound", sound);
         in.store(kSave, root);
     }, false, {"SaveGame.loadSound() soundVolume is not a number"}, nullptr},
    {"FrameworkStoreFieldsWronglyTyped", [](Install& in) {
         Record root;
         root.set("_crash", 1e300);
         root.set("games", "a text, not the catalogue record");
         in.store(kFramework, root);
     }, false, {"is none the framework writes"}, nullptr},
    {"SaveStoreIsAFolder", [](Install& in) {
         fs::remove(in.stores / kSave);
         fs::create_directories(in.stores / kSave / "inside");
     }, false, {"Vardemont.json is not a file; kept as"}, "Vardemont.json"},
    {"StoreFolderReadOnly", [](Install& in) {
         in.ordinaryUser = true;
         fs::permissions(in.stores, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
     }, false, {"Permission denied"}, nullptr},
    {"DiskFull", [](Install& in) { fs::create_symlink("/dev/full", in.stores / (kFramework + ".tmp")); }, false,
     {"No space left on device; the previous copy stays"}, nullptr},
    // Downloads: refused or read as nothing; the game goes on.
    {"CatalogueHuge", [](Install& in) { in.catalogue = "<games>" + std::string(5u << 20, ' ') + "</games>"; }, false,
     {"larger than 524288 bytes"}, nullptr},
    {"CatalogueBinary", [](Install& in) { in.catalogue = in.bytes("dep/png/x1/assets_4.png").substr(0, 50000); }, false,
     {"asynLoadXML error parsing"}, nullptr},
    {"CatalogueDeeplyNested", [](Install& in) {
         std::string open, close;
         // Within the download cap, inside a game the module keeps and stores.
         for (int i = 0; i < 60000; ++i) open += "<g>", close += "</g>";
         in.catalogue = "<games><game><id>deep</id><web/><android/><ios/>" + open + close + "</game></games>";
     }, false, {"asynLoadXML loaded https://"}, nullptr},
    // The game's own files: refused before anything decodes them; the start ends.
    {"AtlasPictureTruncated", [](Install& in) {
         in.replace("dep/png/x1/assets_1.png", in.bytes("dep/png/x1/assets_1.png").substr(0, 100000));
     }, true, {"dep/png/x1/assets_1.png is damaged or not the file this game shipped"}, nullptr},
    {"AtlasPictureCorrupt", [](Install& in) { in.replace("dep/png/x1/units_1.png", corrupt(in.bytes("dep/png/x1/units_1.png"))); },
     true, {"dep/png/x1/units_1.png is damaged or not the file this game shipped"}, nullptr},
    {"AtlasDescriptionTruncated", [](Install& in) {
         in.replace("dep/xml/assets_2.xml", in.bytes("dep/xml/assets_2.xml").substr(0, 3000));
     }, true, {"dep/xml/assets_2.xml is damaged or not the file this game shipped"}, nullptr},
    {"AtlasDescriptionWithoutRegions", [](Install& in) {
         in.replace("dep/xml/assets_3.xml", "<TextureAtlas imagePath=\"assets_3.png\"></TextureAtlas>");
     }, true, {"dep/xml/assets_3.xml is damaged or not the file this game shipped"}, nullptr},
    // The sound pack is one of the game's files too, but the game plays without it: its
    // library completes empty and the game runs silent, the log naming the refused file.
    {"SoundPackMissing", [](Install& in) { fs::remove(in.assets / "dep/snd/sound.pack"); }, false,
     {"cannot read dep/snd/sound.pack", kSilent}, nullptr, true},
    {"SoundPackTruncated", [](Install& in) { in.replace("dep/snd/sound.pack", in.bytes("dep/snd/sound.pack").substr(0, 70000)); },
     false, {"dep/snd/sound.pack is damaged or not the file this game shipped", kSilent}, nullptr, true},
    {"SoundPackWithADamagedStream", [](Install& in) { in.replace("dep/snd/sound.pack", packWithDamagedSound(in)); }, false,
     {"dep/snd/sound.pack is damaged or not the file this game shipped", kSilent}, nullptr, true},
    {"SoundPackWithADamagedMusicStream", [](Install& in) { in.replace("dep/snd/sound.pack", packWithDamagedMusic(in)); },
     false, {"dep/snd/sound.pack is damaged or not the file this game shipped", kSilent}, nullptr, true},
    {"FontTruncated", [](Install& in) {
         in.replace("fonts/LinLibertine_RZ.otf", in.bytes("fonts/LinLibertine_RZ.otf").substr(0, 50000));
     }, true, {"the font LinLibertine_RZ.otf is missing or not a font"}, nullptr},
    {"FontListCorrupt", [](Install& in) { in.replace("fonts/fonts.xml", "<fonts><family name=\"x\" regular=\"../../x\"/>"); },
     true, {"the font list fonts/fonts.xml is missing or broken"}, nullptr},
    {"ParticleFileTruncated", [](Install&) {
         auto pex = runtime::embeddedFile(ParticleMagic::CONFIG);
         runtime::overrideEmbeddedFile(ParticleMagic::CONFIG, std::string(pex->substr(0, pex->size() / 2)));
     }, true, {"the particle configuration particles/magic1.pex cannot be read"}, nullptr},
    {"BattleParticleFileTruncated", [](Install&) {
         auto pex = runtime::embeddedFile("particles/Attack.pex");
         runtime::overrideEmbeddedFile("particles/Attack.pex", std::string(pex->substr(0, pex->size() / 2)));
     }, true, {"the particle configuration particles/Attack.pex cannot be read"}, nullptr},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class BadInput : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { env.emplace(); }
    void TearDown() override {
        driver.reset();  // the one reset, then the application
        env.reset();
    }

    // Starts the game over the install through the game driver, as the program does; a small
    // screen takes the half-size atlases, which decode four times faster.
    void start(Install& in, std::shared_ptr<runtime::FileSource> files = nullptr) {
        auto backend = std::make_unique<backend::HeadlessBackend>(480, 320);
        backend->setPlayerType("Desktop");
        GameDriver::Options options;
        options.app.seed = 7;
        options.app.fixedStep = 1.0 / 60;
        options.app.files = files ? std::move(files)
                                  : std::make_shared<runtime::ShippedFileSource>(
                                        std::make_shared<runtime::DirectoryFileSource>(in.assets.string()));
        options.app.stores = runtime::Application::Options::Stores::Files;
        options.app.storeDir = in.stores.string();
        options.draw = false;
        const std::string catalogue = in.catalogue;
        // The built-in asset host is a placeholder, which is never asked.
        if (!catalogue.empty()) EditionSettings::overrideForTests({{"assetHost", "https://assets.vardemont.test"}});
        options.beforeStart = [catalogue](runtime::Application& app, std::function<void()> begin) {
            auto* web = dynamic_cast<backend::ScriptedWebLoader*>(app.services().web.get());
            if (web && !catalogue.empty())
                web->setFallback([catalogue](const std::string& url) -> std::optional<runtime::WebResponse> {
                    if (url.find("games.xml") == std::string::npos) return std::nullopt;
                    runtime::WebResponse r;
                    r.ok = true;
                    r.status = 200;
                    r.url = url;
                    r.body.assign(catalogue.begin(), catalogue.end());
                    return r;
                });
            begin();
        };
        std::string error;
        driver = GameDriver::create(std::move(backend), std::move(options), error);
        ASSERT_TRUE(driver) << error;
        app = &driver->app();
    }

    // Until the start ends, or the menu is up with the fonts and the sounds in.
    void run() {
        auto settled = [] {
            if (Vardemont::fatal) return true;
            auto atlases = std::dynamic_pointer_cast<GameAtlasDepositary>(GV::depositary);
            return Vardemont::started && atlases && atlases->fontReady() && GV::media && GV::media->completed();
        };
        ASSERT_TRUE(testing_support::runUntil([&] { driver->step(); }, settled, 240)) << "neither started nor stopped";
        for (int i = 0; i < 30 && !Vardemont::fatal; ++i) driver->step();
    }

    std::optional<testing_support::GameEnv> env;
    std::unique_ptr<GameDriver> driver;
    runtime::Application* app = nullptr;
};

std::vector<fs::path> keptAside(const fs::path& dir, const std::string& file) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(file + ".corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

Record storeTree(const fs::path& file) {
    std::string error;
    auto tree = runtime::decodeStore(readAll(file), error);
    EXPECT_TRUE(tree) << file << ": " << error;
    return tree.value_or(Record());
}

TEST_P(BadInput, LogsKeepsEveryOtherSaveAndGoesOnOrStops) {
    const Row& row = GetParam();
    Install in(row.name);
    row.damage(in);
    const std::string before = fs::is_regular_file(in.stores / kSave) ? readAll(in.stores / kSave) : "";
    const bool wasStore = row.damagedStore && fs::is_regular_file(in.stores / row.damagedStore);
    const std::string damagedBytes = wasStore ? readAll(in.stores / row.damagedStore) : "";
    runtime::DebugLog::Capture log;
    {
        // Root reads and writes whatever the modes say: the row runs with an ordinary user's rights.
        struct Rights {
            bool dropped;
            explicit Rights(bool drop) : dropped(drop && ::geteuid() == 0) {
                if (dropped) ::setfsuid(65534);
            }
            ~Rights() {
                if (dropped) ::setfsuid(0);
            }
        } rights(in.ordinaryUser);
        start(in);
        run();
        // What the player does next, the volumes saved, writes the save store once more.
        if (!Vardemont::fatal) SaveGame::instance().saveSound(SOUND_MANAGER::instance());
    }
    for (const auto& line : row.logged) EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(app->failure());

    if (row.stops) {
        ASSERT_TRUE(Vardemont::fatal) << "the start should end";
        EXPECT_FALSE(Vardemont::fatal->empty());
    } else {
        EXPECT_FALSE(Vardemont::fatal) << *Vardemont::fatal;
        EXPECT_TRUE(Vardemont::started);
    }
    if (row.silent) {
        ASSERT_TRUE(GV::media);
        EXPECT_TRUE(GV::media->completed());
        EXPECT_FALSE(GV::media->loaded()) << "no sound of a refused pack is played";
    }

    // The damaged store is kept as it was, beside its own name.
    if (row.damagedStore) {
        auto aside = keptAside(in.stores, row.damagedStore);
        ASSERT_EQ(aside.size(), 1u) << "a copy of " << row.damagedStore;
        if (wasStore) {
            EXPECT_EQ(readAll(aside[0]), damagedBytes);
        }
    }
    // Every other save is still there: the three slots as they were.
    if (!row.damagedStore || std::string(row.damagedStore) != kSave) {
        Record saves = storeTree(in.stores / kSave);
        const Record* cookie = saves.find("cookie") ? saves.find("cookie")->record() : nullptr;
        ASSERT_TRUE(cookie);
        for (const char* key : {"key_AssetSlot1", "key_AssetSlot2", "key_AssetSlot3"})
            EXPECT_EQ(*cookie->find(key), *saveStore().find("cookie")->record()->find(key)) << key;
        if (row.stops) {
            EXPECT_EQ(readAll(in.stores / kSave), before) << "a stopped start writes no save";
        }
    }
    if (!row.damagedStore || std::string(row.damagedStore) != kFramework) {
        Record framework = storeTree(in.stores / kFramework);
        EXPECT_TRUE(framework.find("_crash"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A developer's atlas set that lost a picture the layout needs (the digests follow the files
// at build time, so the check above cannot catch it): the start ends instead of a menu
// without its buttons.
TEST_F(BadInput, AnAtlasSetThatLacksALayoutPictureStops) {
    Install in("LacksALayoutPicture");
    std::string xml = in.bytes("dep/xml/assets_1.xml");
    // Renaming every region of the first atlas takes its pictures away.
    for (std::size_t at = xml.find("name=\""); at != std::string::npos; at = xml.find("name=\"", at + 7))
        xml.insert(at + 6, "gone_");
    in.replace("dep/xml/assets_1.xml", xml);
    runtime::DebugLog::Capture log;
    // Past the digests, as a build whose layout and art disagree would be.
    start(in, std::make_shared<runtime::DirectoryFileSource>(in.assets.string()));
    run();
    ASSERT_TRUE(Vardemont::fatal);
    EXPECT_NE(Vardemont::fatal->find("of the pictures its layout needs"), std::string::npos) << *Vardemont::fatal;
    EXPECT_FALSE(Vardemont::started);
}

}  // namespace
