// Desktop page opening through SDL_OpenURL, which starts the system's browser without a shell.
#pragma once

#include "runtime/web/PageOpener.h"

namespace backend {

class SdlPageOpener : public runtime::PageOpener {
public:
    explicit SdlPageOpener(runtime::ServiceLog log = {}) : PageOpener(std::move(log)) {}

protected:
    bool openChecked(const std::string& url, std::string& error) override;
};

}  // namespace backend
