// The main class: sets up the native stage and the framework facade, hands the display
// framework to the facade with the root `Game`, loads the game's depositaries on the first GPU
// context and starts the game when the atlases are complete.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/Value.h"
#include "runtime/native/NativeSprite.h"

namespace gyrfal {
class Gyrfal;
}

class Vardemont : public runtime::NativeSprite {
public:
    static constexpr const char* GAME_NAME = "Vardemont";

    // `gyrfal` is the program's display framework, made before the main class (its GPU
    // context arrives later through the facade's events).
    static std::shared_ptr<Vardemont> create(std::shared_ptr<gyrfal::Gyrfal> gyrfal);

    // Why the game cannot start (an atlas set or rules file that cannot be read); the desktop
    // program ends with it. None while everything goes well.
    static std::optional<std::string> fatal;
    // True once the main menu is on show.
    static bool started;

    // The program put it on the native stage.
    void onAddedToStage();

    // Design tool (nothing calls it at run time): harvests the layout records of every framed
    // child of the screen clip of class `className`, frame by frame, into GV::dicScreens, reads
    // them back through JSON text, logs the text and answers the serialised table (an empty
    // table when the library has no such class).
    runtime::Value parsingScreens(const std::string& className);

private:
    explicit Vardemont(std::shared_ptr<gyrfal::Gyrfal> gyrfal) : _gyrfal(std::move(gyrfal)) {}
    void loaderDef();
    void pauseOn();
    void pauseOff();
    void iniDepositary();
    // The game's atlas set, through the depositary manager's queue, and its completion.
    void queueAtlasSet();
    void watchAtlasSet();
    void initGame();
    void startGame();
    void showErrorScreen();
    void initExtensions() {}
    void stop(const std::string& reason);

    std::shared_ptr<gyrfal::Gyrfal> _gyrfal;
    bool _bSetUp = false;
    bool _bDepositaries = false;
    bool _bPaused = false;
    std::optional<double> _keptSound, _keptMusic;
};
