// The game font from the font list beside the atlases: only the game's own family makes the
// font ready and is made the default face; other listed families are registered beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ToolkitEnv.h"
#include "dep/GameAtlasDepositary.h"
#include "gyrfal/Gyrfal.h"
#include "settings/GV.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameFontTest : public ToolkitTest {
protected:
    void SetUp() override {
        loadAtlases = false;
        ToolkitTest::SetUp();
        files->add("fonts/face.otf", fileBytes("assets/fonts/LinLibertine_RZ.otf"));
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
        std::string list = "<fonts>";
        for (const auto& f : c.families) list += family(f);
        files->add(GameAtlasDepositary::FONTS, list + "</fonts>");
        gyrfal->fonts().setDefaultFamily("");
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
