// The in-game rating prompt.
#include "framework/view/HalcyardRateBoxSprite.h"

#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/AddonsDepositary.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Image.h"

namespace {

// The panel's layout, in its own pixels (the library picture is 620 x 340, its body 600 wide
// from x = 6 and its ribbon on top).
constexpr float kBodyCentre = 306;
// Puts a modal question with three buttons on the stage and reports the one chosen. The whole
// dialog is assembled off the stage and added as the last step, so a missing picture makes show()
// return null with nothing displayed. A press goes through a weak pointer to choose(), which takes
// the dialog down before it runs the callback.
constexpr float kButtonWidth = 184, kButtonGap = 12, kButtonY = 252;
// The order is shared with the captions in build() and the values of Choice, since one index
// selects from all three; reorder them together.
const char* const kButtonClasses[3] = {"AssetRateBoxRate", "AssetRateBoxLater", "AssetRateBoxNever"};

std::shared_ptr<gyrfal::TextField> text(const std::string& s, float w, float h, float size, unsigned color, bool bold) {
    auto* g = gyrfal::Gyrfal::current();
    std::string family = g ? g->fonts().defaultFamily() : std::string();
    auto field = gyrfal::TextField::create(w, h, s, family, size, color, bold);
    field->setAutoScale(true);
    return field;
}

}  // namespace

std::shared_ptr<HalcyardRateBoxSprite> HalcyardRateBoxSprite::show(const Texts& texts, std::function<void(Choice)> choose) {
    std::shared_ptr<HalcyardRateBoxSprite> dialog(new HalcyardRateBoxSprite());
    dialog->_choose = std::move(choose);
    if (!dialog->build(texts)) return nullptr;
    return dialog;
}

bool HalcyardRateBoxSprite::build(const Texts& texts) {
    auto* gyrfal = gyrfal::Gyrfal::current();
    auto& facade = HalcyardGameFrameworkAddons::instance();
    auto depositary = facade.depositary();
    if (!gyrfal || !depositary) return false;
    auto panel = depositary->getTexturesByDisplayObject("AssetRateBox");
    if (panel.empty()) {
        traceSystem("RateBox: the library has no AssetRateBox; no prompt shown");
        return false;
    }
    const auto& res = facade.resolution();
    _lock = gyrfal::Quad::create(static_cast<float>(res.width), static_cast<float>(res.height), 0x000000);
    // The quad covers the full design size and dims the game to 40 percent of its brightness.
    _lock->setAlpha(0.6f);
    addChild(_lock);

    auto frame = gyrfal::Sprite::create();
    auto image = gyrfal::Image::create(panel.front());
    frame->addChild(image);
    frame->setPosition(std::floor((static_cast<float>(res.width) - image->width()) / 2),
                       std::floor((static_cast<float>(res.height) - image->height()) / 2));
    addChild(frame);

    _title = text(texts.title, 330, 40, 30, 0xFFF2D0, true);
    // 165 is half the field's width of 330, which centres it on the body; the message does the
    // same with 280 of 560.
    _title->setPosition(kBodyCentre - 165, 14);
    frame->addChild(_title);
    _message = text(texts.message, 560, 130, 26, 0x4A2A10, false);
    _message->setWordWrap(true);
    _message->setPosition(kBodyCentre - 280, 94);
    frame->addChild(_message);

    const std::string* captions[3] = {&texts.rateNow, &texts.notNow, &texts.dontAskAgain};
    // The row takes 3 * 184 + 2 * 12 = 576, so it starts at 306 - 288 = 18, and the buttons stand
    // at 18, 214 and 410.
    const float left = kBodyCentre - (3 * kButtonWidth + 2 * kButtonGap) / 2;
    // The dialog owns its buttons and they own their listeners; a shared pointer in a listener
    // would close the circle and keep the dialog alive.
    std::weak_ptr<HalcyardRateBoxSprite> self = std::static_pointer_cast<HalcyardRateBoxSprite>(shared_from_this());
    for (int i = 0; i < 3; ++i) {
        auto skins = depositary->getTexturesByDisplayObject(kButtonClasses[i]);
        if (skins.empty()) {
            traceSystem("RateBox: the library has no", kButtonClasses[i], "; no prompt shown");
            return false;
        }
        auto button = gyrfal::Button::create(skins.front(), "", skins.size() > 1 ? skins[1] : nullptr);
        // The caption sits on the button's face, above its drop shadow.
        auto caption = text(*captions[i], button->width() - 34, button->height() - 26, 22, 0xFFFFFF, true);
        caption->setPosition(13, 9);
        button->setLabel(caption);
        button->setPosition(left + static_cast<float>(i) * (kButtonWidth + kButtonGap), kButtonY);
        const auto choice = static_cast<Choice>(i);
        button->addEventListener(gyrfal::events::Triggered, [self, choice](runtime::Event&) {
            if (auto s = self.lock()) s->choose(choice);
        });
        frame->addChild(button);
        _buttons[i] = button;
    }
    gyrfal->stage()->addChild(shared_from_this());
    return true;
}

std::shared_ptr<gyrfal::Button> HalcyardRateBoxSprite::button(Choice choice) const {
    return _buttons[static_cast<int>(choice)];
}

void HalcyardRateBoxSprite::choose(Choice choice) {
    // The callback is moved out first because dispose() clears the member. A second press then
    // finds it empty, so no choice is reported twice.
    auto done = std::move(_choose);
    _choose = nullptr;
    dispose();
    if (done) done(choice);
}

// Disposing the dialog from outside drops the callback without a choice being reported.
void HalcyardRateBoxSprite::dispose() {
    _choose = nullptr;
    removeFromParent();
    gyrfal::Sprite::dispose();
}
