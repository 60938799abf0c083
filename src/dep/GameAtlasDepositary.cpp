// The game's five atlases, and the game font read from the font list beside them.
#include "dep/GameAtlasDepositary.h"

#include <pugixml.hpp>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"

namespace {
using Base = HalcyardGameFrameworkAbstractAtlasDepositary;

// Hands the base class the atlas descriptions and pictures, listed in the same order, and then
// loads the fonts on a path of its own. The constructor starts loadFonts, which reads the font
// list; each usable family there goes through loadFace once or twice, and the answers come back
// through callbacks. When the default family has all its faces, the shared flag behind fontReady()
// turns true; a missing list or face goes out as FAILED with its reason.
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
    // The callbacks can come after this object is gone. They hold the flag weakly, so its expiry
    // tells them the owner has been destroyed.
    std::weak_ptr<bool> ready = _fontReady;
    // The game's texts need its font: a list or face that does not load is as fatal as an atlas.
    std::weak_ptr<bool> alive = _fontReady;
    // The raw this is used only after the expiry test; without that test a late failure would
    // dispatch on a destroyed object.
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
            std::string regular = family.attribute("regular").value();
            std::string bold = family.attribute("bold").value();
            // A family needs a name and a regular face; an entry lacking either is skipped without
            // a failure, even if it lists a bold one.
            if (name.empty() || regular.empty()) continue;
            // The game font is ready once its faces have all come: its regular one registered
            // and made the default, its bold one registered.
            auto waiting = std::make_shared<int>(bold.empty() ? 1 : 2);
            // Both face callbacks share this count, so the order they arrive in does not matter:
            // with a bold face it goes 2, 1, 0 and the flag is set at 0. A face that fails does
            // not settle, which leaves the flag false. Other families count down too but do not
            // touch the flag.
            auto settle = [ready, name, waiting] {
                if (--*waiting > 0 || name != GV::FONT_DEFAULT) return;
                if (auto r = ready.lock()) *r = true;
            };
            loadFace(name, regular, false, [name, regular, settle, fail](bool ok) {
                if (!ok) return fail("the font " + regular + " is missing or not a font");
                // The default is set when the regular face is in, without waiting for the bold
                // one.
                if (name == GV::FONT_DEFAULT)
                    if (auto* g = gyrfal::Gyrfal::current()) g->fonts().setDefaultFamily(name);
                settle();
            });
            if (!bold.empty())
                loadFace(name, bold, true, [bold, settle, fail](bool ok) {
                    if (!ok) return fail("the font " + bold + " is missing or not a font");
                    settle();
                });
        }
    });
}

void GameAtlasDepositary::loadFace(const std::string& family, const std::string& file, bool bold,
                                   std::function<void(bool)> done) {
    HalcyardGameFrameworkAddons::instance().asyncLoadBytes(
        std::string("fonts/") + file, [family, bold, done](std::optional<std::string> bytes) {
            auto* g = gyrfal::Gyrfal::current();
            if (!g) return;
            if (!bytes) {
                done(false);
                return;
            }
            done(g->fonts().registerFont(family, std::vector<std::uint8_t>(bytes->begin(), bytes->end()), bold));
        });
}
