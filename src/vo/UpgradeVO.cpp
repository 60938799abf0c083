// Parameter lookups of an upgrade level.
#include "vo/UpgradeVO.h"

// Files parameters under their name, the last one added winning. A missing name stays distinct
// from an empty value in getValueByName, but looks like a zero bonus in getBonusByName.
void UpgradeVO::addParam(std::shared_ptr<PlayerParamVO> p) {
    if (!p) return;
    std::string key = p->name;
    params[key] = std::move(p);
}

std::optional<std::string> UpgradeVO::getValueByName(const std::string& n) const {
    auto it = params.find(n);
    if (it == params.end()) return std::nullopt;
    return it->second->value;
}

int UpgradeVO::getBonusByName(const std::string& n) const {
    auto it = params.find(n);
    return it == params.end() ? 0 : it->second->bonus;
}
