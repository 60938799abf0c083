// An upgrade level with its parameters by name; nothing creates one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "vo/PlayerParamVO.h"

class UpgradeVO {
public:
    int level = 0;
    std::map<std::string, std::shared_ptr<PlayerParamVO>> params;

    void addParam(std::shared_ptr<PlayerParamVO> param);
    // The entry's value; none when missing.
    std::optional<std::string> getValueByName(const std::string& name) const;
    // The entry's bonus; 0 when missing.
    int getBonusByName(const std::string& name) const;
};
