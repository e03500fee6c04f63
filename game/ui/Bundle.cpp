/*
 * Stores and finds page parameters by key, refusing a duplicate or a missing key with an exception
 * that names it.
 */
#include "game/ui/Bundle.h"

#include <stdexcept>

namespace hm {

void Bundle::Add(std::string key, std::any value) {
    // Checked first because map::emplace would silently keep the old value.
    if (bundles.contains(key)) throw std::invalid_argument("Bundle: key \"" + key + "\" is already present");
    bundles.emplace(std::move(key), std::move(value));
}

const std::any& Bundle::At(std::string_view key) const {
    const auto it = bundles.find(key);
    if (it == bundles.end()) throw std::out_of_range("Bundle: no key \"" + std::string(key) + "\"");
    return it->second;
}

}  // namespace hm
