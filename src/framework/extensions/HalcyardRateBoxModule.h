// The rating prompt through the rating native extension; without it a request answers
// "ratebox_rated" at once.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

class HalcyardRateBoxModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardRateBoxModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardRateBoxModule>;
    static std::unique_ptr<HalcyardRateBoxModule> create();

public:
    explicit HalcyardRateBoxModule(const PrivateClass&);

    void ini();
    void rate();

private:
    bool available() const { return false; }
    bool _bClasses = false;
};
