#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/services/ServiceSettings.h"

namespace hm {

// The three offerwalls' addresses for a player: each setting and the device id percent-encoded
// into its place (everything but letters, digits and "-._~"), so no value can change the path or
// add a parameter. None when the offerwall has no account in the settings.
class OfferwallAddress {
public:
    // base + "/?uid=" + id + "&token=" + token
    static std::optional<std::string> Bitlabs(const OfferwallSettings& settings, std::string_view id);
    // base + "/ifr/show/" + publisher + "/" + id + "/" + placement
    static std::optional<std::string> Torox(const OfferwallSettings& settings, std::string_view id);
    // base + "/offers/web_offerwall/" + offerwall + "?external_identifier=" + id
    static std::optional<std::string> Ayet(const OfferwallSettings& settings, std::string_view id);

    static std::string PercentEncode(std::string_view text);
    // The address up to its query: for log lines, which must not carry ids or tokens.
    static std::string WithoutQuery(std::string_view url);
};

}  // namespace hm
