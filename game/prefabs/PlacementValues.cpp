/*
 * Reads typed settings out of a placement's JSON and replaces unusable ones with the caller's
 * fallback. The getters look a key up through Find: a missing key gives the fallback silently,
 * while a present value of the wrong type or range also goes through Warn, which names the owner,
 * the key, the value and what is used instead. Values out of range are not clamped, and the
 * fallbacks themselves are not checked.
 */
#include "game/prefabs/PlacementValues.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "game/core/data/ColorText.h"

namespace hm {

using nlohmann::json;

namespace {

// 0.5 → "0.5", 1000 → "1000", whatever the C locale says about decimal points.
std::string Number(float v) {
    // The dump writes whole floats with a trailing ".0", which is cut off here; the size test
    // keeps at least one character before it.
    std::string s = json(v).dump();
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

bool FiniteNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// A number must be stored as an unsigned integer up to 0xFFFFFF: 16711680 is read as 0xFF0000,
// while 16777216, -1 and 5.0 give nothing.
std::optional<std::uint32_t> ColorOf(const json& v) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= 0xFFFFFF) return v.get<std::uint32_t>();
    if (v.is_string()) return ParseColorText(v.get<std::string>());
    return std::nullopt;
}

}  // namespace

// Static, because builders need the name first to make the owner text for the warnings. A name
// that is not a text gives the fallback without a message.
std::string PlacementValues::NameOf(const json& values, const std::string& fallback) {
    return values.is_object() && values.contains("name") && values["name"].is_string()
               ? values["name"].get<std::string>()
               : fallback;
}

bool PlacementValues::Has(const char* key) const {
    return values_.is_object() && values_.contains(key);
}

// Returns null only when the key is absent. A key set to null is found, so the getters warn about
// it.
const json* PlacementValues::Find(const char* key) const {
    if (!values_.is_object()) return nullptr;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

float PlacementValues::Float(const char* key, float fallback, float lo, float hi) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (FiniteNumber(*v)) {
        const double d = v->get<double>();
        // Both ends are included. A "size" of 3000 with limits 50 to 2000 and fallback 300 yields
        // 300, not 2000. The narrowing to float comes after the test, so it cannot overflow.
        if (d >= lo && d <= hi) return float(d);
    }
    Warn(key, *v, "a number from " + Number(lo) + " to " + Number(hi), Number(fallback));
    return fallback;
}

int PlacementValues::Int(const char* key, int fallback, int lo, int hi) const {
    const json* v = Find(key);
    if (!v) return fallback;
    // A number written as 6.0 is not an integer in JSON terms and is refused. The range is tested
    // in 64 bits before the value is narrowed.
    if (v->is_number_integer() && v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi)
        return v->get<int>();
    Warn(key, *v, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
         std::to_string(fallback));
    return fallback;
}

bool PlacementValues::Bool(const char* key, bool fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    Warn(key, *v, "true or false", fallback ? "true" : "false");
    return fallback;
}

std::string PlacementValues::String(const char* key, const std::string& fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    Warn(key, *v, "a text", "\"" + fallback + "\"");
    return fallback;
}

std::uint32_t PlacementValues::Color(const char* key, std::uint32_t fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (std::optional<std::uint32_t> c = ColorOf(*v)) return *c;
    Warn(key, *v, "a colour \"#RRGGBB\"", "its default");
    return fallback;
}

std::vector<std::uint32_t> PlacementValues::Colors(const char* key,
                                                   std::vector<std::uint32_t> fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    std::vector<std::uint32_t> out;
    if (v->is_array())
        for (const json& entry : *v)
            if (entry.is_string())
                if (std::optional<std::uint32_t> c = ParseColorText(entry.get<std::string>()))
                    out.push_back(*c);
    // All or nothing: one bad entry makes the sizes differ and the whole list is replaced. An
    // empty list is refused too. Unlike Color, entries must be texts, not numbers.
    if (!out.empty() && out.size() == v->size()) return out;
    Warn(key, *v, "a list of colours \"#RRGGBB\"", "its default");
    return fallback;
}

glm::vec2 PlacementValues::Vec2(const char* key, glm::vec2 fallback) const {
    const json* v = Find(key);
    return v ? Vec2(*v, key, fallback) : fallback;
}

// Takes a value already in hand, with the key serving only the warning. The second number is a z
// but is returned in the vector's y.
glm::vec2 PlacementValues::Vec2(const json& v, const char* key, glm::vec2 fallback) const {
    if (v.is_array() && v.size() == 2 && FiniteNumber(v[0]) && FiniteNumber(v[1]))
        return {v[0].get<float>(), v[1].get<float>()};
    Warn(key, v, "[x, z]", "[" + Number(fallback.x) + ", " + Number(fallback.y) + "]");
    return fallback;
}

glm::vec3 PlacementValues::Vec3(const char* key, const glm::vec3& fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    // The size is tested before the elements are read, and integers are accepted as well as
    // fractions.
    if (v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), FiniteNumber))
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    Warn(key, *v, "[x, y, z]",
         "[" + Number(fallback.x) + ", " + Number(fallback.y) + ", " + Number(fallback.z) + "]");
    return fallback;
}

void PlacementValues::Warn(const char* key, const json& v, const std::string& expected,
                           const std::string& fallback) const {
    Log::Warn(who_, ": \"", key, "\" is ", v.dump(), ", not ", expected, "; using ", fallback);
}

}  // namespace hm
