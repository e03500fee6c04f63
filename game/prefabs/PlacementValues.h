#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace hm {

// The values of a scene placement, read with a default for each one that is missing: the one
// reader every prefab builder uses. A value that is there but unusable (wrong kind, out of range)
// is logged as `who: "key" is <value>, not <what was expected>; using <default>` and takes its
// default, so a broken scene file never stops the build of an object.
class PlacementValues {
public:
    PlacementValues(const nlohmann::json& values, std::string who) : values_(values), who_(std::move(who)) {}

    // The placement's "name" when it is a text, else fallback.
    static std::string NameOf(const nlohmann::json& values, const std::string& fallback);

    bool Has(const char* key) const;
    // The value under key, or null when there is none.
    const nlohmann::json* Find(const char* key) const;

    float Float(const char* key, float fallback, float lo, float hi) const;
    int Int(const char* key, int fallback, int lo, int hi) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, const std::string& fallback) const;
    // A colour "#RRGGBB" (or the number 0xRRGGBB, as code hands the product table's colours on).
    std::uint32_t Color(const char* key, std::uint32_t fallback) const;
    // A list of colours "#RRGGBB", none of them unusable and at least one.
    std::vector<std::uint32_t> Colors(const char* key, std::vector<std::uint32_t> fallback) const;
    // [x, z] on the ground.
    glm::vec2 Vec2(const char* key, glm::vec2 fallback) const;
    // [x, z] of an entry inside a value (a path's ends), reported under the value's key.
    glm::vec2 Vec2(const nlohmann::json& v, const char* key, glm::vec2 fallback) const;
    glm::vec3 Vec3(const char* key, const glm::vec3& fallback) const;

    // Reports a value the builder cannot use and the default it takes instead.
    void Warn(const char* key, const nlohmann::json& v, const std::string& expected,
              const std::string& fallback) const;

private:
    const nlohmann::json& values_;
    std::string who_;
};

}  // namespace hm
