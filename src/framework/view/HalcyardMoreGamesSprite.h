// The more-games views: the full-screen form with its grid of game tiles, one tile, and the
// badge that shows the number of notices beside a more-games button. The game opens none of
// them; they read the more-games module.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/extensions/structure/HalcyardGameStructure.h"
#include "framework/host/PictureOps.h"
#include "gyrfal/Button.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Image.h"
#include "gyrfal/Quad.h"

class HalcyardMoreGamesSprite;

// One game: its face (the picture when it has come, else the plain tile), a shadow and a
// spinner that turns until the picture is in.
class HalcyardGameItemSprite : public gyrfal::Sprite {
public:
    static constexpr double STEP = 0.17453292519943295;
    static std::shared_ptr<HalcyardGameItemSprite> create(std::shared_ptr<HalcyardGameStructure> game,
                                                          bool landscape = true, bool update = false);
    // Builds the tile once it is placed.
    void ini();
    void dispose() override;

    const std::shared_ptr<HalcyardGameStructure>& game() const { return _strGame; }
    bool update() const { return _bUpdate; }
    const std::shared_ptr<gyrfal::Button>& button() const { return _btn; }
    bool spinning() const { return _spinner != nullptr; }
    // The face from a picture: drawn into the tile's clip with its marks.
    void iniImage(const runtime::Picture& picture);

private:
    HalcyardGameItemSprite() = default;
    void stopSpinner();

    std::shared_ptr<HalcyardGameStructure> _strGame;
    bool _bLandscape = true, _bUpdate = false;
    std::shared_ptr<gyrfal::Button> _btn;
    std::shared_ptr<gyrfal::Image> _shadow, _spinner;
    std::shared_ptr<gyrfal::Texture> _face;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class HalcyardMoreGamesSprite : public gyrfal::Sprite {
public:
    static constexpr const char* CLOSE = "close_more_games_form";
    struct Layout {
        float x, y, dx, dy;
        int columns, most;
    };
    static constexpr Layout LANDSCAPE{48, 65, 156, 176, 6, 24};
    static constexpr Layout PORTRAIT{72, 76, 160, 192, 4, 20};

    static std::shared_ptr<HalcyardMoreGamesSprite> create(bool landscape = true);
    void dispose() override;
    bool landscape() const { return _bLandscape; }
    const std::vector<std::shared_ptr<HalcyardGameItemSprite>>& arrButtons() const { return _arrButtons; }
    const std::shared_ptr<gyrfal::Button>& closeButton() const { return _btnClose; }

private:
    HalcyardMoreGamesSprite() = default;
    void build();
    void buildGrid();
    void close();

    bool _bLandscape = true;
    bool _bWaiting = false;
    std::shared_ptr<gyrfal::Quad> _quad;
    std::shared_ptr<gyrfal::Image> _bg;
    std::shared_ptr<gyrfal::Button> _btnClose;
    std::vector<std::shared_ptr<HalcyardGameItemSprite>> _arrButtons;
};

// The count of notices beside a target, redrawn as the module merges and posts.
class HalcyardMoreGamesNatificatorImage : public gyrfal::Image {
public:
    static std::shared_ptr<HalcyardMoreGamesNatificatorImage> create(std::shared_ptr<gyrfal::DisplayObject> target,
                                                                     double dx = 1, double dy = 0);
    void updateNotification();
    void dispose() override;

private:
    explicit HalcyardMoreGamesNatificatorImage(std::shared_ptr<gyrfal::Texture> empty) : gyrfal::Image(std::move(empty)) {}
    std::weak_ptr<gyrfal::DisplayObject> _btnMoreGames;
    double _mDx = 1, _mDy = 0;
};
