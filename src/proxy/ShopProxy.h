// The spell-upgrade alert test of the level map: some spell below level 3 is affordable.
#pragma once

#include "util/GameState.h"

class ShopProxy : public GameSingleton<ShopProxy> {
public:
    explicit ShopProxy(Token) {}

    bool isShopAvailable() const;
};
