// Browser page opening: window.open in a new tab. Browsers allow it only while a click is
// being handled, so the page bridge calls open() from inside its click handler.
#pragma once

#include "runtime/web/PageOpener.h"

namespace backend {

class WindowPageOpener : public runtime::PageOpener {
public:
    explicit WindowPageOpener(runtime::ServiceLog log = {}) : PageOpener(std::move(log)) {}

protected:
    bool openChecked(const std::string& url, std::string& error) override;
};

}  // namespace backend
