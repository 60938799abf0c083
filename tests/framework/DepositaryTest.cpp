// The atlas depositary: prefix look-ups, completion one runtime frame late, the one rebuild at
// half size, and the failure that ends a set which cannot be built.
#include "FrameworkFakes.h"
#include "framework/depositary/AddonsDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"

using Dep = HalcyardGameFrameworkAbstractAtlasDepositary;

namespace {

class DepositaryTest : public fakes::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The screen is set before the facade starts, so the first view port is worked out from
        // it. Tests that change it later have to call `updateViewPort` themselves.
        host->screen = {2048, 1536};
        iniFacade();
        createContext();
    }
    // Both scales share one description, written for the full-size picture. The flags leave one of
    // the pictures out, to force a rebuild or a failure.
    void addPair(const std::string& stem, const std::vector<std::string>& names, bool x2 = true, bool x1 = true) {
        host->files["app:/dep/xml/" + stem + ".xml"] = fakes::atlasXml(names);
        if (x2) host->files["app:/dep/png/x2/" + stem + ".png"] = fakes::pngBytes(20, 20, 0xff00ff00);
        if (x1) host->files["app:/dep/png/x1/" + stem + ".png"] = fakes::pngBytes(10, 10, 0xff00ff00);
    }
    std::shared_ptr<Dep> make(const std::vector<std::string>& stems) {
        std::vector<Dep::XmlEntry> xmls;
        std::vector<Dep::PictureEntry> pngs;
        for (auto& s : stems) {
            xmls.push_back("dep/xml/" + s + ".xml");
            // The "@" stands for the scale's folder: the same entry is asked for as x2 at full
            // size and as x1 at half size.
            pngs.push_back("dep/png/@/" + s + ".png");
        }
        auto dep = std::make_shared<Dep>("game_depositary", xmls, pngs);
        // Listening after construction is early enough, because completion and failure are
        // announced in a later frame.
        dep->addEventListener(Dep::COMPLETE, [this](const runtime::Event&) { ++completes; });
        dep->addEventListener(Dep::FAILED, [this](const runtime::Event& e) {
            ++failures;
            // The failure event carries its reason as a string; the cast throws on another type.
            reason = std::any_cast<std::string>(e.data());
        });
        return dep;
    }
    // The names of the answered textures, found back through exact look-ups.
    static std::vector<std::string> names(const Dep& dep, const std::vector<framework::TexturePtr>& textures) {
        std::vector<std::string> out;
        // A texture does not tell its name, so pointers are compared. This works because an atlas
        // answers the same pointer each time it is asked for the same name.
        for (auto& t : textures)
            for (auto& atlas : dep.getAtlases())
                for (auto& n : atlas->getNames())
                    if (atlas->getTexture(n) == t) out.push_back(n);
        return out;
    }
    int completes = 0, failures = 0;
    std::string reason;
};

TEST_F(DepositaryTest, PrefixLookUpsAnswerFromTheFirstAtlasWithAMatch) {
    // The names are given out of order on purpose of the check below: matches come back sorted as
    // text, so "Walk10" stands between "Walk1" and "Walk2". "Walk3" is missing there because the
    // first atlas already had matches.
    addPair("a", {"Walk2", "Walk10", "Walk1", "AssetPuzzleBoxAttackDead", "AssetPuzzleBoxAttack", "AssetBg1"});
    addPair("b", {"Walk3", "Zed"});
    auto dep = make({"a", "b"});
    frames(10);
    ASSERT_TRUE(dep->completed());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(names(*dep, dep->getTextures("Walk")), (std::vector<std::string>{"Walk1", "Walk10", "Walk2"}));
    EXPECT_EQ(names(*dep, dep->getTextures("AssetPuzzleBoxAttack")),
              (std::vector<std::string>{"AssetPuzzleBoxAttack", "AssetPuzzleBoxAttackDead"}));
    // Prefixes are matched with their case, so "assetbg" does not find "AssetBg1".
    EXPECT_TRUE(dep->getTextures("assetbg").empty());
    EXPECT_EQ(names(*dep, dep->getTextures("Zed")), (std::vector<std::string>{"Zed"}));
    // The empty prefix matches every name, but still of the first atlas alone: its six, without
    // the two of "b".
    EXPECT_EQ(dep->getTextures("").size(), 6u);
    EXPECT_TRUE(dep->getTextures("Nothing").empty());
    // An exact look-up goes on to the later atlases, so it finds "Walk3", which the prefix "Walk"
    // did not reach.
    EXPECT_TRUE(dep->getTexture("Walk3"));
    EXPECT_FALSE(dep->getTexture("walk3"));
    EXPECT_FALSE(dep->isRebuild());
}

TEST_F(DepositaryTest, FullSizeFilesKeepTheirSizeInDesignUnitsAtEitherScale) {
    addPair("a", {"Box"});
    auto full = make({"a"});
    frames(10);
    auto t = full->getTexture("Box");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->scale(), 1);
    EXPECT_DOUBLE_EQ(t->width(), 10);
    EXPECT_EQ(host->requested.back(), "app:/dep/png/x2/a.png");

    // The scale is chosen when a set is made, so the view port must be up to date before the
    // second `make`.
    host->screen = {480, 320};  // shown small: half-size files
    facade().updateViewPort();
    auto half = make({"a"});
    frames(10);
    auto h = half->getTexture("Box");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->scale(), 0.5);
    // The region is 5 pixels wide in the halved picture, and 5 / 0.5 gives the same 10 units as at
    // full size. Layouts need not know which files were loaded.
    EXPECT_DOUBLE_EQ(h->width(), 10);
    EXPECT_EQ(host->requested.back(), "app:/dep/png/x1/a.png");
}

TEST_F(DepositaryTest, CompletesOneRuntimeFrameAfterTheLastPairNeverInsideTheConstructor) {
    // No files are set up for this one, so nothing would keep it from finishing inside its
    // constructor, where no listener could be attached yet. The frame in between gives the caller
    // time to listen.
    AddonsDepositary addons;
    bool heard = false;
    addons.addEventListener(Dep::COMPLETE, [&](const runtime::Event&) { heard = true; });
    EXPECT_FALSE(addons.completed());
    host->frame();
    EXPECT_TRUE(addons.completed());
    EXPECT_TRUE(heard);
    EXPECT_EQ(addons.name(), "addon_atlas");
}

TEST_F(DepositaryTest, AMissingFullSizePictureRebuildsOnceAtHalfSize) {
    addPair("a", {"A1"});
    addPair("b", {"B1"}, /*x2=*/false);
    auto dep = make({"a", "b"});
    // The pairs load together and join in order only once all of a build is in, so nothing of
    // the full-size build that failed is ever handed out: every A1 seen is the half-size one.
    int seen = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        if (auto a = dep->getTexture("A1")) {
            ++seen;
            EXPECT_EQ(a->scale(), 0.5);
        }
    }
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(dep->completed());
    EXPECT_TRUE(dep->isRebuild());
    // Falling back to half size is no failure to the outside: listeners hear only the completion.
    EXPECT_EQ(failures, 0);
    // Two atlases and not three: the "a" of the abandoned build has not stayed in the list.
    EXPECT_EQ(dep->getAtlases().size(), 2u);
    auto a1 = dep->getTexture("A1");
    ASSERT_TRUE(a1);
    EXPECT_FALSE(a1->disposed());
    EXPECT_EQ(host->requested.back(), "app:/dep/png/x1/b.png");
    EXPECT_TRUE(dep->getTexture("B1"));
}

TEST_F(DepositaryTest, ASetThatCannotBeBuiltAtEitherScaleFailsVisibly) {
    // Every case breaks "b" and leaves "a" whole, so a set with one good pair must still fail as a
    // whole.
    struct Case {
        const char* what;
        std::function<void(fakes::FakeHost&)> breakIt;
    } cases[] = {
        {"picture missing at both scales", [](fakes::FakeHost& h) {
             h.files.erase("app:/dep/png/x2/b.png");
             h.files.erase("app:/dep/png/x1/b.png");
         }},
        {"picture undecodable", [](fakes::FakeHost& h) {
             h.files["app:/dep/png/x2/b.png"] = "not a picture";
             h.files["app:/dep/png/x1/b.png"] = "\x89PNG truncated";
         }},
        {"description missing", [](fakes::FakeHost& h) { h.files.erase("app:/dep/xml/b.xml"); }},
        {"description broken", [](fakes::FakeHost& h) { h.files["app:/dep/xml/b.xml"] = "<TextureAtlas><Sub"; }},
    };
    for (auto& c : cases) {
        completes = failures = 0;
        // The pairs are written anew for each case, since the one before erased or replaced files.
        // The damage is done after that and before the set is made.
        addPair("a", {"A1"});
        addPair("b", {"B1"});
        c.breakIt(*host);
        auto dep = make({"a", "b"});
        frames(30);
        EXPECT_FALSE(dep->completed()) << c.what;
        EXPECT_EQ(completes, 0) << c.what;
        EXPECT_EQ(failures, 1) << c.what;
        EXPECT_TRUE(dep->failed()) << c.what;
        // The description serves both scales, so a rebuild cannot mend a missing or broken one,
        // yet it is tried all the same before the failure is announced.
        EXPECT_TRUE(dep->isRebuild()) << c.what;
        // The reason has to name the file at fault, and only the names of pair "b" contain "b.".
        EXPECT_NE(reason.find("b."), std::string::npos) << c.what << ": " << reason;
    }
}

// Where nothing is drawn from pixels (the headless renderer), the pages are measured and not
// decoded, so no decoded page is ever held; a page whose file is not whole still counts as
// broken and the set rebuilds at half size, as where the pages are decoded.
TEST_F(DepositaryTest, WhereNoPixelsAreDrawnThePagesAreMeasuredNotDecoded) {
    gyrfal->pixels = false;
    // A PNG ends with a 12-byte IEND chunk, so the cut leaves the picture data whole and loses
    // only the end mark. The changed byte lies in the chunk before it, where the checksum gives it
    // away. Either way the size in the header still reads correctly, so measuring alone would not
    // notice.
    struct Case {
        const char* what;
        std::function<void(std::string&)> breakIt;  // the full-size page of "b"
        bool rebuilds;
    } cases[] = {
        {"whole", [](std::string&) {}, false},
        {"cut short", [](std::string& png) { png.resize(png.size() - 12); }, true},
        {"a byte changed", [](std::string& png) { png[png.size() - 20] ^= 0x40; }, true},
    };
    for (auto& c : cases) {
        completes = failures = 0;
        // The host counts decodings over its whole life, so the counter starts again for each
        // case.
        host->decoded = 0;
        addPair("a", {"A1"});
        addPair("b", {"B1"});
        // Only the full-size page is damaged; the half-size one stays whole, so each case
        // completes.
        c.breakIt(host->files["app:/dep/png/x2/b.png"]);
        auto dep = make({"a", "b"});
        frames(10);
        EXPECT_TRUE(dep->completed()) << c.what;
        EXPECT_EQ(dep->isRebuild(), c.rebuilds) << c.what;
        EXPECT_EQ(host->decoded, 0) << c.what;
        auto a1 = dep->getTexture("A1");
        ASSERT_TRUE(a1) << c.what;
        // The page keeps its measured size, 20 or after a rebuild 10, though it holds no pixels.
        EXPECT_EQ(a1->root()->pixelWidth(), c.rebuilds ? 10 : 20) << c.what;
        EXPECT_FALSE(a1->root()->hasPixels()) << c.what;
    }
}

TEST_F(DepositaryTest, AtlasXmlIsHalvedForHalfSizePictures) {
    // Halved, the region is at (2, 3) with 10 by 15 pixels. At scale 0.5 that is 20 by 30 units
    // again, the numbers of the description.
    host->files["app:/dep/xml/c.xml"] =
        "<TextureAtlas><SubTexture name=\"C\" x=\"4\" y=\"6\" width=\"20\" height=\"30\" frameX=\"-2\"/></TextureAtlas>";
    host->files["app:/dep/png/x1/c.png"] = fakes::pngBytes(32, 32, 0xffffffff);
    host->screen = {480, 320};
    facade().updateViewPort();
    auto dep = make({"c"});
    frames(10);
    auto c = dep->getTexture("C");
    ASSERT_TRUE(c);
    // 20 px of the full-size picture are 10 px of the half-size one, at scale 0.5: 20 units.
    EXPECT_DOUBLE_EQ(c->width(), 20);
    EXPECT_DOUBLE_EQ(c->height(), 30);
}

TEST_F(DepositaryTest, ListsOfDifferentLengthUseTheCompletePairsAndWarn) {
    addPair("a", {"A1"});
    // The second description has no partner and no file either. Had it been asked for, the set
    // would have failed instead of completing.
    auto dep = std::make_shared<Dep>("uneven", std::vector<Dep::XmlEntry>{"dep/xml/a.xml", "dep/xml/b.xml"},
                                     std::vector<Dep::PictureEntry>{"dep/png/@/a.png"});
    frames(10);
    EXPECT_TRUE(dep->completed());
    EXPECT_TRUE(logged("don't have equival amount of XML & PNG"));
}

TEST_F(DepositaryTest, EmbeddedPairsComeFirstAndAreReadyAtOnce) {
    addPair("a", {"Walk1"});
    Dep::EmbeddedPicture picture = [] { return framework::makePicture(8, 8); };
    // The embedded pair is second in both lists but is joined first, during construction. So
    // "Walk" finds "Walk9" before any frame has run and goes on finding it once the file's atlas
    // stands behind it.
    auto dep = std::make_shared<Dep>(
        "mixed", std::vector<Dep::XmlEntry>{"dep/xml/a.xml", Dep::EmbeddedXml{fakes::atlasXml({"Walk9"})}},
        std::vector<Dep::PictureEntry>{"dep/png/@/a.png", picture});
    EXPECT_EQ(names(*dep, dep->getTextures("Walk")), (std::vector<std::string>{"Walk9"}));
    frames(10);
    EXPECT_EQ(names(*dep, dep->getTextures("Walk")), (std::vector<std::string>{"Walk9"}));
    EXPECT_TRUE(dep->getTexture("Walk1"));
}

TEST_F(DepositaryTest, LateAnswersAfterTheDepositaryIsGoneAreIgnored) {
    addPair("a", {"A1"});
    // The only reference goes at once, while the files are still under way. The frames then
    // deliver answers to a depositary that no longer exists, and these must touch nothing of it.
    make({"a"}).reset();
    frames(10);
    EXPECT_EQ(completes, 0);
}

}  // namespace
