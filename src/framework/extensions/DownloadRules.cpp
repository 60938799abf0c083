// The checks on downloaded data.
#include "framework/extensions/DownloadRules.h"

#include <cctype>

#include "runtime/web/WebAddress.h"

namespace framework {

// Stateless tests and small helpers for identifiers, addresses and text; the address checks share
// one parser and treat a parse failure as a plain false. An identifier passes with 1 to 64
// letters, digits, dots, underscores or hyphens.
bool isGameId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool isWebAddress(const std::string& path) {
    const auto at = path.find("://");
    if (at == std::string::npos || at == 0) return false;
    for (std::size_t i = 0; i < at; ++i)
        if (!std::isalpha(static_cast<unsigned char>(path[i]))) return false;
    return true;
}

bool isSafeLink(const std::string& url) {
    std::string error;
    auto address = runtime::WebAddress::parse(url, error);
    // parse() refuses user parts, control and non-ASCII characters and a missing host.
    return address && address->scheme == "https";
}

std::string safeLinkOrEmpty(const std::string& url) { return isSafeLink(url) ? url : std::string(); }

bool declaresDoctype(std::string_view bytes) {
    static constexpr std::string_view kMark = "<!doctype";
    if (bytes.size() < kMark.size()) return false;
    // The bound leaves room for the whole mark, so reading at i + k stays inside the data. The
    // search covers all of it and ignores case.
    for (std::size_t i = 0; i + kMark.size() <= bytes.size(); ++i) {
        if (bytes[i] != '<') continue;
        std::size_t k = 0;
        while (k < kMark.size() && std::tolower(static_cast<unsigned char>(bytes[i + k])) == kMark[k]) ++k;
        if (k == kMark.size()) return true;
    }
    return false;
}

bool isPlaceholderHost(const std::string& url) {
    std::string error;
    auto address = runtime::WebAddress::parse(url, error);
    if (!address) return false;
    const std::string& h = address->host;
    auto endsWith = [&](const std::string& tail) {
        // The first test drops the tail's dot: "example.com" and "a.example.com" match,
        // "myexample.com" does not.
        return h == tail.substr(1) || (h.size() > tail.size() && h.compare(h.size() - tail.size(), tail.size(), tail) == 0);
    };
    return endsWith(".example") || endsWith(".invalid") || endsWith(".example.com") || endsWith(".example.net") ||
           endsWith(".example.org");
}

// Text of nothing but whitespace gives an empty string, as the two ends meet.
std::string trimmed(std::string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return std::string(text.substr(a, b - a));
}

}  // namespace framework
