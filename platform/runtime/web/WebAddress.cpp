// Address checks run before anything reaches the network or the system's browser.
#include "runtime/web/WebAddress.h"

#include <cctype>

namespace runtime {

namespace {

// Reads an http or https address strictly and decides whether it may be loaded, followed as a
// redirect or opened as a page. parse checks characters first, then scheme, authority, host and
// port, and stops at the first failure with the reason in the error string. The three checks build
// on it and differ in how they treat plain http.
constexpr std::size_t kMaxAddress = 8192;

// tolower is undefined for negative values, hence the cast to unsigned char.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Exactly four decimal parts of 0..255, the first 127. Shorthand forms such as "127.1" or
// hexadecimal parts are not taken for loopback.
bool loopbackV4(const std::string& host) {
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    // The bound includes the end of the string so that a trailing dot opens an empty part, which
    // is then refused: "127.0.0.1." fails.
    while (i <= host.size()) {
        std::size_t j = i;
        while (j < host.size() && std::isdigit(static_cast<unsigned char>(host[j]))) ++j;
        // At most three digits also keeps stoi from overflowing.
        if (j == i || j - i > 3) return false;
        const int v = std::stoi(host.substr(i, j - i));
        // Leading zeros are refused because some readers take them as octal, where 010 means 8.
        if (v > 255 || (j - i > 1 && host[i] == '0')) return false;
        if (parts == 0) first = v;
        ++parts;
        if (j == host.size()) break;
        if (host[j] != '.') return false;
        i = j + 1;
    }
    return parts == 4 && first == 127;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(const std::string& url, std::string& error) {
    if (url.empty() || url.size() > kMaxAddress) {
        error = "empty or overlong address";
        return std::nullopt;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Browsers read a backslash as a slash in such addresses, which would end the host at a
        // different place than here.
        if (u <= 0x20 || u >= 0x7f || c == '\\') {
            error = "address with spaces, control or non-ASCII characters";
            return std::nullopt;
        }
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos) {
        error = "not an absolute address";
        return std::nullopt;
    }
    WebAddress a;
    a.scheme = lower(url.substr(0, colon));
    if (a.scheme != "http" && a.scheme != "https") {
        error = "scheme " + a.scheme + " is not http or https";
        return std::nullopt;
    }
    const std::size_t start = colon + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) {
        error = "address with a user name";
        return std::nullopt;
    }
    std::string host = authority, port;
    // Bracketed hosts are split apart first, as their own colons would pass for the port's:
    // "[::1]:81" gives host "[::1]" and port "81".
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "unclosed IPv6 address";
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                error = "bad characters after the host";
                return std::nullopt;
            }
            port = rest.substr(1);
        }
        for (std::size_t i = 1; i + 1 < host.size(); ++i) {
            const char c = host[i];
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                error = "bad IPv6 address";
                return std::nullopt;
            }
        }
        // The shortest literal is "[::]", four characters with its brackets.
        if (host.size() < 4) {
            error = "bad IPv6 address";
            return std::nullopt;
        }
    } else {
        // Split at the first colon, so a second one falls into the port and fails the digit check.
        const std::size_t portColon = authority.find(':');
        if (portColon != std::string::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        for (char c : host) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') {
                error = "bad characters in the host name";
                return std::nullopt;
            }
        }
    }
    if (host.empty()) {
        error = "address without a host";
        return std::nullopt;
    }
    a.host = lower(host);
    if (!port.empty()) {
        // Five digits at most fit an int, so stoi cannot overflow before the range check.
        if (port.size() > 5) {
            error = "bad port";
            return std::nullopt;
        }
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                error = "bad port";
                return std::nullopt;
            }
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) {
            error = "bad port";
            return std::nullopt;
        }
    }
    // Compared as text without any lookup, so the name "localhost" does not count as loopback.
    a.loopback = a.host == "[::1]" || loopbackV4(a.host);
    return a;
}

bool WebAddress::allowedForLoad(const std::string& url, std::string& error) {
    auto a = parse(url, error);
    if (!a) return false;
    if (a->scheme == "http" && !a->loopback) {
        error = "plain http is refused; use https";
        return false;
    }
    return true;
}

bool WebAddress::allowedRedirect(const std::string& from, const std::string& to, std::string& error) {
    auto source = parse(from, error);
    auto target = parse(to, error);
    if (!source || !target) return false;
    if (target->scheme == "http" && !(target->loopback && source->loopback)) {
        error = "redirect to plain http refused";
        return false;
    }
    return true;
}

std::string WebAddress::printable(const std::string& url) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes; an escaped byte takes four characters, so the result can reach
    // 1203 with the dots.
    for (std::size_t i = 0; i < url.size() && i < 300; ++i) {
        const auto u = static_cast<unsigned char>(url[i]);
        if (u < 0x20 || u >= 0x7f) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += url[i];
        }
    }
    if (url.size() > 300) out += "...";
    return out;
}

// Unlike a load, a page may use plain http on any host.
bool WebAddress::allowedForPage(const std::string& url, std::string& error) { return parse(url, error).has_value(); }

}  // namespace runtime
