// Opens a web page in the system's browser (a new window in the browser build). Only http
// and https addresses pass; anything else is refused with a log line.
#pragma once

#include <string>

#include "runtime/ServiceLog.h"

namespace runtime {

class PageOpener {
public:
    virtual ~PageOpener() = default;
    // False when the address was refused or the system could not open it (both logged).
    bool open(const std::string& url);

protected:
    explicit PageOpener(ServiceLog log) : _log(std::move(log)) {}
    // Backends: hand a checked address to the system; false when it refused.
    virtual bool openChecked(const std::string& url, std::string& error) = 0;

private:
    ServiceLog _log;
};

}  // namespace runtime
