// The board tests' shared set-up and doubles.
#include "battle/BoardTestEnv.h"

#include "TestPictures.h"
#include "GameEnv.h"
#include "WaitFor.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "LayoutTable.h"
#include "dep/GameAtlasDepositary.h"
#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "gyrfal/Quad.h"
#include "gyrfal/Viewport.h"
#include "runtime/FileSource.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/MoneyManagement.h"
#include "singletons/SOUND_MANAGER.h"
#include "util/GameState.h"
#include "util/NumberUtilities.h"

namespace battle_test {

namespace {
// Boots a headless game for each board test and gives it small in-memory atlases, so that real
// board code runs without a window. Tests write and read boards as letters through the shared
// Puzzle, advance the game by frames, and queue pointer events that the next frame handles. What
// the board does comes back through HostDouble's records, the signal counters and the captured
// log. SetUp has to finish before build, because the manager takes the field, layer, host and
// juggler made there. Much of the state lives in the GV globals, so TearDown resets them before
// the game goes.
const std::pair<char, const std::string*> kLetters[] = {
    {'A', &BlockKinds::ATTACK}, {'D', &BlockKinds::DEFENCE}, {'F', &BlockKinds::FIRE}, {'W', &BlockKinds::WATER},
    {'E', &BlockKinds::EARTH},  {'V', &BlockKinds::EVIL},    {'U', &BlockKinds::UNI},  {'Z', &BlockKinds::FREEZ},
};

// The board's pictures as the shipped atlases list them (names, sizes, trims, which atlas holds
// which prefix), on small plain pages so that each test loads them in a moment.
std::shared_ptr<runtime::MemoryFileSource> boardAtlases() {
    auto files = std::make_shared<runtime::MemoryFileSource>();
    for (const char* name : {"assets_1", "assets_2", "assets_3", "assets_4", "units_1"}) {
        pugi::xml_document shipped;
        const std::string path = std::string(VARDEMONT_SOURCE_DIR) + "/assets/dep/xml/" + name + ".xml";
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(shipped.load_file(path.c_str())) << path;
        pugi::xml_document atlas;
        auto root = atlas.append_child("TextureAtlas");
        root.append_attribute("imagePath") = (std::string(name) + ".png").c_str();
        auto keep = [&](const pugi::xml_node& sub) {
            auto copy = root.append_copy(sub);
            // A region's shipped place could lie outside the small page, so all kept regions share
            // the corner and overlap. Their sizes and trims stay as shipped.
            copy.attribute("x") = 0;
            copy.attribute("y") = 0;
        };
        for (auto sub : shipped.child("TextureAtlas").children("SubTexture")) {
            const std::string n = sub.attribute("name").value();
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            if (n.rfind("AssetPuzzleBox", 0) == 0 || n.rfind("AssetSelectBox", 0) == 0) keep(sub);
        }
        // An atlas that names nothing is a broken one: one without the board's pictures keeps
        // its first.
        if (!root.child("SubTexture")) {
            keep(shipped.child("TextureAtlas").child("SubTexture"));
            auto kept = root.child("SubTexture");
            // The trim values describe the region's shipped size and would not agree with the 8 by
            // 8 size set next. Removing an attribute that is absent does nothing.
            for (const char* a : {"frameX", "frameY", "frameWidth", "frameHeight"}) kept.remove_attribute(a);
            kept.attribute("width") = 8;
            kept.attribute("height") = 8;
        }
        std::ostringstream xml;
        atlas.save(xml);
        files->add(std::string("dep/xml/") + name + ".xml", xml.str());
        // One atlas text serves both scales, so the x1 page is half the x2 page on each side.
        files->add(std::string("dep/png/x2/") + name + ".png", testing_support::solidPng(80, 80, 0xff4060a0));
        files->add(std::string("dep/png/x1/") + name + ".png", testing_support::solidPng(40, 40, 0xff4060a0));
    }
    // The game's font comes with its pictures.
    for (const auto& e : std::filesystem::directory_iterator(std::string(VARDEMONT_SOURCE_DIR) + "/assets/fonts")) {
        // Binary mode keeps the font's bytes from being changed by newline translation.
        std::ifstream in(e.path(), std::ios::binary);
        files->add("fonts/" + e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return files;
}

// These prefixes have to match the logged text exactly, with the closing space. Otherwise sounds()
// and achievements() come back empty without any failure.
const char* kSoundLine = "SOUND_MANAGER.soundPlay(id) ";
const char* kAchievementLine = "GAME_ENGINE.sendAchiev(id) ";
}  // namespace

// The table holds addresses of the BlockKinds strings, so their text is read at the call and not
// during static initialisation. A letter outside the table gives an empty string.
std::string kindOf(char letter) {
    for (const auto& [l, kind] : kLetters)
        if (l == letter) return *kind;
    return "";
}

// The dot stands both for an empty cell and for a kind that the table does not list, so a new kind
// needs a row in kLetters to be told apart.
char letterOf(const std::string& kind) {
    for (const auto& [l, k] : kLetters)
        if (*k == kind) return l;
    return '.';
}

// Each request is recorded first, even for the ids that show nothing. Without a juggler the
// counter goes up and nothing here brings it down again.
void HostDouble::checkMedal(int player, const std::string& id, gyrfal::Point medalPoint) {
    medals.push_back({player, id, medalPoint});
    if (id == "evil" || id == "block_uni") return;  // no medal of those ids
    ++GV::medalShowing;
    if (!juggler) return;
    // The link is copied at the request, so the delayed call checks the board that asked, even
    // after a rebuild. Being weak, it does not keep a removed board alive.
    std::weak_ptr<ManagerPuzzle> weak = board;
    juggler->delayedCallOwned(
        owner,
        [weak] {
            --GV::medalShowing;
            // Only the medal that brings the counter to 0 runs the check. With 1.5 s medals asked
            // for at 0 s and 1 s, the counter falls to 1 at 1.5 s and to 0 at 2.5 s, when the
            // check runs.
            if (GV::medalShowing == 0)
                if (auto b = weak.lock()) b->verifyActionStacks();
        },
        medalSeconds);
}

// The count goes up before the callback, so the callback already sees its own turn counted.
void HostDouble::startTurnAI() {
    ++computerTurns;
    if (onComputerTurn) onComputerTurn();
}

void BoardTest::SetUp() {
    testing_support::GameEnv::reset();
    runtime::DebugLog::setQuiet(true);
    // Capturing starts before the game exists, so that lines logged during loading can explain a
    // failed load below.
    capture = std::make_unique<runtime::DebugLog::Capture>();

    // The seed is read here, so a fixture that wants another one has to set it before SetUp.
    game = std::make_unique<HeadlessGame>(boardAtlases(), seed);
    GV::game_signals = std::make_shared<GameSignals>();
    GV::deserialization(LayoutTable::screenParams());
    GV::depositary = std::make_shared<GameAtlasDepositary>();
    testing_support::runUntil([&] { game->app->runFrame(); }, [&] { return GV::depositary->completed(); });
    // The log is put together only when the assertion fails, as the streamed part is not evaluated
    // otherwise.
    ASSERT_TRUE(GV::depositary->completed()) << [&] {
        std::string log;  // why not
        for (const auto& line : capture->lines()) log += line + "\n";
        return log;
    }();
    GV::elementsCreator = std::make_shared<ElementsCreator>();
    GV::gamesettings = std::make_shared<GameSettings>();
    auto parsed = GV::gamesettings->parseXML();
    ASSERT_TRUE(parsed.ok) << parsed.file << ": " << parsed.message;

    // Reads the block values from the settings, so it has to come after parseXML.
    setBoardValues();
    GV::isTurnPlayer = true;
    GV::isGameOver = false;
    GV::valueLifeLeft = GV::valueLifeRight = 500;
    GV::medalShowing = 0;

    mana.clear();
    magicOn = attackOn = gameOver = antiFreez = 0;
    auto& signals = *GV::game_signals;
    // The signals object is new in each SetUp, so listeners do not pile up from test to test. The
    // last two arguments, both optional, are not recorded.
    signals.mana.add([this](int side, std::string id, double value, int count, std::optional<gyrfal::Point>,
                            std::optional<int>) { mana.push_back({side, id, value, count}); });
    signals.magicOn.add([this] { ++magicOn; });
    signals.attackOn.add([this] { ++attackOn; });
    signals.gameOver.add([this] { ++gameOver; });
    signals.antiFreez.add([this] { ++antiFreez; });

    auto& stage = *game->gyrfal->stage();
    layer = gyrfal::Sprite::create();
    stage.addChild(layer);
    newField();

    host = std::make_shared<HostDouble>();
    host->juggler = game->gyrfal->juggler();
    // The board manager gets the same tag in build, so one removeByOwner in TearDown drops the
    // delayed calls of both.
    host->owner = &ownerTag;
}

// Also runs when an assertion in SetUp failed, hence the null checks. The manager is cleared
// first, while the layer, host and juggler it was given still exist.
void BoardTest::TearDown() {
    if (manager) manager->removeAll();
    manager.reset();
    if (game) game->gyrfal->juggler()->removeByOwner(&ownerTag);
    if (layer) layer->removeFromParent(true);
    layer.reset();
    field.reset();
    host.reset();
    testing_support::GameEnv::reset();
    // A scripted source may capture the fixture, as ComputerTest's does, so it must not outlive
    // the test.
    NumberUtilities::setSource({});
    game.reset();
    capture.reset();
    runtime::DebugLog::setQuiet(false);
}

// A manager built earlier was given the old sprite, so build has to be called again after this.
// The position is also the origin that cellPoint counts from; change both together.
void BoardTest::newField() {
    if (field) field->removeFromParent(true);
    field = CustomSprite::create();
    field->setPosition(299, 328);
    field->addChild(gyrfal::Quad::create(429, 429, 0x000000));
    layer->addChild(field);
}

// The host learns of the board only after create returns. The reference stays good until the next
// build or TearDown releases the manager.
ManagerPuzzle& BoardTest::build() {
    manager = ManagerPuzzle::create(field, {host, layer, game->gyrfal->juggler(), &ownerTag});
    host->board = manager;
    return *manager;
}

void setBoardValues() {
    // These are the rule ids, not the kind names that kLetters points to.
    for (const char* id : {"block_attack", "block_defense", "block_earth", "evil", "block_fire", "block_water",
                           "block_uni", "block_freez"}) {
        auto v = GV::gamesettings->getBlockProperty(id, "value");
        // A missing property counts as 0, and so does text that does not start with a number.
        GV::dicBlockValue[id] = v ? std::atof(v->c_str()) : 0;
    }
    GV::koefAttack = GV::koefDefense = GV::koefFire = GV::koefWater = GV::koefEarth = 1;
    GV::koefEvil = 0;
}

// Works on the shared Puzzle and needs no fixture. Short or missing rows leave cells empty and
// extra letters are ignored: {"FW"} fills (0,0) and (0,1) and empties the other 34. Other letters
// have to be in kLetters.
void fillBoard(const std::vector<std::string>& rows) {
    auto& puzzle = Puzzle::instance();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            auto cell = puzzle.getBoxByField(r, c);
            // The cell is emptied first, so that the new block does not land on an old one; its
            // point is still read afterwards to place the new block.
            puzzle.deleteBox(*cell);
            const bool listed = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
            const char letter = listed ? rows[r][c] : '.';
            if (letter != '.') puzzle.addNewBoxByType(kindOf(letter), cell->point);
        }
}

std::vector<std::string> boardRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 6; ++r) {
        std::string row;
        for (int c = 0; c < 6; ++c) row += letterOf(Puzzle::instance().getBoxByField(r, c)->typeName);
        rows.push_back(row);
    }
    return rows;
}

void BoardTest::setBoard(const std::vector<std::string>& rows) { fillBoard(rows); }

std::vector<std::string> BoardTest::board() const { return boardRows(); }

void BoardTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Read for every frame, so a test may change the step between frames.
        if (step > 0) game->app->runFrame(step);
        else game->app->runFrame();
    }
}

// Runs whole frames, so it may overshoot: at 1/64 s, 0.35 s takes 23 frames, or 0.359375 s. The
// small tolerance avoids an extra frame when rounding leaves the clock just below the end.
void BoardTest::runSeconds(double seconds) {
    const double end = game->app->time() + seconds;
    while (game->app->time() < end - 1e-9) frames(1);
}

// The condition is tested before the clock, so one that already holds costs no frame, and one met
// by the last frame still counts. The limit may be passed by a frame.
bool BoardTest::runUntil(const std::function<bool()>& done, double limit) {
    const double end = game->app->time() + limit;
    while (!done()) {
        if (game->app->time() > end) return false;
        frames(1);
    }
    return true;
}

// Cells are 71 apart from the field's corner, so row 2, column 3 gives x = 299 + 213 + 35 = 547
// and y = 328 + 142 + 35 = 505.
gyrfal::Point BoardTest::cellPoint(int row, int col) const {
    return {299.0f + col * 71 + 35, 328.0f + row * 71 + 35};
}

// Turns the design point into window coordinates, which backend events carry, using the current
// sizes. It only queues the event, so a frame has to run before the game sees it.
void BoardTest::pointer(runtime::BackendEvent::Kind kind, gyrfal::Point p) {
    auto* b = game->backend;
    auto vp = gyrfal::Viewport::fit(b->drawableWidth(), b->drawableHeight());
    auto w = vp.designToWindow(p.x, p.y, b->windowWidth(), b->windowHeight(), b->drawableWidth(), b->drawableHeight());
    runtime::BackendEvent e{kind};
    e.x = w.x;
    e.y = w.y;
    b->queue(e);
}

void BoardTest::tapAt(gyrfal::Point p) {
    pointer(runtime::BackendEvent::Kind::PointerDown, p);
    // Running a frame between down and up lets the game handle the press before the release
    // arrives.
    frames(1);
    pointer(runtime::BackendEvent::Kind::PointerUp, p);
    frames(1);
}

void BoardTest::drag(int row, int col, float dx, float dy) {
    auto p = cellPoint(row, col);
    pointer(runtime::BackendEvent::Kind::PointerDown, p);
    frames(1);
    // The whole distance comes as a single move, with no points in between.
    pointer(runtime::BackendEvent::Kind::PointerMove, {p.x + dx, p.y + dy});
    frames(1);
    pointer(runtime::BackendEvent::Kind::PointerUp, {p.x + dx, p.y + dy});
    frames(1);
}

namespace {
std::vector<std::string> linesAfter(const runtime::DebugLog::Capture& capture, const std::string& prefix,
                                    bool cutPan) {
    std::vector<std::string> out;
    for (const auto& line : capture.lines()) {
        auto at = line.find(prefix);
        if (at == std::string::npos) continue;
        auto rest = line.substr(at + prefix.size());
        // Without a pan part, find returns npos and the whole rest is kept.
        if (cutPan) rest = rest.substr(0, rest.find(" pan "));
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
        out.push_back(rest);
    }
    return out;
}
}  // namespace

std::vector<std::string> BoardTest::sounds() const { return linesAfter(*capture, kSoundLine, true); }

std::vector<std::string> BoardTest::achievements() const { return linesAfter(*capture, kAchievementLine, false); }

// Counts lines and not occurrences: a line that holds the text twice adds one.
std::size_t BoardTest::logCount(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& line : capture->lines()) n += line.find(part) != std::string::npos;
    return n;
}

}  // namespace battle_test
