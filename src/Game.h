// The display framework's root: an empty sprite at index 0 of the stage; everything the game
// shows lies above it.
#pragma once

#include <memory>

#include "gyrfal/DisplayObjectContainer.h"

class Game : public gyrfal::Sprite {
public:
    static std::shared_ptr<Game> create() { return std::shared_ptr<Game>(new Game()); }
    void start() {}

private:
    Game() = default;
    void resetLevel() {}
};
