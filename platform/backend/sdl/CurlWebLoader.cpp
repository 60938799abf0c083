// libcurl transfers on worker threads; results go back through the loader's completion queue.
#include "backend/sdl/CurlWebLoader.h"

#include <curl/curl.h>

#include <chrono>
#include <csignal>

#include "runtime/web/WebAddress.h"

namespace backend {

namespace {

// Downloads one address per worker thread while the game thread starts and abandons loads through
// the job table. A worker runs fetch, which sends one request per redirect hop under a single
// deadline, and hands the response to finish unless its job was abandoned. The two callbacks
// connect curl to the job: one gathers the body up to the byte cap, the other reads the abandoned
// flag. Workers share just the two atomic flags of their Job with the game thread. Finished jobs
// stay in the table until the next start or the destructor joins them.
struct Transfer {
    std::vector<std::uint8_t>* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* abandoned;
};

// Returning a count other than n makes curl end the transfer. The body never grows past maxBytes,
// so the subtraction cannot wrap: with a cap of 1000 and 900 bytes held, a chunk of 200 exceeds
// the 100 left and is refused whole.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t->maxBytes - t->body->size()) {
        t->tooLarge = true;
        return 0;  // stops the transfer
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

// Curl also calls this while no data arrives, so a stalled load can be cancelled too. A nonzero
// result ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abandoned->load() ? 1 : 0;
}

}  // namespace

CurlWebLoader::CurlWebLoader(runtime::ServiceLog log) : WebLoader(std::move(log)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // With CURLOPT_NOSIGNAL libcurl no longer shields its TLS writes: a server that hangs up
    // during a transfer would end the whole program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

CurlWebLoader::~CurlWebLoader() {
    // All jobs are flagged before the first join, so the workers wind down side by side instead of
    // one after another.
    for (auto& [id, job] : _jobs) job->abandoned = true;
    for (auto& [id, job] : _jobs)
        if (job->thread.joinable()) job->thread.join();
    curl_global_cleanup();
}

// A worker cannot erase its own job, because destroying a joinable std::thread ends the program.
// Since done is the last thing a worker sets, the join here hardly waits.
void CurlWebLoader::reap() {
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        if (it->second->done) {
            if (it->second->thread.joinable()) it->second->thread.join();
            it = _jobs.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlWebLoader::start(Id id, const std::string& url, const runtime::WebRequest& request) {
    reap();
    auto job = std::make_unique<Job>();
    Job* j = job.get();
    // The address and request are captured by value because the caller's references may end before
    // the worker does. The Job lives on the heap, so j stays valid when the unique_ptr moves into
    // the map.
    job->thread = std::thread([this, id, url, request, j] {
        runtime::WebResponse response = fetch(url, request, *j);
        if (!j->abandoned) finish(id, std::move(response));
        j->done = true;
    });
    _jobs[id] = std::move(job);
}

void CurlWebLoader::abandon(Id id) {
    auto it = _jobs.find(id);
    if (it != _jobs.end()) it->second->abandoned = true;
}

runtime::WebResponse CurlWebLoader::fetch(const std::string& firstUrl, const runtime::WebRequest& request,
                                          const Job& job) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(request.totalSeconds * 1000));
    std::string url = firstUrl;
    for (int hop = 0;; ++hop) {
        // Later hops get what is left of the total: if 10 seconds are allowed and the first hop
        // takes 4, the second has at most 6000 ms. Zero must not reach curl, which reads it as no
        // limit.
        const long leftMs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (leftMs <= 0) return failure(url, "timed out");
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl) return failure(url, "the web library could not start a transfer");
        // A fresh response for each hop keeps a redirect's body out of the final one and out of
        // its byte count.
        runtime::WebResponse response;
        Transfer transfer{&response.body, request.maxBytes, false, &job.abandoned};
        CURL* c = curl.get();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!testAuthorities().empty()) curl_easy_setopt(c, CURLOPT_CAINFO, testAuthorities().c_str());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectSeconds * 1000));
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, leftMs);
        curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.0/8,::1");
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
        // This refuses a body whose declared length is too large; onData catches those that
        // declare none or grow when decoded.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Vardemont/" VARDEMONT_VERSION);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
        // Progress calls are off by default; without this line onProgress would not run and
        // abandon could not stop a transfer.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        const CURLcode code = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            // A stop by onData reaches us as a general write error, so the flag is tested before
            // the code.
            if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                return failure(url, "larger than " + std::to_string(request.maxBytes) + " bytes", status);
            if (code == CURLE_OPERATION_TIMEDOUT) return failure(url, "timed out", status);
            if (code == CURLE_ABORTED_BY_CALLBACK) return failure(url, "cancelled", status);
            return failure(url, curl_easy_strerror(code), status);
        }
        if (status >= 300 && status < 400) {
            char* location = nullptr;
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
            if (!location) return failure(url, "redirect without a location", status);
            // With maxRedirects at 2, hops 0 and 1 may redirect and a redirect at hop 2 fails, so
            // at most three requests are sent.
            if (hop >= request.maxRedirects) return failure(url, "too many redirects", status);
            std::string error;
            if (!runtime::WebAddress::allowedRedirect(url, location, error)) return failure(url, error, status);
            // The location belongs to the curl handle, which is freed at the end of this pass, so
            // it is copied first.
            url = location;
            continue;
        }
        response.status = status;
        response.url = url;
        if (status < 200 || status >= 300) return failure(url, "HTTP status " + std::to_string(status), status);
        response.ok = true;
        return response;
    }
}

}  // namespace backend
