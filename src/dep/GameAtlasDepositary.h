// The game's texture atlases "game_depositary": four interface atlases and the units atlas,
// loaded from dep/xml and dep/png/<scale>, and the game font's faces registered by its family
// name.
#pragma once

#include <functional>
#include <string>

#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"

class GameAtlasDepositary : public HalcyardGameFrameworkAbstractAtlasDepositary {
public:
    static constexpr const char* NAME = "game_depositary";
    // The font list beside the atlases: family names mapped to font files.
    static constexpr const char* FONTS = "fonts/fonts.xml";

    GameAtlasDepositary();

    // True once the game font is registered with the display framework.
    bool fontReady() const { return *_fontReady; }
    // Registers the font list's faces (regular and bold) with the current display framework.
    void loadFonts();

private:
    // One face of a family from the fonts folder; `done` learns whether it was registered.
    static void loadFace(const std::string& family, const std::string& file, bool bold,
                         std::function<void(bool)> done);
    std::shared_ptr<bool> _fontReady = std::make_shared<bool>(false);
};
