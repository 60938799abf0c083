// The between-battles advertisement of the installed program, driven by promotion settings
// downloaded from the asset host; never ready in a browser.
#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardInterstitialModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardInterstitialModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardInterstitialModule>;
    static std::unique_ptr<HalcyardInterstitialModule> create();

public:
    explicit HalcyardInterstitialModule(const PrivateClass&);

    void ini();
    bool isReady() const { return _bReady; }
    void show(bool hard = false);
    // The promotion settings as loaded, none before (or without) them.
    const std::shared_ptr<pugi::xml_document>& settings() const { return _xmlIntersial; }

private:
    bool _bReady = false;
    bool _bShowed = false;
    double _bCurrent = 0;
    std::shared_ptr<pugi::xml_document> _xmlIntersial;
};
