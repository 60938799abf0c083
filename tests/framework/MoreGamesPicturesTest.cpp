// The more-games form drawn offscreen through the real renderer: 20 built-in games in the
// landscape grid of 6 columns, tiles whose pictures have come showing them with the new mark,
// and the close button that marks everything seen. The picture is kept as
// build/pictures/more_games_form.png.
#include <gtest/gtest.h>

#include "OffscreenRun.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "framework/host/LibraryXml.h"
#include "framework/view/HalcyardMoreGamesSprite.h"
#include "settings/EditionSettings.h"

namespace {

TEST(MoreGamesPicturesTest, TheFormShowsItsGridOfTiles) {
    OffscreenRun run;
    std::string error;
    if (!run.open(1024, 768, error)) GTEST_SKIP() << error;
    ASSERT_TRUE(LibraryXml::registerClasses(run.app->classes()));
    auto& facade = run.ini(true);
    run.display();
    run.frames(3);
    auto& module = HalcyardMoreGamesModule::instance();
    ASSERT_TRUE(module.initialized());  // the placeholder host: the built-in catalogue
    auto form = HalcyardMoreGamesSprite::create(true);
    run.gyrfal->stage()->addChild(form);
    ASSERT_EQ(form->arrButtons().size(), 20u);
    const auto& first = form->arrButtons()[0];
    const auto& seventh = form->arrButtons()[6];
    EXPECT_EQ(seventh->x(), first->x());
    EXPECT_EQ(seventh->y(), first->y() + 176);
    EXPECT_EQ(form->arrButtons()[1]->x(), first->x() + 156);
    // Pictures arrive for every other tile; three of them are games the player has not seen.
    for (std::size_t i = 0; i < form->arrButtons().size(); i += 2) {
        auto& tile = form->arrButtons()[i];
        if (i % 3 == 0) tile->game()->setActive(false);
        runtime::Picture icon;
        icon.width = icon.height = 160;
        icon.rgba.resize(160 * 160 * 4);
        for (std::size_t p = 0; p < icon.rgba.size(); p += 4) {
            icon.rgba[p] = static_cast<std::uint8_t>(40 + 10 * i);
            icon.rgba[p + 1] = static_cast<std::uint8_t>(200 - 8 * i);
            icon.rgba[p + 2] = static_cast<std::uint8_t>(90 + (p / 640) % 120);
            icon.rgba[p + 3] = 255;
        }
        tile->iniImage(icon);
        EXPECT_FALSE(tile->spinning());
    }
    run.frames(3);
    ASSERT_TRUE(run.read("more_games_form"));
    // The green quad at the edges, the background picture in the middle, the close button at
    // the top right.
    const auto* corner = run.at(2, 2);
    EXPECT_NEAR(corner[0], 0x8A, 6);
    EXPECT_NEAR(corner[1], 0xC8, 6);
    auto close = form->closeButton();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->x() + close->width(), facade.right() - 10);
    form->dispose();
}

}  // namespace
