// The game's five atlases, and the game font read from the font list beside them.
#include "dep/GameAtlasDepositary.h"

#include <pugixml.hpp>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"

namespace {
using Base = HalcyardGameFrameworkAbstractAtlasDepositary;

std::vector<Base::XmlEntry> descriptions() {
    return {"dep/xml/assets_1.xml", "dep/xml/assets_2.xml", "dep/xml/assets_3.xml", "dep/xml/assets_4.xml",
            "dep/xml/units_1.xml"};
}

std::vector<Base::PictureEntry> pictures() {
    return {"dep/png/@/assets_1.png", "dep/png/@/assets_2.png", "dep/png/@/assets_3.png", "dep/png/@/assets_4.png",
            "dep/png/@/units_1.png"};
}
}  // namespace

GameAtlasDepositary::GameAtlasDepositary() : Base(NAME, descriptions(), pictures()) { loadFonts(); }

void GameAtlasDepositary::loadFonts() {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    std::weak_ptr<bool> ready = _fontReady;
    // The game's texts need its font: a list or face that does not load is as fatal as an atlas.
    std::weak_ptr<bool> alive = _fontReady;
    auto fail = [this, alive](const std::string& why) {
        if (alive.expired()) return;
        runtime::debugLog("GameAtlasDepositary() " + why);
        dispatchEventWith(FAILED, false, why);
    };
    facade.asynLoadXML(FONTS, [ready, fail](HalcyardGameFrameworkAddons::XmlPtr xml) {
        if (!xml) {
            fail(std::string("the font list ") + FONTS + " is missing or broken");
            return;
        }
        for (auto family : xml->child("fonts").children("family")) {
            std::string name = family.attribute("name").value();
            std::string file = family.attribute("regular").value();
            if (name.empty() || file.empty()) continue;
            HalcyardGameFrameworkAddons::instance().asyncLoadBytes(
                std::string("fonts/") + file, [ready, name, file, fail](std::optional<std::string> bytes) {
                    auto* g = gyrfal::Gyrfal::current();
                    if (!g) return;
                    if (!bytes || !g->fonts().registerFont(name, std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) {
                        fail("the font " + file + " is missing or not a font");
                        return;
                    }
                    if (name != GV::FONT_DEFAULT) return;
                    g->fonts().setDefaultFamily(name);
                    if (auto r = ready.lock()) *r = true;
                });
        }
    });
}
