/*
 * Builds web addresses from the settings and a player's id by joining a base address, fixed path
 * parts and percent-encoded values. A builder returns nullopt when a setting it needs is empty, so
 * callers must test the result before use.
 */
#include "game/services/OfferwallAddress.h"

namespace hm {

namespace {

// Trailing slashes go because the builders add their own: a base ending in two would otherwise
// give three in a row.
std::string Base(const std::string& url) {
    std::string base = url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

std::string OfferwallAddress::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // A byte above 127 can be negative as a char, and shifting it would index kHex out of
        // range. Encoding works byte by byte: a space becomes %20, and é in UTF-8 becomes %C3%A9.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string OfferwallAddress::WithoutQuery(std::string_view url) {
    // Without a ? or #, find_first_of returns npos and substr keeps the whole text.
    return std::string(url.substr(0, url.find_first_of("?#")));
}

std::optional<std::string> OfferwallAddress::Bitlabs(const OfferwallSettings& s, std::string_view id) {
    if (s.bitlabsUrl.empty() || s.bitlabsToken.empty()) return std::nullopt;
    return Base(s.bitlabsUrl) + "/?uid=" + PercentEncode(id) + "&token=" + PercentEncode(s.bitlabsToken);
}

std::optional<std::string> OfferwallAddress::Torox(const OfferwallSettings& s, std::string_view id) {
    if (s.toroxUrl.empty() || s.toroxPublisherId.empty() || s.toroxPlacementId.empty()) return std::nullopt;
    return Base(s.toroxUrl) + "/ifr/show/" + PercentEncode(s.toroxPublisherId) + "/" + PercentEncode(id) +
           "/" + PercentEncode(s.toroxPlacementId);
}

std::optional<std::string> OfferwallAddress::Ayet(const OfferwallSettings& s, std::string_view id) {
    if (s.ayetUrl.empty() || s.ayetOfferwallId.empty()) return std::nullopt;
    return Base(s.ayetUrl) + "/offers/web_offerwall/" + PercentEncode(s.ayetOfferwallId) +
           "?external_identifier=" + PercentEncode(id);
}

}  // namespace hm
