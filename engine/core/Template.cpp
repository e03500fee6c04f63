/*
 * Builds prefab instances inside a World build scope and keeps the process-wide table of builders
 * by name. FromRegistry copies a builder into the template, so clearing the table later leaves
 * that template able to build.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace hm {

Template Template::FromRegistry(const std::string& prefab, nlohmann::json values) {
    const PrefabBuilder* b = PrefabRegistry::Find(prefab);
    return b ? Template(prefab, *b, std::move(values)) : Template();
}

GameObject* Template::Instantiate(Transform* parent) const {
    if (!builder_) return nullptr;
    World& world = World::Current();
    World::BuildScope build(world);
    GameObject* go = builder_(*this, parent);
    return go;
}

GameObject* Template::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent) const {
    if (!builder_) return nullptr;
    World& world = World::Current();
    // The scope stays open until return, so the pose is set before this scope can let the new tree
    // wake, and Awake reads the requested position and rotation. Both are world values, whatever
    // the parent.
    World::BuildScope build(world);
    GameObject* go = builder_(*this, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

std::map<std::string, PrefabBuilder>& PrefabRegistry::Table() {
    static std::map<std::string, PrefabBuilder> table;
    return table;
}

void PrefabRegistry::Register(const std::string& name, PrefabBuilder builder) {
    Table()[name] = std::move(builder);
}

const PrefabBuilder* PrefabRegistry::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

void PrefabRegistry::Clear() {
    Table().clear();
}

}  // namespace hm
