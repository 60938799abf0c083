// One embedded particle configuration with its texture, as the block particle bursts use them.
#pragma once

#include <memory>
#include <string>

namespace gyrfal {
class Texture;
}

class ParticleConfig {
public:
    const std::string& config() const { return _config; }
    void setConfig(std::string xml) { _config = std::move(xml); }
    const std::shared_ptr<gyrfal::Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<gyrfal::Texture> t) { _texture = std::move(t); }

private:
    std::string _config;
    std::shared_ptr<gyrfal::Texture> _texture;
};
