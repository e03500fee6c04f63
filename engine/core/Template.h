#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace hm {

class GameObject;
class Transform;
class Template;

using PrefabBuilder = std::function<GameObject*(const Template&, Transform* parent)>;

// A prefab: a builder function together with the values it is built with. Instantiating runs the
// builder in a build scope, so Awake and OnEnable of the new tree run once it is complete. Pooled
// and listed objects are made from templates, never by copying a live object.
class Template {
public:
    Template() = default;
    Template(std::string prefab, PrefabBuilder builder, nlohmann::json values = nlohmann::json::object())
        : prefab_(std::move(prefab)), builder_(std::move(builder)), values_(std::move(values)) {}

    // A template of a prefab registered by name, or an empty one if the name is unknown.
    static Template FromRegistry(const std::string& prefab, nlohmann::json values = nlohmann::json::object());

    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr) const;

    const std::string& prefab() const { return prefab_; }
    const nlohmann::json& values() const { return values_; }
    bool valid() const { return bool(builder_); }

private:
    std::string prefab_;
    PrefabBuilder builder_;
    nlohmann::json values_;
};

// Prefab builders by name, so scene files can name them.
class PrefabRegistry {
public:
    static void Register(const std::string& name, PrefabBuilder builder);
    static const PrefabBuilder* Find(const std::string& name);
    static void Clear();

private:
    static std::map<std::string, PrefabBuilder>& Table();
};

}  // namespace hm
