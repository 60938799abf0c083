// Particle systems made from one stored configuration and one shared texture.
#include "framework/depositary/HalcyardGameFrameworkAbstractParticleDepositary.h"

#include <optional>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "gyrfal/Gyrfal.h"

HalcyardGameFrameworkAbstractParticleDepositary::HalcyardGameFrameworkAbstractParticleDepositary(
    std::string name, std::string configXml, PictureFactory picture, nlohmann::json config)
    : _stName(std::move(name)), _picture(std::move(picture)), _config(std::move(config)) {
    std::string error;
    _configOrg = gyrfal::ParticleConfig::parse(configXml, error);
    if (!_configOrg) traceSystem(_stName, "Error: the particle configuration does not parse", error);
    makeTexture();
}

void HalcyardGameFrameworkAbstractParticleDepositary::makeTexture() {
    auto picture = _picture ? _picture() : nullptr;
    _pngTxt = picture ? framework::makeTexture(*picture, 1) : nullptr;
    if (picture) framework::release(*picture);
}

std::shared_ptr<gyrfal::ParticleSystem> HalcyardGameFrameworkAbstractParticleDepositary::getParticle(
    const nlohmann::json& overrides, bool autocomplete) {
    if (!_configOrg) return nullptr;
    gyrfal::ParticleConfig copy = *_configOrg;
    const nlohmann::json& record = overrides.is_null() ? _config : overrides;
    if (record.is_object())
        for (auto& [key, value] : record.items()) {
            // The configuration's attributes are numbers; a value is taken as the attribute's text.
            std::optional<double> number;
            if (value.is_number()) number = value.get<double>();
            else if (value.is_boolean()) number = value.get<bool>() ? 1 : 0;
            else if (value.is_string()) number = gyrfal::ParticleConfig::attributeNumber(value.get<std::string>().c_str());
            if (!number || !copy.setByElement(key, *number))
                traceSystem(_stName, "Warning: no particle setting", key);
        }
    if (!_pngTxt || _pngTxt->disposed()) makeTexture();
    // The system may outlive the facade and the platform. It holds the platform weakly: keeping
    // it would keep it past the application it reads from. Without it the particles take their
    // configured values unvaried (the middle of every range).
    std::weak_ptr<framework::FrameworkHost> host = HalcyardGameFrameworkAddons::instance().hostPtr();
    auto system = gyrfal::ParticleSystem::create(std::move(copy), _pngTxt, [host] {
        auto h = host.lock();
        return h ? h->randomFraction() : 0.5;
    });
    if (!system) return nullptr;
    if (autocomplete) {
        std::weak_ptr<gyrfal::ParticleSystem> weak = system;
        system->addEventListener(gyrfal::events::Complete, [weak](runtime::Event&) {
            auto s = weak.lock();
            if (!s) return;
            s->removeEventListeners(gyrfal::events::Complete);
            if (auto* g = gyrfal::Gyrfal::current()) g->juggler()->remove(s.get());
            s->clear();
            s->removeFromParent();
            s->dispose();
        });
    }
    return system;
}
