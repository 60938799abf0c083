// Both shops drawn through the GL renderer offscreen with the shipped atlases and font: before
// a purchase, after it and at the top level. Each picture is written to build/pictures/ for a
// person to look at, and checked where the plain and the grey buy buttons must show.
#include <filesystem>

#include "ShopTestEnv.h"

#include "proxy/MedalProxy.h"
#include "proxy/SpellProxy.h"

namespace {

using namespace screens_test;

class ShopPicturesTest : public ShopTestBase {
public:
    void shoot(const std::string& file) {
        frames(2);
        ASSERT_TRUE(backend->readPixels(pixels, width, height));
        ASSERT_EQ(width, 1024);
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/" + file, pixels, width, height));
    }
    // The share of pixels in the middle of the element (its transparent edges let what lies
    // under it through) that carry colour: channels apart by more than 40.
    double coloured(const std::string& element) const {
        auto r = bounds(element);
        r = {r.x + r.width * 0.2f, r.y + r.height * 0.2f, r.width * 0.6f, r.height * 0.6f};
        int all = 0, colour = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                const int hi = std::max({pixels[i], pixels[i + 1], pixels[i + 2]});
                const int lo = std::min({pixels[i], pixels[i + 1], pixels[i + 2]});
                ++all;
                colour += hi - lo > 40;
            }
        return all ? static_cast<double>(colour) / all : 0;
    }
    void expectLooks(const std::string& button, bool plain) {
        EXPECT_EQ(look(button), plain ? Look::Plain : Look::Grey) << button;
        if (plain) {
            EXPECT_GT(coloured(button), 0.3) << button;
        } else {
            EXPECT_LT(coloured(button), 0.02) << button;
        }
    }
    bool open(double coins) {
        if (!startWithProfile({}, true)) return false;
        GV::coins = coins;
        return true;
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

// One run for both shops: each GL start decodes the atlases anew.
TEST_F(ShopPicturesTest, BothShopsBeforeAndAfterAPurchaseAndAtTheTop) {
    if (!open(600)) GTEST_SKIP() << "no offscreen GL: " << glError;
    show(manager->getScreenShop());
    shoot("shop_spells_before.png");
    // 600 coins buy every first level that costs 550 or 600, not earth's 650.
    for (int i = 0; i < 8; ++i) expectLooks("buy" + std::to_string(i), true);
    expectLooks("buy8", false);

    tapElement("buy0");
    shoot("shop_spells_after.png");
    EXPECT_EQ(text("ScreenShop_tf_moneyAll"), "50");
    for (int i = 0; i < 9; ++i) expectLooks("buy" + std::to_string(i), false);

    for (int id = 0; id < 9; ++id) GV::dicPlayerSpellLevel[*SpellProxy::instance().getNameSpellByID(id)] = 3;
    GV::coins = 99999;
    show(manager->getScreenShop());
    shoot("shop_spells_top.png");
    for (int i = 0; i < 9; ++i) expectLooks("buy" + std::to_string(i), false);

    GV::coins = 600;
    show(manager->getScreenMedals());
    shoot("shop_medals_before.png");
    // 600 coins buy the first level of every medal that costs at most that.
    for (int i = 0; i < 6; ++i)
        expectLooks("buy" + std::to_string(i), GV::gamesettings->getPropertyMedal(
                                                    *MedalProxy::instance().getNameMedalByID(i), 1, "cost") <= 600);

    tapElement("buy0");
    shoot("shop_medals_after.png");
    EXPECT_EQ(text("SceenMedalsUpgrades_tf_moneyAll"), "50");
    for (int i = 0; i < 6; ++i) expectLooks("buy" + std::to_string(i), false);

    GV::medalAttackLevel = GV::medalBlockLevel = GV::medalFireLevel = GV::medalWaterLevel = GV::medalEarthLevel = 4;
    GV::medalVampireLevel = 4;
    GV::coins = 99999;
    show(manager->getScreenMedals());
    shoot("shop_medals_top.png");
    for (int i = 0; i < 6; ++i) expectLooks("buy" + std::to_string(i), false);
}

}  // namespace
