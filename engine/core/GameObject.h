#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace hm {

class Component;
class Transform;
class World;
class Scene;

// A node of a scene: a name, a tag, an active flag, a Transform (always its first component),
// its other components and its children. Its scene (for a root) or its parent owns it.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an active object under parent, or at the root of the scene objects are created in
    // (the scene being built, else the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a Transform subclass (the interface uses RectTransform).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    // The first active object with this name / tag in any loaded scene.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parentObject() const { return parent_; }
    bool IsDestroyed() const { return destroyQueued_; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend void DestroyImmediate(GameObject* object);

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent);
    Component* AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    // OnDestroy of every component below and on o, children first.
    static void CallOnDestroy(GameObject* o, World& world);

    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachToOwner(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene, int index);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
};

// Destruction is deferred to the end of the frame; Refs read null from then on.
void Destroy(GameObject* object, float delay = 0.f);
void Destroy(Component* component);
// Immediate destruction, for scene unloading and tests; never call it from a callback of the
// object being destroyed.
void DestroyImmediate(GameObject* object);

}  // namespace hm

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace hm {

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<TTransform>())),
                 parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace hm
