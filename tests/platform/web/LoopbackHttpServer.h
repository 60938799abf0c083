// A tiny HTTP server on 127.0.0.1 for the web load tests: one connection at a time, fixed
// routes, started and stopped by the test, every wait bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace webtest {

// Answers HTTP requests from a table of fixed replies, on a thread of its own. The constructor
// opens a listening socket on a free port and starts the thread, which accepts one connection,
// serves it, closes it and goes on to the next. A test adds routes and asks for addresses through
// url(), then counts requests to see what really arrived. Waits are cut into short pieces that
// look at the stop flag, so the destructor can join the thread soon after setting it.
class LoopbackHttpServer {
public:
    struct Reply {
        std::string head;  // status line and headers, without the blank line
        std::string body;
        // When false no Content-Length is sent, and the client knows the end of the body only by
        // the connection closing.
        bool lengthKnown = true;
        double delaySeconds = 0;  // waits (interruptibly) before answering
    };

    LoopbackHttpServer() {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for any free port, so test runs side by side do not collide; the
        // number is read back below.
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started last, because the thread uses the listening socket straight away.
        _thread = std::thread([this] { run(); });
    }
    ~LoopbackHttpServer() {
        // The order matters: the flag ends the loop, join waits for it, and only then is the
        // socket closed. Closed earlier, its descriptor number could be reused while the thread
        // still polls it.
        _stop = true;
        _thread.join();
        ::close(_listen);
    }

    int port() const { return _port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    void route(const std::string& path, Reply reply) { _routes[path] = std::move(reply); }
    int requests() const { return _requests; }

private:
    void run() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            // Waits at most 20 ms, so a stop is noticed even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            serve(fd);
            ::close(fd);
        }
    }

    void serve(int fd) {
        std::string request;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until && !_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[2048];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
            if (request[0] == '\x16') return;  // a TLS handshake: this server speaks plain HTTP only
        }
        // Counted only past the read loop: a client that hangs up early or opens with TLS is not
        // included.
        ++_requests;
        const std::size_t sp = request.find(' ');
        // The path lies between the first two spaces. In "GET /catalogue.xml HTTP/1.1" they are at
        // 3 and 18, so 18 - 3 - 1 = 14 characters are taken from position 4. A query would stay
        // part of the path.
        const std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        auto it = _routes.find(path);
        Reply reply = it != _routes.end() ? it->second : Reply{"HTTP/1.1 404 Not Found", "no such page"};
        const auto wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(reply.delaySeconds * 1000));
        while (std::chrono::steady_clock::now() < wake && !_stop) {
            // A client that gave up closes its end: stop waiting for it.
            pollfd p{fd, POLLIN, 0};
            char c;
            // MSG_PEEK leaves the byte in place, and a result of 0 means the client has closed.
            // Returning then frees the single thread for the next connection.
            if (::poll(&p, 1, 5) > 0 && ::recv(fd, &c, 1, MSG_PEEK) <= 0) return;
        }
        // The head has no line end of its own, so it is added here; the blank line that ends the
        // headers follows the Connection header.
        std::string out = reply.head + "\r\n";
        if (reply.lengthKnown) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.body;
        std::size_t sent = 0;
        while (sent < out.size() && !_stop) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error result; without it the signal could end the whole test
            // program.
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int _listen = -1;
    int _port = 0;
    // Atomic because the test's thread sets it while the server thread reads it.
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::map<std::string, Reply> _routes;  // set before the requests that use them
    std::thread _thread;
};

}  // namespace webtest
