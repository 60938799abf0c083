// The rating service of the desktop and browser builds, which have no store prompt of their
// own: the prompt is the in-game dialog, "rate now" opens the edition's rating page, and what
// the player chose (the version rated, never again, the launches counted) is kept in the
// framework's store under "ratebox".
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/extensions/ExtensionBackends.h"

class HalcyardRateBoxSprite;

class InGameRateBox : public framework::RateBoxBackend {
public:
    static constexpr const char* STORE_KEY = "ratebox";

    explicit InGameRateBox(std::string ratingPage);
    ~InGameRateBox() override;

    bool isSupported() const override { return !_page.empty(); }
    void setUp(const std::string& appId, const Texts& texts, const std::array<double, 4>& conditions) override;
    void setAutoPrompt(bool on) override { _autoPrompt = on; }
    void incrementLaunches() override;
    // Met unless the player said never, once the launches reach the first condition (the other
    // three mean nothing to this service).
    bool conditionsMet() const override;
    bool currentVersionRated() const override;
    void showPrompt(const Texts& texts) override;

    // The dialog on show, none when there is none.
    const std::shared_ptr<HalcyardRateBoxSprite>& dialog() const { return _dialog; }

private:
    struct State {
        std::string ratedVersion;
        bool never = false;
        long long launches = 0;
    };
    State load() const;
    void save(const State& state);

    std::string _page;
    Texts _texts;
    std::array<double, 4> _conditions{};
    bool _autoPrompt = true;
    std::shared_ptr<HalcyardRateBoxSprite> _dialog;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
