/*
 * Builds, searches, activates and tears down the tree of scene objects. A new object is first
 * placed in its parent's children_ or a scene's roots_, the list that owns it, and then
 * RefreshActiveInHierarchy works out its effective state and passes a change on to its components
 * and children. Immediate destruction runs in the order deactivate, OnDestroy, detach, free.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Scheduler.h"

namespace hm {

GameObject::GameObject(std::string n, std::unique_ptr<Transform> transform) : name(std::move(n)) {
    transform_ = transform.get();
    // Set by hand because the transform does not pass through AttachComponent, which does this for
    // the other components.
    transform_->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children before components, so a child never outlives the transform it hangs from.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<Transform>())),
                 parent);
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    if (parent)
        raw->AttachToOwner(std::move(object), parent->gameObject(), nullptr, -1);
    else
        raw->AttachToOwner(std::move(object), nullptr, &World::Current().CreationScene(), -1);
    // activeInHierarchy_ starts false, so this first refresh is what activates the object, and it
    // needs the parent link made above.
    raw->RefreshActiveInHierarchy();
    return raw;
}

namespace {

GameObject* FindIn(GameObject* o, std::string_view name, bool byTag) {
    // Nothing below an inactive object can be active, so the whole subtree is skipped.
    if (!o->activeInHierarchy()) return nullptr;
    if (!o->IsDestroyed() && (byTag ? o->tag == name : o->name == name)) return o;
    for (const auto& c : o->children())
        if (GameObject* f = FindIn(c.get(), name, byTag)) return f;
    return nullptr;
}

GameObject* FindAnywhere(std::string_view name, bool byTag) {
    for (Scene* s : World::Current().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* f = FindIn(root, name, byTag)) return f;
    return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindAnywhere(name, false);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindAnywhere(tag, true);
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // A root counts as having an active parent. A child with activeSelf_ true under an inactive
    // parent gets false, so switching it on changes nothing until the parent's own refresh reaches
    // it.
    const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (now == activeInHierarchy_) return;
    // Stored before any callback runs, so a nested SetActive compares against the new state and
    // the loop below can notice that it was reversed.
    activeInHierarchy_ = now;
    World& world = World::Current();
    // Indexes, not iterators: callbacks may add components or reparent children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c == transform_) continue;
        if (now)
            world.ActivateComponent(c);
        else
            world.DeactivateComponent(c);
        if (activeInHierarchy_ != now) return;  // a callback flipped us back; that call finished the job
    }
    if (!now) world.scheduler().OnOwnerDisabled(this);
    // Children come last because each reads this object's updated flag; one whose own flag is off
    // sees no change and stops there.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before activation, since callbacks may already ask for gameObject() or transform().
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) World::Current().ActivateComponent(raw);
    return raw;
}

// The returned pointer is the only owner left, so dropping it destroys the object; it is null if
// no list held the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    std::unique_ptr<GameObject> self;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
        if (it != list->end()) {
            // Moved out before the erase, which would otherwise destroy this object while its
            // method is running.
            self = std::move(*it);
            list->erase(it);
        }
    }
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void GameObject::AttachToOwner(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene,
                               int index) {
    std::vector<std::unique_ptr<GameObject>>& list = parent ? parent->children_ : scene->roots_;
    parent_ = parent;
    scene_ = parent ? nullptr : scene;
    // A negative or too large index appends: with 3 entries, -1 and 5 both become 3, while 1
    // inserts before the second entry.
    if (index < 0 || index > int(list.size())) index = int(list.size());
    list.insert(list.begin() + index, std::move(self));
}

void Destroy(GameObject* object, float delay) {
    if (object) World::Current().QueueDestroy(object, delay);
}

void Destroy(Component* component) {
    if (component) World::Current().QueueDestroy(component);
}

void GameObject::CallOnDestroy(GameObject* o, World& world) {
    for (size_t i = 0; i < o->children().size(); ++i) CallOnDestroy(o->children()[i].get(), world);
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (c != o->transform()) world.DestroyComponentNow(c);
    }
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    World& world = World::Current();
    // Marked first, so Find and IsDestroyed already treat the object as gone while its OnDisable
    // and OnDestroy callbacks run.
    object->destroyQueued_ = true;
    // Disabling first gives every component its OnDisable (and trigger zones their exit).
    object->activeSelf_ = false;
    object->RefreshActiveInHierarchy();
    GameObject::CallOnDestroy(object, world);
    auto owned = object->DetachFromOwner();
    owned.reset();
}

}  // namespace hm
