// Opens a web page in the system's browser (a new window in the browser build). Only http
// and https addresses reach the system; anything else is refused with a log line.
#pragma once

#include <functional>
#include <string>

#include "runtime/ServiceLog.h"

namespace runtime {

class PageOpener {
public:
    // `system` hands a checked address to the backend (Backend::openUrl); false when refused.
    explicit PageOpener(std::function<bool(const std::string& url)> system, ServiceLog log = {})
        : _system(std::move(system)), _log(std::move(log)) {}
    // False when the address was refused or the system could not open it (both logged).
    bool open(const std::string& url) const;

private:
    std::function<bool(const std::string&)> _system;
    ServiceLog _log;
};

}  // namespace runtime
