// Web addresses as the platform accepts them: a strict reading of scheme, host and port, and
// the rules for loading (HTTPS; plain HTTP only to this machine) and for opening pages.
#pragma once

#include <optional>
#include <string>

namespace runtime {

class WebAddress {
public:
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case; IPv6 literals keep their brackets
    int port = 0;        // 0 when the address names none
    bool loopback = false;  // 127.0.0.0/8 or [::1]

    // Absolute http or https addresses of printable ASCII, without user names or passwords.
    static std::optional<WebAddress> parse(const std::string& url, std::string& error);

    // Loads: HTTPS anywhere; plain HTTP only to a loopback address.
    static bool allowedForLoad(const std::string& url, std::string& error);
    // A redirect from `from` to `to`: as for a load, and plain HTTP only between loopback
    // addresses, so a remote server cannot send the game to a service on this machine.
    static bool allowedRedirect(const std::string& from, const std::string& to, std::string& error);
    // Pages opened in the browser: http and https addresses.
    static bool allowedForPage(const std::string& url, std::string& error);
    // The address as it may appear in a log line: control and non-ASCII bytes escaped, long
    // ones cut short, so outside input cannot forge lines.
    static std::string printable(const std::string& url);
};

}  // namespace runtime
