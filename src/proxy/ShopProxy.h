// The spell-upgrade alert test of the level map: some spell below level 3 is affordable.
#pragma once

class ShopProxy {
    struct Token {};

public:
    explicit ShopProxy(Token) {}
    static ShopProxy& instance();

    bool isShopAvailable() const;
};
