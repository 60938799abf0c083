// The address check every backend's page opening goes through.
#include "runtime/web/PageOpener.h"

#include "runtime/web/WebAddress.h"

namespace runtime {

bool PageOpener::open(const std::string& url) {
    std::string error;
    if (!WebAddress::allowedForPage(url, error)) {
        writeServiceLog(_log, "PageOpener: refused to open " + url + ": " + error);
        return false;
    }
    if (!openChecked(url, error)) {
        writeServiceLog(_log, "PageOpener: the system could not open " + url + ": " + error);
        return false;
    }
    return true;
}

}  // namespace runtime
