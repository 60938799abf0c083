// What the service modules accept of what they download from the asset host (promotion
// settings, the more-games catalogue, pictures): size caps, the shape of ids and links, and
// documents without a DOCTYPE. Anything that breaks a rule is treated as empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace framework {

struct DownloadRules {
    std::size_t maxBytes = 0;
    // Pictures only: the largest size decoded; 0 for documents.
    int maxWidth = 0, maxHeight = 0;

    static DownloadRules promo() { return {64 * 1024}; }
    static DownloadRules catalogue() { return {512 * 1024}; }
    static DownloadRules picture() { return {2 * 1024 * 1024, 1024, 768}; }
};

// [A-Za-z0-9._-]{1,64}
bool isGameId(std::string_view id);
// An absolute https address of printable ASCII with a host and no user part.
bool isSafeLink(const std::string& url);
// Whether the text is a web address at all (a scheme before "://"), safe or not.
bool isWebAddress(const std::string& path);
// The link itself when it is safe, else the empty text.
std::string safeLinkOrEmpty(const std::string& url);
// Whether the bytes declare a document type (entities, external subsets): such documents are
// refused whole.
bool declaresDoctype(std::string_view bytes);
// Whether the address's host is one of the names reserved for examples ("*.example",
// "*.invalid", "example.com" and its kin), as an edition's unset placeholder is: nothing is
// downloaded from there.
bool isPlaceholderHost(const std::string& url);
// Leading and trailing white space taken off.
std::string trimmed(std::string_view text);

}  // namespace framework
