// Desktop web loads: libcurl on one worker thread per load, certificates checked, redirects
// followed by hand so each hop passes the address rules.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "runtime/web/WebLoader.h"

namespace backend {

class CurlWebLoader : public runtime::WebLoader {
public:
    explicit CurlWebLoader(runtime::ServiceLog log = {});
    // Abandons every pending load and waits for the workers, which stop within moments.
    ~CurlWebLoader() override;

protected:
    void start(Id id, const std::string& url, const runtime::WebRequest& request) override;
    void abandon(Id id) override;

private:
    struct Job {
        std::atomic<bool> abandoned{false};
        std::atomic<bool> done{false};
        std::thread thread;
    };
    runtime::WebResponse fetch(const std::string& url, const runtime::WebRequest& request, const Job& job) const;
    void reap();

    std::map<Id, std::unique_ptr<Job>> _jobs;  // game thread only
};

}  // namespace backend
