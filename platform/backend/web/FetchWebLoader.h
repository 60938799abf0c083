// Browser web loads through Emscripten's fetch. The browser follows redirects itself and
// blocks plain http from a secure page; the size cap and the total timeout are ours.
#pragma once

#include <map>
#include <memory>

#include "runtime/web/WebLoader.h"

struct emscripten_fetch_t;

namespace backend {

class FetchWebLoader : public runtime::WebLoader {
public:
    explicit FetchWebLoader(runtime::ServiceLog log = {}) : WebLoader(std::move(log)) {}
    ~FetchWebLoader() override;

protected:
    void start(Id id, const std::string& url, const runtime::WebRequest& request) override;
    void abandon(Id id) override;

private:
    struct Pending {
        FetchWebLoader* loader = nullptr;
        Id id = 0;
        std::string url;
        std::size_t maxBytes = 0;
        emscripten_fetch_t* fetch = nullptr;
    };
    static void onEnded(emscripten_fetch_t* fetch);
    static void onProgress(emscripten_fetch_t* fetch);
    void ended(Pending& pending, emscripten_fetch_t* fetch);
    std::map<Id, std::unique_ptr<Pending>> _pending;
};

}  // namespace backend
