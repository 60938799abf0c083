// One particle configuration and one particle texture, from which any number of particle
// systems are made, each with optional overrides and optionally disposing itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "framework/host/BitmapData.h"
#include "framework/host/GyrfalHost.h"

class HalcyardGameFrameworkAbstractParticleDepositary {
public:
    using PictureFactory = std::function<framework::BitmapDataPtr()>;

    HalcyardGameFrameworkAbstractParticleDepositary(std::string name, std::string configXml, PictureFactory picture,
                                                    nlohmann::json config = nullptr);
    virtual ~HalcyardGameFrameworkAbstractParticleDepositary() = default;

    const std::string& name() const { return _stName; }
    // A new, unstarted system; none when the display framework cannot make one.
    framework::ParticleSystemPtr getParticle(const nlohmann::json& overrides = nullptr, bool autocomplete = false);
    // The configuration with the overrides applied: each key sets the first attribute of the
    // root's child element of that name.
    std::string configWith(const nlohmann::json& overrides) const;

private:
    void makeTexture();

    std::string _stName;
    PictureFactory _picture;
    nlohmann::json _config;
    pugi::xml_document _configOrg;
    framework::TexturePtr _pngTxt;
};
