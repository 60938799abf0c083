// The share sheets of the social service; no build of ours has the service.
#include "framework/extensions/HalcyardSocialModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using framework::ShareService;

// Shares a text, link and picture through one sheet per service, and empties all the kept sheets
// as soon as one of them reports a status. ini must have found the backend first; the public sends
// then end in the one private send, which replaces the service's sheet, hooks its listener, fills
// it and opens it. Filling, opening and clearing pass through the answer gate, so a status raised
// during one of them is handled in a later frame.
struct HalcyardSocialModule::PrivateClass {};

std::unique_ptr<HalcyardSocialModule> HalcyardSocialModule::create() {
    return std::make_unique<HalcyardSocialModule>(PrivateClass{});
}

HalcyardSocialModule::HalcyardSocialModule(const PrivateClass&) {}

// The listeners capture this module and the sheets are shared, so a sheet that outlives the module
// must not keep its listener.
HalcyardSocialModule::~HalcyardSocialModule() {
    for (auto& [service, sheet] : _sheets) sheet->setListener(nullptr);
}

void HalcyardSocialModule::ini() {
    std::string error;
    _extension = framework::makeExtension<framework::SocialBackend>(framework::SocialBackend::classNames(), error);
    if (!_extension) {
        traceSystem("HalcyardSocialModule::Error INI HalcyardSocialModule System. Exctension should be in PACKAGE", error);
        return;
    }
    (void)_extension->isSupported();
}

// False before ini and after a failed one; send relies on this before it uses the backend.
bool HalcyardSocialModule::isSupported() const { return _extension && _extension->isSupported(); }

bool HalcyardSocialModule::sendFacebookMessage(const Text& message, const Text& url, const framework::PicturePtr& image) {
    return send(ShareService::Facebook, message, url, image);
}

bool HalcyardSocialModule::sendTwitterMessage(const Text& message, const Text& url, const framework::PicturePtr& image) {
    return send(ShareService::Twitter, message, url, image);
}

bool HalcyardSocialModule::sendWieboMessage(const Text& message, const Text& url, const framework::PicturePtr& image) {
    return send(ShareService::SinaWeibo, message, url, image);
}

void HalcyardSocialModule::clearSheets() {
    for (auto& entry : _sheets) {
        auto& sheet = entry.second;
        _answers.call([&sheet] { sheet->clearContent(); });
    }
}

bool HalcyardSocialModule::send(ShareService service, const Text& message, const Text& url,
                                const framework::PicturePtr& image) {
    if (!isSupported()) return false;
    // The replaced sheet loses its listener first: a late status from it would otherwise empty the
    // new sheet as well.
    if (auto old = _sheets.find(service); old != _sheets.end()) old->second->setListener(nullptr);
    auto sheet = _extension->createSheet(service);
    if (!sheet) {
        _sheets.erase(service);
        return false;
    }
    _sheets[service] = sheet;
    // Any status of any sheet, whatever it says, empties every sheet.
    sheet->setListener([this](const std::string&) { _answers.deliver([this] { clearSheets(); }); });
    if (service == ShareService::Facebook) HalcyardGameFrameworkAddons::instance().trackEvent("social_facebook");
    // Tells only whether the message was taken: a send with just a url opens the sheet and still
    // returns false.
    bool took = false;
    _answers.call([&] {
        sheet->clearContent();
        if (url) sheet->addUrl(*url);
        if (image) {
            sheet->addImage(image);
        } else if (auto icon = HalcyardGameFrameworkAddons::instance().iconBitmapData()) {
            (void)sheet->addImage(icon);  // a refusal of the icon is no failure of the share
        }
        if (message) took = sheet->setMessage(*message);
        sheet->open();
    });
    return took;
}
