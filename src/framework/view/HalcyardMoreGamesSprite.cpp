// The more-games form, its tiles and the badge.
#include "framework/view/HalcyardMoreGamesSprite.h"

#include <algorithm>
#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/AddonsDepositary.h"
#include "framework/extensions/DownloadRules.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "framework/host/PlainNumber.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/web/WebAddress.h"

using Events = HalcyardGameFrameworkAddonsEvents;

namespace {
// Builds the more-games form, its tiles and the notice badge out of library pictures and the
// module's list of games. The form lays out its background and close button first, then the grid,
// at once or when the module announces that it is initialized. Each tile starts with a plain face
// and swaps in a composed one when its picture is at hand, from the library or by download.
// Listeners are registered under the object that owns them, so every dispose must withdraw its own
// from the stage, the module or the buttons.
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

// Null covers both a missing depositary and a name without textures, so callers have a single case
// to test.
framework::TexturePtr firstTexture(const std::string& name) {
    auto d = facade().depositary();
    auto t = d ? d->getTexturesByDisplayObject(name) : std::vector<framework::TexturePtr>{};
    return t.empty() ? nullptr : t.front();
}
framework::PicturePtr firstPicture(const std::string& name) {
    auto d = facade().depositary();
    auto p = d ? d->getBitmapDatas(name) : std::vector<framework::PicturePtr>{};
    return p.empty() ? nullptr : p.front();
}
// Draws `source` over `target` at (x, y) with its alpha.
void blend(runtime::Picture& target, const runtime::Picture& source, int x, int y) {
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i) {
            const std::uint32_t s = framework::getPixel32(source, i, j);
            const std::uint32_t a = s >> 24;
            // A fully transparent source pixel leaves the target as it was, and the read and write
            // of the target are saved.
            if (!a) continue;
            const std::uint32_t d = framework::getPixel32(target, x + i, y + j);
            auto mix = [&](int shift) {
                const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                // Weighted by the source's alpha: 200 over 100 at alpha 128 gives (200 * 128 + 100
                // * 127) / 255 = 150.
                return ((sc * a + dc * (255 - a)) / 255) << shift;
            };
            const std::uint32_t da = d >> 24;
            // An opaque target stays opaque: alpha 128 over 255 gives 128 + 127 = 255.
            const std::uint32_t outA = a + da * (255 - a) / 255;
            framework::setPixel32(target, x + i, y + j, (outA << 24) | mix(16) | mix(8) | mix(0));
        }
}
}  // namespace

// --- tile --------------------------------------------------------------------------------------

std::shared_ptr<HalcyardGameItemSprite> HalcyardGameItemSprite::create(std::shared_ptr<HalcyardGameStructure> game,
                                                                       bool landscape, bool update) {
    std::shared_ptr<HalcyardGameItemSprite> tile(new HalcyardGameItemSprite());
    tile->_strGame = std::move(game);
    tile->_bLandscape = landscape;
    tile->_bUpdate = update;
    return tile;
}

// Needs the tile to be held by a shared_ptr already, for the weak pointer given to the download.
// The plain face is set up first, so the tile can be clicked while the picture is on its way and
// keeps that face if none comes. A picture in the library is used at once; otherwise the game's
// address is loaded, and an unusable address or a failed load just ends the spinner.
void HalcyardGameItemSprite::ini() {
    auto face = firstTexture("AssetItem");
    auto shadow = firstTexture("AssetShadow");
    auto spinner = firstTexture("AssetPreloader");
    if (!face) {
        traceSystem("HalcyardGameItemSprite: the library has no AssetItem");
        return;
    }
    _btn = gyrfal::Button::create(face);
    _btn->setScaleWhenDown(0.95f);
    if (shadow) _shadow = gyrfal::Image::create(shadow);
    if (_bLandscape) {
        // Button and shadow take the same offset and scale so that they stay aligned; the shadow
        // may be null, hence the test.
        for (gyrfal::DisplayObject* o : {static_cast<gyrfal::DisplayObject*>(_btn.get()), static_cast<gyrfal::DisplayObject*>(_shadow.get())})
            if (o) {
                o->setPosition(4, 12);
                o->setScaleX(0.9f);
                o->setScaleY(0.9f);
            }
    }
    // The order of adding is the drawing order: shadow below, button over it, spinner on top.
    if (_shadow) addChild(_shadow);
    addChild(_btn);
    if (spinner) {
        _spinner = gyrfal::Image::create(spinner);
        _spinner->setPivotX(std::floor(_spinner->width() / 2));
        _spinner->setPivotY(std::floor(_spinner->height() / 2));
        _spinner->setPosition(std::floor(face->width() / 2), std::floor(face->height() / 2) + 5);
        addChild(_spinner);
        if (auto* g = gyrfal::Gyrfal::current()) {
            std::weak_ptr<gyrfal::Image> s = _spinner;
            g->stage()->addEventListener(gyrfal::events::EnterFrame, [s](runtime::Event&) {
                if (auto sp = s.lock()) sp->setRotation(sp->rotation() + static_cast<float>(STEP));
            }, this);
        }
    }
    auto game = _strGame;
    // The listener keeps the game itself, not the tile, so it doesn't depend on the tile's
    // lifetime. The click is tracked even when the game has no address to open.
    _btn->addEventListener(gyrfal::events::Triggered, [game](runtime::Event&) {
        facade().trackEvent("moregames_click_" + game->id());
        if (!game->url().empty()) facade().getUrl(game->url());
    }, this);

    auto d = facade().depositary();
    auto icon = d ? d->getBitmapDataByName("Asset_" + game->id()) : nullptr;
    traceSystem("HalcyardGameItemSprite: library picture", "Asset_" + game->id(), icon != nullptr);
    if (icon) {
        iniImage(*icon);
        return;
    }
    const std::string address = game->image();
    if (address.empty() || framework::isPlaceholderHost(address)) {
        traceSystem("handlerImageError", runtime::WebAddress::printable(address));
        stopSpinner();
        return;
    }
    // The random query makes the address differ from load to load, so a cache keyed by address
    // does not answer with an older picture.
    const std::string url = address + "?" + framework::plainNumber(facade().host().randomFraction());
    traceSystem("Load Image", runtime::WebAddress::printable(url));
    auto self = std::static_pointer_cast<HalcyardGameItemSprite>(shared_from_this());
    // A form can be closed while pictures are loading; the weak pointer lets the tile go, and the
    // late answer is then dropped.
    std::weak_ptr<HalcyardGameItemSprite> weak = self;
    facade().asyncLoadImage(url, [weak](framework::PicturePtr picture) {
        auto tile = weak.lock();
        if (!tile || tile->disposed()) return;
        if (!picture) {
            traceSystem("handlerImageError");
            tile->stopSpinner();
            return;
        }
        traceSystem("handlerImageComplete");
        // The delayed call works on its own copy of the pixels, whatever becomes of the loader's
        // picture meanwhile. The tile is checked again there, since it can be disposed during the
        // delay.
        auto copy = std::make_shared<runtime::Picture>(*picture);
        facade().delay([weak, copy] {
            if (auto t = weak.lock(); t && !t->disposed()) t->iniImage(*copy);
        }, 2);
    }, framework::DownloadRules::picture());
}

// Composes the face from the bottom up: the library clip, the icon on a white square at the clip's
// "img" place, then the marks. Only the finished picture becomes a texture, so the button never
// shows a half-built face.
void HalcyardGameItemSprite::iniImage(const runtime::Picture& picture) {
    traceSystem("ini image", picture.width, picture.height);
    auto icon = framework::makePicture(140, 140);
    // Opaque white lies under the icon, so transparent parts of the picture come out white, and an
    // empty picture gives a plain white square.
    for (int j = 0; j < 140; ++j)
        for (int i = 0; i < 140; ++i) framework::setPixel32(*icon, i, j, 0xFFFFFFFF);
    if (picture.width > 0 && picture.height > 0) {
        // Each axis on its own, as the tile's square asks.
        auto fitted = framework::makePicture(140, 140);
        // Nearest-pixel sampling: with a source 280 wide, column 70 reads 140. The last index, 139
        // * width / 140, is always below the width, so no read falls outside the source.
        for (int j = 0; j < 140; ++j)
            for (int i = 0; i < 140; ++i)
                framework::setPixel32(*fitted, i, j, framework::getPixel32(picture, i * picture.width / 140, j * picture.height / 140));
        blend(*icon, *fitted, 0, 0);
    }
    auto clip = firstPicture("AssetItemFoo");
    if (!clip || !_btn) return;
    // Blending writes into its target, so the face is drawn on a copy and the library's clip stays
    // clean for the next tile.
    auto face = std::make_shared<runtime::Picture>(*clip);
    // The offset stays 0, 0 when the clip has no "img" child; fractions of its position are cut
    // off.
    int hx = 0, hy = 0;
    if (auto d = facade().depositary())
        if (auto foo = d->getDisplayObjectByName("AssetItemFoo"))
            if (auto holder = foo->getChildByName("img")) hx = static_cast<int>(holder->x()), hy = static_cast<int>(holder->y());
    blend(*face, *icon, hx, hy);
    if (_bUpdate)
        if (auto mark = firstPicture("AssetUpdateGameButton")) blend(*face, *mark, 4, 108);
    // The marks come after the icon because later blends cover earlier ones; this one goes to the
    // top left corner of a game that is not active.
    if (!_strGame->active())
        if (auto mark = firstPicture("AssetNew")) blend(*face, *mark, 0, 0);
    _face = framework::makeTexture(*face, 1);
    if (_face) {
        // Both states share one texture, so a press shows only through the button's 0.95 scale.
        _btn->setUpState(_face);
        _btn->setDownState(_face);
    }
    stopSpinner();
}

// Can be called repeatedly: a second call finds no listener and no spinner. Resetting the pointer
// is also what makes spinning() report false.
void HalcyardGameItemSprite::stopSpinner() {
    if (auto* g = gyrfal::Gyrfal::current()) g->stage()->removeEventListenersOf(this);
    if (_spinner) _spinner->removeFromParent();
    _spinner.reset();
}

void HalcyardGameItemSprite::dispose() {
    traceSystem("delete item");
    stopSpinner();
    _alive.reset();
    if (_btn) {
        _btn->removeEventListenersOf(this);
        _btn->dispose();
    }
    // The composed texture is released after the button that displays it, not before.
    if (_face) _face->dispose();
    gyrfal::Sprite::dispose();
}

// --- form --------------------------------------------------------------------------------------

std::shared_ptr<HalcyardMoreGamesSprite> HalcyardMoreGamesSprite::create(bool landscape) {
    std::shared_ptr<HalcyardMoreGamesSprite> form(new HalcyardMoreGamesSprite());
    form->_bLandscape = landscape;
    form->build();
    return form;
}

// The background is placed before the grid because the grid takes its origin from the background's
// position.
void HalcyardMoreGamesSprite::build() {
    facade().trackEvent("moregames_show");
    _quad = gyrfal::Quad::create(1024, 768, 0x8AC84D);
    addChild(_quad);
    if (auto bg = firstTexture(_bLandscape ? "AssetBg1" : "AssetBg2")) {
        _bg = gyrfal::Image::create(bg);
        // Centred on the 1024 x 768 quad: a picture 900 wide starts at x = 62.
        _bg->setPosition((1024 - _bg->width()) / 2, (768 - _bg->height()) / 2);
        addChild(_bg);
    } else {
        traceSystem("HalcyardMoreGamesSprite: the library has no background picture");
    }
    auto d = facade().depositary();
    auto skins = d ? d->getTexturesByDisplayObject("AssetCloseButton") : std::vector<framework::TexturePtr>{};
    if (!skins.empty()) {
        // The second texture, if the library has one, is passed along as the pressed look.
        _btnClose = gyrfal::Button::create(skins.front(), "", skins.size() > 1 ? skins[1] : nullptr);
        _btnClose->setPosition(static_cast<float>(facade().right() - _btnClose->width() - 10),
                               static_cast<float>(facade().top() + 10));
        _btnClose->addEventListener(gyrfal::events::Triggered, [this](runtime::Event&) { close(); }, this);
        addChild(_btnClose);
    } else {
        traceSystem("HalcyardMoreGamesSprite: the library has no AssetCloseButton");
    }
    auto& module = HalcyardMoreGamesModule::instance();
    if (module.initialized()) {
        buildGrid();
    } else {
        _bWaiting = true;
        module.addEventListener(Events::MODULE_MOREGAMES_INITIALIZED, [this](runtime::Event&) { buildGrid(); }, this);
    }
}

// Reached directly or through the module's event. The test for existing tiles keeps a repeated
// call from laying a second grid over the first.
void HalcyardMoreGamesSprite::buildGrid() {
    auto& module = HalcyardMoreGamesModule::instance();
    if (_bWaiting) module.removeEventListenersOf(this);
    _bWaiting = false;
    if (!_arrButtons.empty()) return;
    auto games = module.games();
    const bool update = module.isUpdateNotification();
    const std::string own = facade().app_name().value_or("");
    // The running game is taken out of the list and returns, at the front, only when an update is
    // announced: A, own, B becomes own, A, B, or else A, B. The list is a local copy, so the
    // module's order is not touched.
    auto it = std::find_if(games.begin(), games.end(), [&](const auto& g) { return g->id() == own; });
    if (it != games.end()) {
        auto mine = *it;
        games.erase(it);
        if (update) games.insert(games.begin(), mine);
    }
    const Layout& l = _bLandscape ? LANDSCAPE : PORTRAIT;
    // Games beyond the layout's limit are left out: of 30, landscape shows 24.
    const std::size_t n = std::min<std::size_t>(games.size(), static_cast<std::size_t>(l.most));
    const float bx = _bg ? _bg->x() : 0, by = _bg ? _bg->y() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto tile = HalcyardGameItemSprite::create(games[i], _bLandscape, games[i]->id() == own);
        // Filled row by row. In landscape, tile 7 is column 1 of row 1, at bx + 48 + 156 = bx +
        // 204 and 3 + by + 65 + 176 = by + 244.
        tile->setPosition(bx + l.x + static_cast<float>(i % l.columns) * l.dx,
                          3 + by + l.y + static_cast<float>(i / l.columns) * l.dy);
        addChild(tile);
        tile->ini();
        _arrButtons.push_back(tile);
    }
}

// Only announces the wish to close; removing and disposing the form is left to whoever listens for
// CLOSE.
void HalcyardMoreGamesSprite::close() {
    HalcyardMoreGamesModule::instance().clearNewGamesNotifications();
    dispatchEventWith(CLOSE);
}

void HalcyardMoreGamesSprite::dispose() {
    // The form is registered with the module only while it waits, and the module is asked for only
    // if it exists.
    if (_bWaiting && framework::ModuleInstance<HalcyardMoreGamesModule>::exists())
        HalcyardMoreGamesModule::instance().removeEventListenersOf(this);
    _bWaiting = false;
    if (_btnClose) _btnClose->removeEventListenersOf(this);
    for (auto& t : _arrButtons) {
        t->removeFromParent();
        t->dispose();
    }
    _arrButtons.clear();
    gyrfal::Sprite::dispose();
}

// --- badge -------------------------------------------------------------------------------------

std::shared_ptr<HalcyardMoreGamesNatificatorImage> HalcyardMoreGamesNatificatorImage::create(
    std::shared_ptr<gyrfal::DisplayObject> target, double dx, double dy) {
    // A one-pixel picture gives the image a texture to be built with until the first count is
    // drawn.
    auto empty = framework::makePicture(1, 1);
    std::shared_ptr<HalcyardMoreGamesNatificatorImage> badge(
        new HalcyardMoreGamesNatificatorImage(framework::makeTexture(*empty, 1)));
    badge->_btnMoreGames = target;
    badge->_mDx = dx;
    badge->_mDy = dy;
    badge->setTouchable(false);
    auto& module = HalcyardMoreGamesModule::instance();
    // A shared pointer here would let the module's listener keep the badge alive. The raw one
    // obliges dispose() to unsubscribe before the badge goes away.
    HalcyardMoreGamesNatificatorImage* raw = badge.get();
    for (const char* e : {Events::NOTIFICATION, Events::MODULE_MOREGAMES_INITIALIZED})
        module.addEventListener(e, [raw](runtime::Event&) { raw->updateNotification(); }, raw);
    if (module.initialized()) badge->updateNotification();
    else badge->setVisible(false);
    return badge;
}

// Writes the count into the library clip's text field and then renders the clip to a new texture,
// so the text must be set first.
void HalcyardMoreGamesNatificatorImage::updateNotification() {
    const unsigned n = HalcyardMoreGamesModule::instance().amount_notifications();
    traceSystem("N ", n);
    auto d = facade().depositary();
    auto clip = d ? d->getDisplayObjectByName("AssetNotification") : nullptr;
    if (clip) {
        if (auto txt = clip->getChildByName("txt")) txt->setText(std::to_string(n));
        if (auto t = d->getTextureByDisplayObject(clip)) {
            // Each update makes a new texture, so the replaced one is released here, the initial
            // one-pixel texture included.
            if (auto old = texture()) old->dispose();
            setTexture(t);
            // The size must follow the new texture before the pivot is taken from it, or the badge
            // would be centred by the old size.
            readjustSize();
            setPivotX(width() / 2);
            setPivotY(height() / 2);
        }
    }
    // The offsets are fractions of the target's size: with x = 100, width 80 and the default 1 and
    // 0, the badge centres on x = 180 at the target's top edge. If the target is gone, the
    // position stays.
    if (auto target = _btnMoreGames.lock())
        setPosition(static_cast<float>(target->x() + target->width() * _mDx), static_cast<float>(target->y() + target->height() * _mDy));
    setVisible(n > 0);
}

void HalcyardMoreGamesNatificatorImage::dispose() {
    if (framework::ModuleInstance<HalcyardMoreGamesModule>::exists())
        HalcyardMoreGamesModule::instance().removeEventListenersOf(this);
    gyrfal::Image::dispose();
}
