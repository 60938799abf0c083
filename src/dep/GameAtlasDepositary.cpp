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
    facade.asynLoadXML(FONTS, [ready](HalcyardGameFrameworkAddons::XmlPtr xml) {
        if (!xml) {
            runtime::debugLog(std::string("GameAtlasDepositary() no font list ") + FONTS + "; texts use the default face");
            return;
        }
        for (auto family : xml->child("fonts").children("family")) {
            std::string name = family.attribute("name").value();
            std::string file = family.attribute("regular").value();
            if (name.empty() || file.empty()) continue;
            HalcyardGameFrameworkAddons::instance().asyncLoadBytes(
                std::string("fonts/") + file, [ready, name, file](std::optional<std::string> bytes) {
                    auto* g = gyrfal::Gyrfal::current();
                    if (!bytes || !g) {
                        runtime::debugLog("GameAtlasDepositary() the font " + file + " did not load");
                        return;
                    }
                    if (!g->fonts().registerFont(name, std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) return;
                    if (name != GV::FONT_DEFAULT) return;
                    g->fonts().setDefaultFamily(name);
                    if (auto r = ready.lock()) *r = true;
                });
        }
    });
}
