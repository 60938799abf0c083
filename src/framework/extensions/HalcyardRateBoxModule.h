// The rating prompt through the rating service; without it a request takes the "not now" path
// and answers "ratebox_rated" at once.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ModuleSupport.h"
#include "runtime/EventDispatcher.h"

namespace framework {
class RateBoxBackend;
enum class RateBoxNotice;
}  // namespace framework

class HalcyardRateBoxModule : public runtime::EventDispatcher,
                              public framework::ModuleInstance<HalcyardRateBoxModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardRateBoxModule>;
    static std::unique_ptr<HalcyardRateBoxModule> create();

public:
    explicit HalcyardRateBoxModule(const PrivateClass&);
    ~HalcyardRateBoxModule() override;

    // Sets the service up with the prompt's texts and counts a launch; once, at readiness.
    void ini();
    // Asks for the prompt; the service shows it only when its conditions are met and this
    // version was not rated.
    void rate();

private:
    bool available() const;
    void onNotice(framework::RateBoxNotice notice);

    std::shared_ptr<framework::RateBoxBackend> _extension;
    bool _bListening = false;
    framework::AnswerGate _answers;
};
