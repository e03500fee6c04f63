#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace hm {

// The values of a scene placement, read with a default for each one that is missing. A value
// that is there but unusable (wrong kind, out of range) is logged with the object's name and the
// key, and takes its default, so a broken scene file never stops the build of an object.
class PlacementValues {
public:
    PlacementValues(const nlohmann::json& values, std::string who) : values_(values), who_(std::move(who)) {}

    bool Has(const char* key) const;
    float Float(const char* key, float fallback, float lo, float hi) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, const std::string& fallback) const;
    glm::vec3 Vec3(const char* key, const glm::vec3& fallback) const;

private:
    void Warn(const char* key, const nlohmann::json& v, const std::string& expected,
              const std::string& fallback) const;

    const nlohmann::json& values_;
    std::string who_;
};

}  // namespace hm
