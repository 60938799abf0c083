// The game font from the font list beside the atlases: only the game's own family makes the
// font ready and is made the default face; other listed families are registered beside it, and
// a family's bold face beside its regular one.
#include <gtest/gtest.h>

#include <any>

#include "ToolkitEnv.h"
#include "dep/GameAtlasDepositary.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/FileSource.h"
#include "settings/GV.h"

namespace {

class GameFontTest : public ToolkitTest {
protected:
    void SetUp() override {
        loadAtlases = false;
        ToolkitTest::SetUp();
        auto face = runtime::DirectoryFileSource::readFile("assets/fonts/LinLibertine_RZ.otf");
        auto bold = runtime::DirectoryFileSource::readFile("assets/fonts/LinLibertine_RB.otf");
        ASSERT_TRUE(face && bold);
        files->add("fonts/face.otf", *face);
        files->add("fonts/bold.otf", *bold);
    }
    std::string family(const std::string& name) {
        return "<family name=\"" + name + "\" regular=\"face.otf\"/>";
    }
};

TEST_F(GameFontTest, OnlyTheGameFamilyMakesTheFontReady) {
    const struct {
        std::vector<std::string> families;
        bool ready;
    } cases[] = {{{"Other Face"}, false}, {{"Other Face", GV::FONT_DEFAULT}, true}, {{GV::FONT_DEFAULT}, true}};
    for (const auto& c : cases) {
        // A fresh display framework each time, so no face is left from the case before.
        TearDown();
        SetUp();
        std::string list = "<fonts>";
        for (const auto& f : c.families) list += family(f);
        files->add(GameAtlasDepositary::FONTS, list + "</fonts>");
        auto depositary = std::make_shared<GameAtlasDepositary>();
        frames(30);
        EXPECT_EQ(depositary->fontReady(), c.ready) << c.families.size();
        for (const auto& f : c.families) EXPECT_TRUE(gyrfal->fonts().has(f)) << f;
        if (c.ready) {
            EXPECT_EQ(gyrfal->fonts().defaultFamily(), GV::FONT_DEFAULT);
        }
    }
}

TEST_F(GameFontTest, TheBoldFaceOfTheListIsRegisteredForBoldTexts) {
    const struct {
        const char* boldFile;
        bool registered;
    } cases[] = {{"bold.otf", true}, {"missing.otf", false}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        files->add(GameAtlasDepositary::FONTS, "<fonts><family name=\"" + GV::FONT_DEFAULT +
                                                   "\" regular=\"face.otf\" bold=\"" + c.boldFile + "\"/></fonts>");
        auto depositary = std::make_shared<GameAtlasDepositary>();
        std::string failed;
        depositary->addEventListener(GameAtlasDepositary::FAILED, [&](runtime::Event& e) {
            if (auto* why = std::any_cast<std::string>(&e.data())) failed = *why;
        });
        frames(30);
        // The bold face is one of the game's files: one that does not come stops the start.
        EXPECT_EQ(depositary->fontReady(), c.registered) << c.boldFile;
        EXPECT_EQ(failed, c.registered ? "" : std::string("the font ") + c.boldFile + " is missing or not a font");
        auto& fonts = gyrfal->fonts();
        EXPECT_EQ(fonts.boldFace(GV::FONT_DEFAULT) != nullptr, c.registered) << c.boldFile;
        if (c.registered) {
            EXPECT_NE(fonts.boldFace(GV::FONT_DEFAULT), fonts.face(GV::FONT_DEFAULT));
            EXPECT_EQ(fonts.boldFace("Unlisted"), fonts.boldFace(GV::FONT_DEFAULT)) << "as the regular face falls back";
        }
    }
}

}  // namespace
