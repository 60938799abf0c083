// One particle configuration and one particle texture, from which any number of particle
// systems of the display framework are made, each with optional overrides and optionally
// disposing itself when it completes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/host/PictureOps.h"
#include "gyrfal/ParticleConfig.h"
#include "gyrfal/ParticleSystem.h"

class HalcyardGameFrameworkAbstractParticleDepositary {
public:
    using PictureFactory = std::function<framework::PicturePtr()>;

    HalcyardGameFrameworkAbstractParticleDepositary(std::string name, std::string configXml, PictureFactory picture,
                                                    nlohmann::json config = nullptr);
    virtual ~HalcyardGameFrameworkAbstractParticleDepositary() = default;

    const std::string& name() const { return _stName; }
    // A new, unstarted system off the stage and the clock; none without a configuration or a
    // texture. Each override (element name to number) sets the first attribute of that element
    // in the system's own copy of the configuration.
    std::shared_ptr<gyrfal::ParticleSystem> getParticle(const nlohmann::json& overrides = nullptr,
                                                        bool autocomplete = false);
    const std::optional<gyrfal::ParticleConfig>& configuration() const { return _configOrg; }

private:
    void makeTexture();

    std::string _stName;
    PictureFactory _picture;
    nlohmann::json _config;
    std::optional<gyrfal::ParticleConfig> _configOrg;
    std::shared_ptr<gyrfal::Texture> _pngTxt;
};
