// The address check every backend's page opening goes through.
#include "runtime/web/PageOpener.h"

#include "runtime/web/WebAddress.h"

namespace runtime {

// Hands an address to the system only once WebAddress has accepted it, and logs addresses in their
// printable form.
bool PageOpener::open(const std::string& url) const {
    std::string error;
    if (!WebAddress::allowedForPage(url, error)) {
        writeServiceLog(_log, "PageOpener.open: refused '" + WebAddress::printable(url) + "': " + error);
        return false;
    }
    // An empty function counts as a failure, since calling it would throw.
    if (!_system || !_system(url)) {
        writeServiceLog(_log, "PageOpener.open: the system could not open " + WebAddress::printable(url));
        return false;
    }
    return true;
}

}  // namespace runtime
