// An HTTPS server on 127.0.0.1 for the services' tests: a certificate made fresh for the run
// (trusted by the loader through its test-only authority file), answers by path, and a record
// of what was asked. It serves one connection at a time and stops with the object.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttps {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    LoopbackHttps();
    ~LoopbackHttps();
    // False (with the reason) when no certificate or socket could be had.
    bool ok(std::string& error) const;

    // "https://127.0.0.1:PORT"
    std::string base() const;
    // The certificate authority file to trust.
    const std::string& authorityFile() const { return _caFile; }

    // What a path (without its query) answers; unknown paths get a 404.
    void serve(const std::string& path, Answer answer);
    void serve(const std::string& path, std::string body) { serve(path, Answer{200, std::move(body)}); }
    // Every request line's path, query included, in order.
    std::vector<std::string> requested() const;
    int count(const std::string& path) const;

private:
    void run();
    void handle(int fd);

    std::string _error, _caFile;
    int _listen = -1, _port = 0;
    void* _ctx = nullptr;  // SSL_CTX
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::map<std::string, Answer> _answers;
    std::vector<std::string> _requested;
    std::thread _thread;
};

}  // namespace testing_support
