// Desktop web loads against a loopback server: answers, failures, limits, redirects, cancel.
#include <gtest/gtest.h>

#include "WaitFor.h"

#include <chrono>
#include <optional>
#include <thread>

#include "backend/sdl/CurlWebLoader.h"
#include "platform/web/LoopbackHttpServer.h"

using runtime::WebRequest;
using runtime::WebResponse;

namespace {

// Runs the real curl loader against a small server in the same process and checks what the
// callback receives. A test sets up routes, then calls fetch(), which starts a load and polls
// until the answer arrives, just as a frame loop would. Failures are expected to come through the
// same callback as successes, with ok unset, an empty body, a reason and one log line. The log
// list is shared by all loads of a test, so loops over several cases clear it before each.
struct CurlLoads : ::testing::Test {
    webtest::LoopbackHttpServer server;
    std::vector<std::string> logs;
    // Declared after `logs`, so the loader is destroyed first and its log function never writes to
    // a vector that is gone.
    backend::CurlWebLoader loader{[this](const std::string& l) { logs.push_back(l); }};

    // Loads and polls like the frame loop until the answer comes (bounded).
    std::optional<WebResponse> fetch(const std::string& url, WebRequest request = {}) {
        std::optional<WebResponse> got;
        loader.load(url, [&](WebResponse& r) { got = std::move(r); }, request);
        // Callers may rely on load() returning before their callback runs, even for an address
        // refused straight away.
        EXPECT_FALSE(got) << "never inside load()";
        // The answer is delivered by poll(), so it has to be called again and again. If the time
        // runs out `got` stays empty, which is why the tests assert on the result before reading
        // it.
        testing_support::runUntil([&] { loader.poll(); }, [&] { return got.has_value(); });
        return got;
    }
};

TEST_F(CurlLoads, SuccessBringsTheBody) {
    server.route("/catalogue.xml", {"HTTP/1.1 200 OK", "<games><game/></games>"});
    auto r = fetch(server.url("/catalogue.xml"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->text(), "<games><game/></games>");
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(loader.pending(), 0u);
}

TEST_F(CurlLoads, FailuresComeBackOnceWithAReasonAndALogLine) {
    server.route("/gone", {"HTTP/1.1 404 Not Found", "missing"});
    server.route("/broken", {"HTTP/1.1 500 Internal Server Error", "oops"});
    // The answer is held back for 3 seconds, well past the 0.3 allowed by `quick`.
    server.route("/slow", {"HTTP/1.1 200 OK", "late", true, 3.0});
    server.route("/big", {"HTTP/1.1 200 OK", std::string(5000, 'x')});
    // No length is announced here, so the limit has to be noticed while the body is coming in and
    // not from a header.
    server.route("/big-unsized", {"HTTP/1.1 200 OK", std::string(70000, 'y'), false});
    // A redirect target goes through address rules too: plain http to another machine ends the
    // load with the status of the redirect.
    server.route("/to-http", {"HTTP/1.1 302 Found\r\nLocation: http://example.com/promo.xml", ""});
    server.route("/to-file", {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd", ""});
    server.route("/loop", {"HTTP/1.1 302 Found\r\nLocation: /loop", ""});
    server.route("/nowhere", {"HTTP/1.1 302 Found", ""});
    struct Case {
        std::string path;
        WebRequest request;
        // An empty text is found in any reason, so such a case checks only that the load failed.
        std::string error;  // part of the reason
        long status;
    };
    WebRequest quick;
    quick.totalSeconds = 0.3;
    WebRequest small;
    small.maxBytes = 1000;
    const std::vector<Case> cases = {
        {"/gone", {}, "404", 404},
        {"/broken", {}, "500", 500},
        {"/slow", quick, "timed out", 0},
        {"/big", small, "larger than 1000", 200},
        {"/big-unsized", small, "larger than 1000", 200},
        {"/to-http", {}, "plain http", 302},
        {"/to-file", {}, "", 302},
        {"/loop", {}, "too many redirects", 302},
        {"/nowhere", {}, "location", 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        logs.clear();
        auto r = fetch(server.url(c.path), c.request);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        // Bytes that arrived before the failure are not handed on, so a caller cannot take a
        // cut-off body for a full one.
        EXPECT_TRUE(r->body.empty());
        EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
        // The status is that of the last answer received, even in a failed load; 0 means that no
        // answer came.
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(logs.size(), 1u);
    }
}

// A port on this machine where nobody listens.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Binding with port 0 lets the system pick a free port, and getsockname reads which one. The
    // socket never listens and is closed again, so a connection to that port is turned away.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

TEST_F(CurlLoads, TransportFailuresFailTheLoad) {
    server.route("/plain", {"HTTP/1.1 200 OK", "not encrypted"});
    // One address fails while connecting and the other after it, in the TLS handshake. Neither
    // gets an HTTP answer, so only the presence of a reason is checked.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort()) + "/",
                                   // TLS asked of a server that speaks plain HTTP: the handshake fails.
                                   "https://127.0.0.1:" + std::to_string(server.port()) + "/plain"}) {
        SCOPED_TRACE(url);
        logs.clear();
        auto r = fetch(url);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        EXPECT_TRUE(r->body.empty());
        EXPECT_FALSE(r->error.empty());
        EXPECT_EQ(logs.size(), 1u);
    }
}

TEST_F(CurlLoads, RedirectsAreFollowedUpToTheLimit) {
    server.route("/final", {"HTTP/1.1 200 OK", "arrived"});
    server.route("/r1", {"HTTP/1.1 301 Moved Permanently\r\nLocation: /final", ""});
    // This hop gives a full address while the others give only a path, so both forms of Location
    // are followed.
    server.route("/r2", {"HTTP/1.1 302 Found\r\nLocation: " + server.url("/r1"), ""});
    server.route("/r3", {"HTTP/1.1 307 Temporary Redirect\r\nLocation: /r2", ""});
    server.route("/r4", {"HTTP/1.1 302 Found\r\nLocation: /r3", ""});
    // From /r3 the way is /r2, /r1, /final: three redirects, the most that are allowed. Starting
    // at /r4 adds a fourth and fails.
    auto three = fetch(server.url("/r3"));
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->ok) << three->error;
    EXPECT_EQ(three->text(), "arrived");
    // The response carries the address that finally answered, not the one asked for.
    EXPECT_EQ(three->url, server.url("/final"));
    auto four = fetch(server.url("/r4"));
    ASSERT_TRUE(four);
    EXPECT_FALSE(four->ok);
    EXPECT_NE(four->error.find("too many redirects"), std::string::npos);
}

TEST_F(CurlLoads, CancelledLoadNeverCallsBack) {
    server.route("/slow", {"HTTP/1.1 200 OK", "late", true, 0.5});
    server.route("/ok", {"HTTP/1.1 200 OK", "fine"});
    bool called = false;
    auto id = loader.load(server.url("/slow"), [&](WebResponse&) { called = true; });
    EXPECT_EQ(loader.pending(), 1u);
    loader.cancel(id);
    // Cancelling the same id twice is harmless.
    loader.cancel(id);
    // The cancelled load leaves the count at once, without a poll().
    EXPECT_EQ(loader.pending(), 0u);
    // A later load is answered while the cancelled one would have been too.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    auto r = fetch(server.url("/ok"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    // Extra polls give a late callback every chance to show up before the check.
    for (int i = 0; i < 20; ++i) loader.poll();
    EXPECT_FALSE(called);
    EXPECT_TRUE(logs.empty()) << "a cancel is not a failure";
}

TEST_F(CurlLoads, RefusedAddressesNeverReachTheNetwork) {
    const std::vector<std::string> refused = {
        "http://example.com/api/xml/mobile/games.xml?0.5",  // plain http off this machine
        "http://127.1:" + std::to_string(server.port()) + "/",  // shorthand is not taken for loopback
        "ftp://127.0.0.1/x",
        "file:///etc/passwd",
        "https://user@example.com/",
        "dep/xml/assets_1.xml",
        "",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        logs.clear();
        auto r = fetch(url);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        EXPECT_NE(r->error.find("refused"), std::string::npos) << r->error;
        EXPECT_EQ(logs.size(), 1u);
    }
    // The refusal arrives through poll() like any other answer, yet nothing was sent to the
    // server.
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(CurlLoads, LoaderDroppedWithLoadsPendingStopsQuietly) {
    server.route("/slow", {"HTTP/1.1 200 OK", "late", true, 3.0});
    bool called = false;
    {
        // No log function is given here, so a loader has to work without one.
        backend::CurlWebLoader local;
        local.load(server.url("/slow"), [&](WebResponse&) { called = true; });
        // Leaves the load time to get under way, so the loader is destroyed in the middle of it,
        // long before the 3 second answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // `called` lives outside the block, so it can still be read once the destructor has finished.
    EXPECT_FALSE(called);
}

}  // namespace
