// The start-up chain from the main class to the main menu.
#include "Vardemont.h"

#include "Game.h"
#include "LayoutHarvest.h"
#include "LayoutTable.h"
#include "Preloader.h"
#include "achievcore/ach.h"
#include "dep/GameAtlasDepositary.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/NativeLibrary.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/ParticleConfig.h"
#include "language/InitLanguage.h"
#include "media/GameMediaDepositary.h"
#include "particles/ParticleMagic.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/PageBridge.h"
#include "runtime/Picture.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeStage.h"
#include "save/Cookie.h"
#include "screens/ScreensManager.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/EditionSettings.h"
#include "settings/Assets.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "singletons/SOUND_MANAGER.h"
#include "util/GameState.h"
#include "vo/ElementVO.h"

std::optional<std::string> Vardemont::fatal;
bool Vardemont::started = false;

namespace {
const GameState::Member joins{"Vardemont", [] {
                                  Vardemont::fatal.reset();
                                  Vardemont::started = false;
                              }};

using Events = HalcyardGameFrameworkAddonsEvents;

// The layout's pictures that no atlas has, joined with ", " (empty when all are there). A screen
// would otherwise come up without its buttons.
std::string missingPictures() {
    std::string missing;
    int count = 0;
    for (const auto& [key, vo] : GV::dicScreens) {
        if (!vo || !vo->idTexture() || !GV::depositary || !GV::depositary->getTextures(*vo->idTexture()).empty()) continue;
        if (++count <= 8) missing += (missing.empty() ? "" : ", ") + *vo->idTexture();
    }
    if (count > 8) missing += " and " + std::to_string(count - 8) + " more";
    return missing;
}

// A picture class of the framework's library, as a copy of our own; none (logged) when the
// library lacks it.
framework::PicturePtr libraryPicture(HalcyardGameFrameworkAddons& facade, const std::string& className) {
    auto* library = facade.library();
    auto picture = library ? library->createBitmap(className) : nullptr;
    if (!picture) runtime::debugLog("Vardemont: the library has no picture " + className + "; the preroll goes without it");
    return picture;
}
}  // namespace

std::shared_ptr<Vardemont> Vardemont::create(std::shared_ptr<gyrfal::Gyrfal> gyrfal) {
    std::shared_ptr<Vardemont> v(new Vardemont(std::move(gyrfal)));
    std::weak_ptr<Vardemont> weak = v;
    v->addEventListener("addedToStage", [weak](runtime::Event&) {
        if (auto s = weak.lock()) s->onAddedToStage();
    });
    return v;
}

void Vardemont::onAddedToStage() {
    if (_bSetUp) return;
    _bSetUp = true;
    loaderDef();
}

void Vardemont::loaderDef() {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    // The native stage we stand on, before the facade sets it again in ini.
    facade.host().setNativeStageNoScale();
    facade.trace_module().enableCategory("system");
    // Listeners hold the main class weakly: it lives on the native stage for the whole run.
    std::weak_ptr<Vardemont> self = std::static_pointer_cast<Vardemont>(shared_from_this());
    auto call = [self](void (Vardemont::*fn)()) {
        return [self, fn](runtime::Event&) {
            if (auto s = self.lock()) (s.get()->*fn)();
        };
    };
    facade.addEventListener(Events::GYRFAL_ACTIVE, call(&Vardemont::pauseOff), this);
    facade.addEventListener(Events::GYRFAL_DIACTIVATE, call(&Vardemont::pauseOn), this);
    facade.addEventListener(Events::GYRFAL_CONTEXT3D_ERROR, call(&Vardemont::showErrorScreen), this);
    facade.addEventListener(Events::GYRFAL_CONTEXT3D_CREATE, call(&Vardemont::iniDepositary), this);
    facade.addEventListener(Events::READY, [](runtime::Event&) {}, this);

    auto descriptor = runtime::embeddedFile("app/Vardemont-app.xml");
    // Browsers and desktop systems get the embedded pictures; devices read the files.
    bool web = facade.os() == HalcyardGameFrameworkAddons::WEB;
    HalcyardGameFrameworkAddons::Picture preroll, border;
    if (web) {
        if (auto p = libraryPicture(facade, "Preroll")) preroll = p;
        if (auto p = libraryPicture(facade, "PrerollBorder")) border = p;
    } else {
        preroll = std::string("preroll/preroll.png");
        border = std::string("preroll/preroll2.png");
    }
    facade.ini(EditionSettings::instance().iosAppId(), preroll, border,
               descriptor ? std::string(*descriptor) : std::string());
    // Queued before the preroll's pictures are placed, so that the preroll's bar shows and
    // fills as the atlases come in; the manager makes the set at the first GPU frame.
    queueAtlasSet();

    // The display framework with its root: Game at index 0, the screens above it.
    _gyrfal->stage()->addChildAt(Game::create(), 0);
    if (auto* app = runtime::Application::current())
        facade.setGyrfal(std::make_shared<GyrfalFrameworkHost>(_gyrfal, *app));
}

void Vardemont::pauseOn() {
    runtime::debugLog("PAUSE ON");
    // One deactivation keeps the volumes; a second before any activation keeps what it had.
    if (_bPaused) return;
    _bPaused = true;
    auto& sound = SOUND_MANAGER::instance();
    _keptSound = sound.currentVolumeSound();
    _keptMusic = sound.currentVolumeMusic();
    sound.setCurrentVolumeSound(0);
    sound.setCurrentVolumeMusic(0);
}

void Vardemont::pauseOff() {
    _bPaused = false;
    auto& sound = SOUND_MANAGER::instance();
    if (_keptSound) sound.setCurrentVolumeSound(*_keptSound);
    if (_keptMusic) sound.setCurrentVolumeMusic(*_keptMusic);
    runtime::debugLog("PAUSE OFF");
}

void Vardemont::iniDepositary() {
    // Later contexts: the display framework restores its own textures; nothing starts again.
    if (_bDepositaries) return;
    _bDepositaries = true;
    HalcyardGameFrameworkDepositaryManager::instance().add<ParticleMagic>(ParticleMagic::NAME);
    GV::media = std::make_shared<GameMediaDepositary>();
}

void Vardemont::queueAtlasSet() {
    std::weak_ptr<Vardemont> self = std::static_pointer_cast<Vardemont>(shared_from_this());
    HalcyardGameFrameworkDepositaryManager::instance().add(GameAtlasDepositary::NAME, [self] {
        auto atlases = std::make_shared<GameAtlasDepositary>();
        GV::depositary = atlases;
        if (auto s = self.lock()) s->watchAtlasSet();
        return HalcyardGameFrameworkDepositaryManager::Made(
            std::shared_ptr<HalcyardGameFrameworkAbstractAtlasDepositary>(atlases));
    });
}

void Vardemont::watchAtlasSet() {
    runtime::debugLog(std::string("Vardemont.iniDepositary() GV.depositary.completed ") +
                      (GV::depositary->completed() ? "true" : "false"));
    if (GV::depositary->completed()) {
        initGame();
        return;
    }
    std::weak_ptr<Vardemont> self = std::static_pointer_cast<Vardemont>(shared_from_this());
    GV::depositary->addEventListener(GameAtlasDepositary::COMPLETE, [self](runtime::Event&) {
        if (auto s = self.lock()) s->initGame();
    }, this);
    GV::depositary->addEventListener(GameAtlasDepositary::FAILED, [self](runtime::Event& e) {
        auto* why = std::any_cast<std::string>(&e.data());
        if (auto s = self.lock()) s->stop("the game's files cannot be loaded" + (why ? ": " + *why : std::string()));
    }, this);
}

void Vardemont::initGame() {
    if (started) return;
    runtime::debugLog("!!!!");
    HalcyardGameFrameworkAddons::instance().clearPreroll();
    GV::saveCookie = std::make_shared<Cookie>(GAME_NAME);
    ach::followStore(*GV::saveCookie);
    InitLanguage::ini();
    GV::instance().init(_gyrfal->stage());
    GV::elementsCreator = std::make_shared<ElementsCreator>();
    SOUND_MANAGER::instance().init();
    GV::gamesettings = std::make_shared<GameSettings>();
    startGame();
}

void Vardemont::startGame() {
    auto parsed = GV::gamesettings->parseXML();
    if (!parsed) {
        stop("the rules file " + parsed.file + " cannot be read: " + parsed.message);
        return;
    }
    // The particle depositary and the battle's bursts only log a configuration they cannot
    // read; the game needs them all.
    std::vector<std::string> configs{ParticleMagic::CONFIG};
    for (const auto& pair : Assets::particlePairs()) configs.push_back("particles/" + pair + ".pex");
    for (const auto& file : configs) {
        std::string error;
        auto particles = runtime::embeddedFile(file);
        if (!particles || !gyrfal::ParticleConfig::parse(*particles, error)) {
            stop("the particle configuration " + file + " cannot be read: " + (particles ? error : "it is not built in"));
            return;
        }
    }
    GV::deserialization(LayoutTable::screenParams());
    if (auto missing = missingPictures(); !missing.empty()) {
        stop("the game's atlases lack " + std::to_string(missing.size()) + " of the pictures its layout needs: " +
             missing);
        return;
    }
    GV::screenManager = std::make_shared<ScreensManager>();
    GV::screenManager->setScreen(GV::screenManager->getScreenMainMenu());
    started = true;
    runtime::debugLog("start UI");
}

void Vardemont::stop(const std::string& reason) {
    runtime::debugLog("Vardemont: the game cannot start: " + reason);
    // Several of the game's files may fail together: the first reason is the one told.
    if (fatal) return;
    fatal = reason;
    // In a page the player sees the error screen; the desktop program ends with the reason.
    if (!HalcyardGameFrameworkAddons::instance().isAir()) showErrorScreen();
}

void Vardemont::showErrorScreen() {
    runtime::debugLog("EMBED WITH ERRORS (check direct mode in HTML)");
    if (HalcyardGameFrameworkAddons::instance().isAir()) {
        if (!fatal) fatal = "no GPU context";
        return;
    }
    auto* app = runtime::Application::current();
    auto* stage = dynamic_cast<runtime::NativeStage*>(parent());
    if (!app || !stage) return;
    stage->setScaleMode(runtime::NativeStage::ScaleMode::ExactFit);
    auto clip = app->classes().create<runtime::NativeObject>("AssetError");
    if (!clip) return;
    stage->addChild(clip);
    if (auto* sprite = dynamic_cast<runtime::NativeSprite*>(clip.get()))
        for (int i = 0; i < sprite->numChildren(); ++i) {
            auto child = sprite->getChildAt(i);
            if (child->name != "btn") continue;
            child->addEventListener(runtime::nativeEvents::Click, [](runtime::Event&) {
                if (Preloader::_PellucorApi) Preloader::_PellucorApi->navigateTo("TO_GAME");
            });
        }
}

runtime::Value Vardemont::parsingScreens(const std::string& className) {
    auto* library = HalcyardGameFrameworkAddons::instance().library();
    auto clip = library ? library->createDisplayObject(className) : nullptr;
    if (!clip) {
        runtime::debugLog("Vardemont.parsingScreens() no clip of the class " + className);
        return runtime::Map{};
    }
    for (const auto& child : clip->children()) {
        if (!child || child->kind() != framework::NativeDisplayObject::Kind::Clip || child->totalFrames() < 1) continue;
        runtime::debugLog("Vardemont.parsingScreens() idScreen " + child->name());
        for (int frame = 1; frame <= child->totalFrames(); ++frame)
            LayoutHarvest::parseFrames(child, frame, child->name());
    }
    runtime::Value obj = LayoutHarvest::serialization();
    std::string objCrypt = runtime::toPageJson(obj);
    LayoutHarvest::uncryptJSON(objCrypt);
    runtime::debugLog("Vardemont.parsingScreens() objCrypt " + objCrypt);
    return obj;
}
