// The full-screen more-games form; nothing in the game shows it, so it only keeps its layout.
#pragma once

class HalcyardMoreGamesSprite {
public:
    explicit HalcyardMoreGamesSprite(bool landscape = true) : _bLandscape(landscape) {}
    bool landscape() const { return _bLandscape; }

private:
    bool _bLandscape;
};
