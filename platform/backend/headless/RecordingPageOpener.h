// Page opening for tests and headless runs: the addresses are recorded, nothing opens.
#pragma once

#include <string>
#include <vector>

#include "runtime/web/PageOpener.h"

namespace backend {

class RecordingPageOpener : public runtime::PageOpener {
public:
    explicit RecordingPageOpener(runtime::ServiceLog log = {}) : PageOpener(std::move(log)) {}

    // Addresses that passed the check, in order.
    const std::vector<std::string>& opened() const { return _opened; }
    void clear() { _opened.clear(); }
    // Makes the "system" refuse, as a browser blocking a pop-up would.
    void setRefuse(bool refuse) { _refuse = refuse; }

protected:
    bool openChecked(const std::string& url, std::string& error) override {
        if (_refuse) {
            error = "refused by the test";
            return false;
        }
        _opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> _opened;
    bool _refuse = false;
};

}  // namespace backend
