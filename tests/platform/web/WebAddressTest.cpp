// The address rules for loads, redirects and opened pages.
#include <gtest/gtest.h>

#include "runtime/web/WebAddress.h"

using runtime::WebAddress;

namespace {

TEST(WebAddress, ReadsSchemeHostAndPort) {
    struct Case {
        std::string url, scheme, host;
        int port;
        bool loopback;
    };
    const std::vector<Case> cases = {
        {"https://Assets.Example.com/ads/mobile/game/promo.xml", "https", "assets.example.com", 0, false},
        {"HTTPS://example.com:8443?x=1", "https", "example.com", 8443, false},
        {"http://127.0.0.1:8080/x", "http", "127.0.0.1", 8080, true},
        {"http://127.255.3.4/", "http", "127.255.3.4", 0, true},
        {"http://[::1]:99/#top", "http", "[::1]", 99, true},
        {"http://128.0.0.1/", "http", "128.0.0.1", 0, false},
        {"http://127.0.0.1.example.com/", "http", "127.0.0.1.example.com", 0, false},
        {"http://127.0.0.01/", "http", "127.0.0.01", 0, false},
        {"http://localhost/", "http", "localhost", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        auto a = WebAddress::parse(c.url, error);
        ASSERT_TRUE(a) << error;
        EXPECT_EQ(a->scheme, c.scheme);
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->loopback, c.loopback);
    }
}

TEST(WebAddress, RefusesWhatIsNotAPlainWebAddress) {
    // Ports 0 and 65536 sit just outside the valid range of 1 to 65535. The other rows cover a
    // missing or foreign scheme, an empty host, user data before the host, broken brackets, and
    // characters a host or an address may not hold.
    for (const std::string url : {"", "example.com", "dep/xml/assets_1.xml", "javascript:alert(1)", "file:///etc/passwd",
                                  "ftp://example.com/", "https://", "https://:443/", "https://a b.com/", "https://ex\\ample.com/",
                                  "https://example.com/\n", "https://user:pw@example.com/", "https://exämple.com/",
                                  "https://example.com:0/", "https://example.com:65536/", "https://example.com:80a/",
                                  "http://[::1/", "http://[zz]/", "https://ex_ample.com/", "mailto:someone@example.com"}) {
        SCOPED_TRACE(url);
        std::string error;
        EXPECT_FALSE(WebAddress::parse(url, error));
        EXPECT_FALSE(error.empty());
        // The page and load rules may not be looser than parse: what it refuses, both of them
        // refuse.
        EXPECT_FALSE(WebAddress::allowedForPage(url, error));
        EXPECT_FALSE(WebAddress::allowedForLoad(url, error));
    }
}

TEST(WebAddress, LoadsNeedHttpsExceptOnThisMachine) {
    struct Case {
        std::string url;
        bool load, page;
    };
    for (const auto& c : std::vector<Case>{{"https://example.com/games.xml", true, true},
                                           {"http://example.com/api/xml/mobile/games.xml?0.25", false, true},
                                           {"http://127.0.0.1:4000/promo.xml", true, true},
                                           {"http://[::1]/", true, true},
                                           {"http://127.1/", false, true}}) {
        SCOPED_TRACE(c.url);
        std::string error;
        EXPECT_EQ(WebAddress::allowedForLoad(c.url, error), c.load);
        EXPECT_EQ(WebAddress::allowedForPage(c.url, error), c.page);
    }
}

TEST(WebAddress, RedirectsKeepPlainHttpOnThisMachine) {
    struct Case {
        std::string from, to;
        bool allowed;
    };
    for (const auto& c : std::vector<Case>{{"https://a.example/", "https://b.example/", true},
                                           {"https://a.example/", "http://b.example/", false},
                                           {"https://a.example/", "http://127.0.0.1/admin", false},
                                           {"http://127.0.0.1:1/", "http://127.0.0.1:2/", true},
                                           {"http://127.0.0.1:1/", "https://b.example/", true},
                                           {"http://127.0.0.1:1/", "http://b.example/", false},
                                           {"https://a.example/", "file:///etc/passwd", false}}) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        std::string error;
        EXPECT_EQ(WebAddress::allowedRedirect(c.from, c.to, error), c.allowed);
    }
}

}  // namespace

namespace {

TEST(WebAddress, LogFormCannotForgeLines) {
    // The newline becomes the four visible characters \x0a, so one address remains one log line.
    EXPECT_EQ(WebAddress::printable("https://a.example/\nfake line"), "https://a.example/\\x0afake line");
    // Escaping works byte by byte: ä is the two UTF-8 bytes c3 and a4, and each gets its own
    // escape.
    EXPECT_EQ(WebAddress::printable("https://ä"), "https://\\xc3\\xa4");
    const std::string longUrl(1000, 'a');
    // Long addresses are cut: 1000 characters in, 303 out, which bounds what one address can add
    // to the log.
    EXPECT_EQ(WebAddress::printable(longUrl).size(), 303u);
}

}  // namespace
