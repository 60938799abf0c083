// Particle systems made from one stored configuration and one shared texture.
#include "framework/depositary/HalcyardGameFrameworkAbstractParticleDepositary.h"

#include <sstream>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"

HalcyardGameFrameworkAbstractParticleDepositary::HalcyardGameFrameworkAbstractParticleDepositary(
    std::string name, std::string configXml, PictureFactory picture, nlohmann::json config)
    : _stName(std::move(name)), _picture(std::move(picture)), _config(std::move(config)) {
    if (!_configOrg.load_string(configXml.c_str()))
        traceSystem(_stName, "Error: the particle configuration does not parse");
    makeTexture();
}

void HalcyardGameFrameworkAbstractParticleDepositary::makeTexture() {
    auto picture = _picture ? _picture() : nullptr;
    _pngTxt = picture ? framework::makeTexture(*picture, 1) : nullptr;
    if (picture) picture->dispose();
}

std::string HalcyardGameFrameworkAbstractParticleDepositary::configWith(const nlohmann::json& overrides) const {
    pugi::xml_document copy;
    copy.reset(_configOrg);
    const nlohmann::json& record = overrides.is_null() ? _config : overrides;
    if (record.is_object()) {
        auto root = copy.document_element();
        for (auto& [key, value] : record.items()) {
            auto element = root.child(key.c_str());
            auto attr = element.first_attribute();
            if (!attr) continue;  // a key naming no element changes nothing
            if (value.is_number()) attr.set_value(framework::plainNumber(value.get<double>()).c_str());
            else if (value.is_string()) attr.set_value(value.get<std::string>().c_str());
            else if (value.is_boolean()) attr.set_value(value.get<bool>() ? "1" : "0");
        }
    }
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw);
    return out.str();
}

framework::ParticleSystemPtr HalcyardGameFrameworkAbstractParticleDepositary::getParticle(
    const nlohmann::json& overrides, bool autocomplete) {
    auto gyrfal = HalcyardGameFrameworkAddons::instance().gyrfal();
    if (!gyrfal) return nullptr;
    if (!_pngTxt) makeTexture();
    auto system = gyrfal->createParticleSystem(configWith(overrides), _pngTxt);
    if (!system) return nullptr;
    if (autocomplete) {
        std::weak_ptr<framework::FrameworkParticleSystem> weak = system;
        system->complete.add([weak] {
            auto s = weak.lock();
            if (!s) return;
            s->complete.removeAll();
            s->removeFromJuggler();
            s->clear();
            s->removeFromParent();
            s->dispose();
        });
    }
    return system;
}
