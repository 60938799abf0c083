// The game font from the font list beside the atlases: only the game's own family makes the
// font ready and is made the default face; other listed families are registered beside it.
#include <gtest/gtest.h>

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
        ASSERT_TRUE(face);
        files->add("fonts/face.otf", *face);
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

}  // namespace
