// Building elements from layout keys: records, textures by prefix, placement and naming.
#include "screens/elements/ElementsCreator.h"

#include <cmath>
#include <stdexcept>

#include "dep/GameAtlasDepositary.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/GyrfalHost.h"
#include "gyrfal/Image.h"
#include "runtime/DebugLog.h"
#include "screens/elements/ButtonDefault.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/TextDefault.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

namespace {

// Whole pixels, halves away from zero (96.5 gives 97, -0.45 gives 0).
void placeRounded(gyrfal::DisplayObject& o, double x, double y) {
    // Rounding is done in double, before the value is narrowed to float.
    o.setPosition(static_cast<float>(std::round(x)), static_cast<float>(std::round(y)));
}

// Being [[noreturn]], it lets callers use their texture after the check without a return of their
// own. For addImage and the prefix "x" the message is: ElementsCreator.addImage: no texture has
// the prefix "x".
[[noreturn]] void noTexture(const std::string& operation, const std::string& prefix) {
    throw std::runtime_error("ElementsCreator." + operation + ": no texture has the prefix \"" + prefix + "\"");
}

// The match is exact and case-sensitive, so "Left", like "center" or an unknown word, gives
// Center.
gyrfal::HAlign alignOf(const std::string& align) {
    if (align == "left") return gyrfal::HAlign::Left;
    if (align == "right") return gyrfal::HAlign::Right;
    return gyrfal::HAlign::Center;
}

// The record's texture id wins over the layout key, and a null record is allowed. The result is a
// reference, so callers keep both the record and the key alive while they use it.
const std::string& prefixOf(const ElementVO* vo, const std::string& key) {
    return vo && vo->idTexture() ? *vo->idTexture() : key;
}

}  // namespace

// Without a depositary the list is empty, so the callers report it just as they do a prefix with
// no match.
std::vector<ElementsCreator::TexturePtr> ElementsCreator::texturesOf(const std::string& prefix) const {
    return GV::depositary ? GV::depositary->getTextures(prefix) : std::vector<TexturePtr>{};
}

std::shared_ptr<CustomButton> ElementsCreator::addButton(const std::string& name, gyrfal::DisplayObjectContainer& target,
                                                         TouchHandler func, const std::string& idTxt,
                                                         std::uint32_t state, bool dragAndDrop, std::uint32_t color,
                                                         double textSize, double lineHeight, bool upperCase,
                                                         bool translate) {
    (void)color, (void)textSize, (void)lineHeight;
    auto vo = GV::getParamByElementName(name);
    // Unlike images, sprites and clips, a button cannot do without a record, because its place
    // comes only from there.
    if (!vo) throw std::runtime_error("нет такого елемента " + name);
    const std::string& prefix = prefixOf(vo.get(), name);
    auto textures = texturesOf(prefix);
    // Checked before any skin is stored or the target is touched, so a failed call changes
    // neither.
    if (textures.empty()) noTexture("addButton", prefix);
    _skin1 = textures.front();
    _skin2 = nullptr;
    // With two textures, state 1 takes the second as down skin; with only one it leaves the down
    // skin null, as state 0 does.
    if (state == 1 && textures.size() > 1) _skin2 = textures[1];
    if (state == 2) _skin2 = textures.front();

    auto button = ButtonDefault::create(_skin1, "", _skin2);
    placeRounded(*button, vo->x(), vo->y());
    button->release = std::move(func);
    button->setDragAndDrop(dragAndDrop);
    button->setName(name);
    // Without a style the label key stays unset, and init() looks the label up by the button's
    // name.
    if (const auto& style = vo->text()) {
        if (!style->align().empty()) button->setFontAlign(style->align());
        button->setFontColor(style->color());
        button->setFontSize(style->size());
        button->setTextLabel(idTxt);
        button->setUpperCase(upperCase);
        button->translate = translate;
    }
    // init() reads the name, label key, case mode and position, so it comes after all the setters.
    button->init();
    target.addChild(button);
    // Held weakly, so the factory does not keep a button alive after its container lets it go.
    _elementButton = button;
    return button;
}

std::shared_ptr<CustomTextfield> ElementsCreator::addText(const std::string& id, gyrfal::DisplayObjectContainer& target,
                                                          bool upperCase, const std::string& sText,
                                                          const std::string& fontName) {
    auto vo = GV::getParamByElementName(id);
    const std::string font = fontName.empty() ? GV::FONT_DEFAULT : fontName;
    std::shared_ptr<TextDefault> tf;
    // Three cases: a styled record gives size, font and place; a record without a style gets the
    // fixed field in the chosen font; no record gets it in GV::FONT_MORIS, whatever `fontName`
    // says.
    if (vo && vo->text()) {
        const auto& style = *vo->text();
        // The casts cut off fractions: a style width of 99.9 makes a field 99 wide.
        tf = TextDefault::create(static_cast<int>(style.width()), static_cast<int>(style.height()), id, font,
                                 style.size(), style.color(), style.bold());
        tf->setLeading(style.leading());
        if (!style.align().empty()) tf->setHAlign(alignOf(style.align()));
        tf->setPosition(style.xy().x, style.xy().y);
    } else if (vo) {
        tf = TextDefault::create(60, 30, id, font, 14, 0, true);
        runtime::debugLog("ElementsCreator.addText(id, target, upperCase, sText) " + id);
    } else {
        tf = TextDefault::create(60, 30, id, GV::FONT_MORIS, 14, 0, true);
    }
    // The text key is `sText` or, when that is empty, the layout key; the label key stays empty in
    // that case.
    tf->setTextId(sText.empty() ? id : sText);
    tf->setTextLabel(sText);
    // The mode acts only on texts set afterwards, so it and both keys are in place before
    // translate().
    tf->setUpperCase(upperCase);
    // Rounds the place the style set: (10.5, 20.2) becomes (11, 20).
    placeRounded(*tf, tf->x(), tf->y());
    tf->translate();
    target.addChild(tf);
    return tf;
}

std::shared_ptr<CustomClip> ElementsCreator::addClip(const std::string& idMovie, gyrfal::DisplayObjectContainer& container,
                                                     TouchHandler func, std::optional<gyrfal::Point> coord, int fps) {
    auto vo = GV::getParamByElementName(idMovie);
    // Empty when no shared_ptr owns the container.
    _target = std::static_pointer_cast<gyrfal::DisplayObjectContainer>(container.weak_from_this().lock());
    const std::string& prefix = prefixOf(vo.get(), idMovie);
    auto clip = CustomClip::create(texturesOf(prefix), 12);
    // create() gives null for an empty list and also for a list with a null texture in it.
    if (!clip) {
        runtime::debugLog("ElementsCreator.addClip() no textures for " + prefix);
        noTexture("addClip", prefix);
    }
    // A given `coord` wins over the record's place; with neither, no position is set here.
    if (coord) placeRounded(*clip, coord->x, coord->y);
    else if (vo) placeRounded(*clip, vo->x(), vo->y());
    clip->setFunc(std::move(func));
    // Replaces the rate of 12 passed to create().
    clip->setFps(static_cast<float>(fps));
    // The clip's touch sound and its kept check on removal both go by this name.
    clip->setName(idMovie);
    container.addChild(clip);
    _elementMovie = clip;
    return clip;
}

std::shared_ptr<CustomImage> ElementsCreator::addImage(const std::string& name, gyrfal::DisplayObjectContainer& target,
                                                       std::optional<gyrfal::Point> point, std::optional<std::string> key,
                                                       std::optional<std::string> atlasName) {
    (void)point, (void)key, (void)atlasName;
    auto vo = GV::getParamByElementName(name);
    const std::string& prefix = prefixOf(vo.get(), name);
    auto texture = getTexture(prefix);
    if (!texture) noTexture("addImage", prefix);
    auto image = CustomImage::create(texture);
    if (vo) {
        placeRounded(*image, vo->x(), vo->y());
        // On removal CustomImage looks this name up in the kept list and passes it to
        // GV::disposeTexture().
        image->setName(vo->id());
    }
    target.addChild(image);
    _imgSprite = image;
    return image;
}

std::shared_ptr<CustomSprite> ElementsCreator::addSprite(const std::string& name, gyrfal::DisplayObjectContainer& target,
                                                         TouchHandler func, std::optional<gyrfal::Point> point) {
    auto vo = GV::getParamByElementName(name);
    const std::string& prefix = prefixOf(vo.get(), name);
    auto texture = getTexture(prefix);
    if (!texture) noTexture("addSprite", prefix);
    auto sprite = CustomSprite::create();
    // The picture is a plain framework image, so the removal handling lies with the sprite alone.
    sprite->addChild(gyrfal::Image::create(texture));
    // Place, name and handler all depend on the record; without one, `point` and `func` are not
    // used.
    if (vo) {
        if (point) placeRounded(*sprite, point->x, point->y);
        else placeRounded(*sprite, vo->x(), vo->y());
        sprite->setName(vo->id());
        sprite->setFunc(std::move(func));
    }
    target.addChild(sprite);
    return sprite;
}

ElementsCreator::TexturePtr ElementsCreator::getTexture(const std::string& name) {
    auto textures = texturesOf(name);
    return textures.empty() ? nullptr : textures.front();
}

std::shared_ptr<CustomImage> ElementsCreator::addBackground(const std::string& name, gyrfal::DisplayObjectContainer& target) {
    auto* library = HalcyardGameFrameworkAddons::instance().library();
    // A missing library, picture or texture each falls through as null to the single check below.
    auto picture = library ? library->createBitmap(name) : nullptr;
    auto texture = picture ? framework::makeTexture(*picture, 1) : nullptr;
    if (!texture) noTexture("addBackground", name);
    auto image = CustomImage::create(texture);
    target.addChild(image);
    return image;
}

void ElementsCreator::remove() {
    // Each lock() skips an element already gone and holds a living one until its removal has
    // finished.
    if (auto b = _elementButton.lock()) b->removeFromParent(true);
    if (auto c = _elementMovie.lock()) c->removeFromParent(true);
    if (auto i = _imgSprite.lock()) i->removeFromParent(true);
}
