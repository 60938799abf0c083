// One game-wide parameter of the params file (maxima, score base and factor).
#pragma once

#include <string>

class ParamsVO {
public:
    static inline const std::string ID_ATTACK = "attack";
    static inline const std::string ID_LIFE = "life";
    static inline const std::string ID_DEFENCE = "defence";
    static inline const std::string ID_SCORE = "score";
    static inline const std::string ID_KOEF = "koef";

    std::string id;
    double value = 0;
};
