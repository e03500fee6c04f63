#include "game/prefabs/PlacementValues.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace hm {

using nlohmann::json;

namespace {

std::string Number(float v) {
    json j = v;
    return j.dump();
}

}  // namespace

bool PlacementValues::Has(const char* key) const {
    return values_.is_object() && values_.contains(key);
}

float PlacementValues::Float(const char* key, float fallback, float lo, float hi) const {
    if (!Has(key)) return fallback;
    const json& v = values_.at(key);
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d >= lo && d <= hi) return float(d);
    }
    Warn(key, v, "a number from " + Number(lo) + " to " + Number(hi), Number(fallback));
    return fallback;
}

bool PlacementValues::Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const json& v = values_.at(key);
    if (v.is_boolean()) return v.get<bool>();
    Warn(key, v, "true or false", fallback ? "true" : "false");
    return fallback;
}

std::string PlacementValues::String(const char* key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    const json& v = values_.at(key);
    if (v.is_string()) return v.get<std::string>();
    Warn(key, v, "a text", "\"" + fallback + "\"");
    return fallback;
}

glm::vec3 PlacementValues::Vec3(const char* key, const glm::vec3& fallback) const {
    if (!Has(key)) return fallback;
    const json& v = values_.at(key);
    if (v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& c) {
            return c.is_number() && std::isfinite(c.get<double>());
        }))
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    Warn(key, v, "[x, y, z]",
         "[" + Number(fallback.x) + ", " + Number(fallback.y) + ", " + Number(fallback.z) + "]");
    return fallback;
}

void PlacementValues::Warn(const char* key, const json& v, const std::string& expected,
                           const std::string& fallback) const {
    Log::Warn(who_, ": \"", key, "\" is ", v.dump(), ", not ", expected, "; using ", fallback);
}

}  // namespace hm
