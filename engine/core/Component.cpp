/*
 * Forwards a component's requests to its GameObject for identity and to the current World for
 * activation, routines and delayed calls. The component passes itself as the owner, which is how
 * StopAllCoroutines and CancelInvoke say whose work to end. gameObject_ is set only after
 * construction, so a constructor cannot use the accessors or start routines.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"

namespace hm {

Component::~Component() {
    // A component can be destroyed with no World current, so that is checked before asking the
    // World to forget this pointer.
    if (World::HasCurrent()) World::Current().ForgetComponent(this);
}

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the World is called, so callbacks that run from there read the new value from
    // enabled().
    enabled_ = enabled;
    if (enabled)
        World::Current().ActivateComponent(this);
    else
        World::Current().DeactivateComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // A disabled or inactive component cannot run routines: they would never be resumed. Awake
    // may start them (the component is about to go live).
    if (destroyed_ || !enabled_ || !gameObject_->activeInHierarchy()) return RoutineHandle();
    return World::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    World::Current().routines().Stop(handle);
}
void Component::StopAllCoroutines() {
    World::Current().routines().StopAll(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    // The -1 fills the place where InvokeRepeating passes its repeat rate, because this call
    // happens once.
    World::Current().scheduler().Invoke(this, std::move(name), delay, -1.f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call) {
    World::Current().scheduler().Invoke(this, std::move(name), delay, repeatRate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    World::Current().scheduler().CancelInvoke(this, name);
}
void Component::CancelInvoke() {
    World::Current().scheduler().CancelInvoke(this, {});
}
bool Component::IsInvoking(std::string_view name) const {
    return World::Current().scheduler().IsInvoking(this, name);
}

}  // namespace hm
