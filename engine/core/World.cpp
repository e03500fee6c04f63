/*
 * Runs the game frame by frame and drives components through their lifecycle. ActivateComponent
 * calls Awake and OnEnable, adds the component to live_ and queues its Start; RunStarts delivers
 * that, and from then on ForEachLive reaches it for updates. Inside a build scope the waking is
 * postponed to FlushActivations. Deactivation leaves a null hole in live_, which CompactLive
 * closes near the end of Step, after the frame's walks over the list. Scene operations and queued
 * destruction are likewise collected first and carried out at set points of the frame.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/time/TweenManager.h"

namespace hm {

World* World::current_ = nullptr;

namespace {
constexpr int kMaxFixedStepsPerFrame = 5;
}

World::World()
    : routines_(std::make_unique<RoutineRunner>()),
      scheduler_(std::make_unique<Scheduler>()),
      tweens_(std::make_unique<TweenManager>()),
      mainThread_(std::make_unique<MainThreadQueue>()) {
    current_ = this;
    Time::Reset();
    live_.reserve(1024);
    pendingStart_.reserve(256);
    startBuffer_.reserve(256);
}

World::~World() {
    // Components reach their World through Current() while they are torn down, even when a
    // newer World was made first (a test replacing its world).
    World* newer = current_ == this ? nullptr : current_;
    current_ = this;
    // Scenes go first because deactivating their components calls into routines_ and scheduler_,
    // which must still exist.
    DestroyAllScenes();
    systems_.clear();
    tweens_.reset();
    scheduler_.reset();
    routines_.reset();
    current_ = newer;
}

World& World::Current() {
    return *current_;
}
bool World::HasCurrent() {
    return current_ != nullptr;
}

void World::DestroyAllScenes() {
    // Newest scene first, roots last to first, so the boot scene's managers outlive the rest.
    while (!scenes_.empty()) {
        Scene* s = scenes_.back().get();
        while (!s->roots_.empty()) DestroyImmediate(s->roots_.back().get());
        scenes_.pop_back();
    }
    activeScene_ = nullptr;
}

// ---- frame -------------------------------------------------------------------------------------

void World::Step(float dt) {
    Time::BeginFrame(dt);
    mainThread_->Drain();
    ProcessSceneOps();
    ForEachSystem([&](WorldSystem& s) { s.BeginFrame(); });
    RunStarts();
    RunFixedSteps();
    RunStarts();
    ForEachLive([](Component* c) { c->Update(); });
    ForEachSystem([&](WorldSystem& s) { s.AfterUpdate(); });
    routines_->Tick();
    scheduler_->Tick();
    tweens_->Tick();
    ForEachLive([](Component* c) { c->LateUpdate(); });
    ForEachSystem([&](WorldSystem& s) { s.AfterLateUpdate(); });
    ProcessDestroyQueue();
    CompactLive();
    ForEachSystem([&](WorldSystem& s) { s.EndFrame(); });
}

void World::RunFor(float seconds, float dt) {
    // Adding a half rounds to the nearest frame count, so a quotient of 59.999 gives 60 frames
    // rather than 59.
    const int frames = int(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool World::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    float elapsed = 0.f;
    // The test comes before the step, so a condition that already holds costs no frame, and the
    // result of the last step is still checked.
    while (!pred()) {
        if (elapsed >= maxSeconds) return false;
        Step(dt);
        elapsed += dt;
    }
    return true;
}

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
    // By index: a callback may add a system (the first agent or collider of its kind).
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].second);
}

template <class Fn>
void World::ForEachLive(Fn&& fn) {
    // The list may grow while we walk it; components that joined this frame wait for their Start.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->started_) fn(c);
    }
}

void World::RunStarts() {
    while (!pendingStart_.empty()) {
        startBuffer_.clear();
        // Swapping lets a Start callback queue further components without touching the buffer
        // being walked; the outer loop then starts those too, in the same call.
        std::swap(startBuffer_, pendingStart_);
        for (const Ref<Component>& ref : startBuffer_) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even when the component is no longer live, so that enabling it again can
            // queue its Start anew.
            c->startQueued_ = false;
            if (c->live_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        }
    }
}

void World::RunFixedSteps() {
    const float step = Time::fixedDeltaTime();
    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    // With a step of 0.02 and a frame of 0.05, two steps run and about 0.01 carries over to the
    // next frame. The slack lets a step run when rounding leaves the accumulator just short of it.
    while (fixedAccumulator_ + float(kTimeSlack) >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::SetFixedStepActive(true);
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        ForEachSystem([&](WorldSystem& s) { s.FixedStep(step); });
        Time::SetFixedStepActive(false);
    }
    // After a long stall, drop the backlog rather than spiralling.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

// Slides later entries down over the holes, keeping their order: [A, null, B] becomes [A, B]. Each
// liveIndex_ is rewritten on the way, since DeactivateComponent uses it to find the entry to
// clear. Running this during a walk by index would make the walk skip components.
void World::CompactLive() {
    if (!liveHoles_) return;
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (Component* c = live_[i]) {
            c->liveIndex_ = int(out);
            live_[out++] = c;
        }
    }
    live_.resize(out);
    liveHoles_ = false;
}

int World::liveComponentCount() const {
    return int(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c != nullptr; }));
}

void World::ApplicationPause(bool paused) {
    // Unlike ForEachLive, this also reaches live components whose Start has not run yet.
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->OnApplicationPause(paused);
    ForEachSystem([&](WorldSystem& s) { s.OnApplicationPause(paused); });
}

void World::ApplicationQuit() {
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i]) c->OnApplicationQuit();
    ForEachSystem([&](WorldSystem& s) { s.OnApplicationQuit(); });
}

// ---- lifecycle ---------------------------------------------------------------------------------

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    // The flush runs while the depth is still 1, so components activated by its Awake and OnEnable
    // callbacks join pendingActivation_ for the next pass instead of waking at once.
    if (buildDepth_ == 1) FlushActivations();
    --buildDepth_;
}

void World::FlushActivations() {
    // Every object of the built tree exists now: Awake them all, then enable them all. Objects
    // created by those callbacks queue up and are handled by the next pass.
    std::vector<Ref<GameObject>> batch;
    while (!pendingActivation_.empty()) {
        batch.clear();
        std::swap(batch, pendingActivation_);
        // Held as Refs because an Awake or OnEnable callback may destroy components later in the
        // list; those then read as null and are skipped.
        std::vector<Ref<Component>> comps;
        for (const auto& ref : batch) {
            GameObject* go = ref.Get();
            if (!go) continue;
            for (const auto& c : go->components_)
                if (c.get() != go->transform_) comps.emplace_back(c.get());
        }
        for (const auto& ref : comps) {
            Component* c = ref.Get();
            if (c && !c->awoken_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_) {
                c->awoken_ = true;
                c->Awake();
            }
        }
        for (const auto& ref : comps) {
            Component* c = ref.Get();
            if (c && c->awoken_) ActivateComponent(c);
        }
    }
}

void World::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->destroyed_ || c->live_ || !go->activeInHierarchy_) return;
    if (buildDepth_ > 0 && !c->awoken_) {
        // Components of one object usually arrive in a row, so comparing with the last entry
        // avoids most repeats. A repeat does no harm, because the awoken_ and live_ flags stop a
        // second Awake or OnEnable.
        if (pendingActivation_.empty() || pendingActivation_.back().Get() != go)
            pendingActivation_.emplace_back(go);
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed, deactivated or already enabled this very component, so the
        // conditions are tested again.
        if (c->destroyed_ || c->live_ || !go->activeInHierarchy_) return;
    }
    // A disabled component on an active object has had its Awake by now, but gets OnEnable and
    // Start only once it is enabled.
    if (!c->enabled_) return;
    c->live_ = true;
    c->liveIndex_ = int(live_.size());
    live_.push_back(c);
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
}

void World::DeactivateComponent(Component* c) {
    if (!c->live_) return;
    // Cleared before OnDisable runs, so a nested call from that callback returns early and
    // OnDisable is not repeated.
    c->live_ = false;
    if (c->liveIndex_ >= 0) {
        // The entry is nulled rather than erased: a walk over live_ may be under way, and the
        // other components' stored indices must stay right.
        live_[size_t(c->liveIndex_)] = nullptr;
        liveHoles_ = true;
        c->liveIndex_ = -1;
    }
    c->OnDisable();
    routines_->StopAll(c);
    scheduler_->OnOwnerDisabled(c);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    DeactivateComponent(c);
    c->destroyed_ = true;
    // Repeated here because DeactivateComponent returns early for a component that was not live,
    // leaving its routines untouched.
    routines_->StopAll(c);
    scheduler_->CancelInvoke(c, {});
    // A component that never woke gets no OnDestroy, which keeps the two callbacks paired.
    if (c->awoken_) c->OnDestroy();
}

void World::ForgetComponent(Component* c) {
    if (c->liveIndex_ >= 0) {
        live_[size_t(c->liveIndex_)] = nullptr;
        liveHoles_ = true;
        c->liveIndex_ = -1;
    }
    c->live_ = false;
    if (routines_) routines_->StopAll(c);
    if (scheduler_) scheduler_->CancelInvoke(c, {});
}

void World::QueueDestroy(GameObject* object, float delay) {
    destroyQueue_.push_back({Ref<GameObject>(object), delay});
}

void World::QueueDestroy(Component* component) {
    componentDestroyQueue_.emplace_back(component);
}

void World::ProcessDestroyQueue() {
    if (!componentDestroyQueue_.empty()) {
        // Moved out first, so components queued by OnDisable or OnDestroy wait for the next frame
        // instead of growing the list being walked.
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (const auto& ref : queue) {
            Component* c = ref.Get();
            // A Transform is never removed on its own; it goes only with its object.
            if (!c || c == c->gameObject_->transform_) continue;
            DestroyComponentNow(c);
            auto& list = c->gameObject_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
    }
    if (destroyQueue_.empty()) return;
    const float dt = Time::deltaTime();
    // Entries still waiting are packed to the front in place. A delay of 0.1 with frames of 0.04
    // falls to 0.06, then 0.02, and comes due in the third frame.
    size_t keep = 0;
    std::vector<GameObject*> due;
    for (auto& d : destroyQueue_) {
        if (!d.object) continue;
        d.delay -= dt;
        if (d.delay <= 0.f)
            due.push_back(d.object.Get());
        else
            destroyQueue_[keep++] = d;
    }
    destroyQueue_.resize(keep);
    for (GameObject* go : due) {
        // An earlier entry may have taken this one down with its parent.
        if (Ref<GameObject>(go)) DestroyImmediate(go);
    }
}

// ---- scenes ------------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    sceneRegistry_[buildIndex] = {std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!sceneRegistry_.count(buildIndex)) {
        Log::Error("scene ", buildIndex, " is not registered; the load never completes");
        return op;
    }
    // The unloads are queued ahead of the load, so the other scenes are gone before the new one is
    // built.
    if (mode == LoadSceneMode::Single)
        for (Scene* s : LoadedScenes())
            if (s->buildIndex() != buildIndex)
                sceneOps_.push_back({s->buildIndex(), false, std::make_shared<AsyncOperation>()});
    sceneOps_.push_back({buildIndex, true, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    sceneOps_.push_back({buildIndex, false, op});
    return op;
}

void World::ProcessSceneOps() {
    if (sceneOps_.empty()) return;
    // Taking the list first means that loads requested by builders, lifecycle callbacks or
    // completed handlers are left for the next frame.
    auto ops = std::move(sceneOps_);
    sceneOps_.clear();
    for (auto& op : ops) {
        if (op.load) {
            const SceneEntry& entry = sceneRegistry_.at(op.buildIndex);
            scenes_.push_back(std::make_unique<Scene>(op.buildIndex, entry.name));
            Scene* scene = scenes_.back().get();
            Scene* previous = buildingScene_;
            buildingScene_ = scene;
            BeginBuild();
            entry.builder(*scene);
            EndBuild();
            buildingScene_ = previous;
            // Set only after EndBuild, so Awake and OnEnable of the scene's objects normally see
            // isLoaded() as false; LoadedScenes still lists the scene through buildingScene_.
            scene->isLoaded_ = true;
            if (!activeScene_) activeScene_ = scene;
            ForEachSystem([&](WorldSystem& s) { s.OnSceneLoaded(op.buildIndex); });
        } else {
            Scene* scene = GetSceneByBuildIndex(op.buildIndex);
            if (scene) {
                // Cleared before the teardown, so callbacks of dying objects neither find the
                // scene in LoadedScenes nor can make it active again.
                scene->isLoaded_ = false;
                while (!scene->roots_.empty()) DestroyImmediate(scene->roots_.back().get());
                if (activeScene_ == scene) activeScene_ = nullptr;
                scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(),
                                           [&](const auto& p) { return p.get() == scene; }));
                // The oldest remaining scene takes over when the active one is unloaded.
                if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
                ForEachSystem([&](WorldSystem& s) { s.OnSceneUnloaded(op.buildIndex); });
            }
        }
        // An unload of a scene that is not present also completes. The flags are set before the
        // callback, so it sees a finished operation.
        op.op->progress = 1.f;
        op.op->isDone = true;
        if (op.op->completed) op.op->completed();
    }
}

Scene* World::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded_) return false;
    activeScene_ = scene;
    return true;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->isLoaded_ || s.get() == buildingScene_) out.push_back(s.get());
    return out;
}

Scene& World::CreationScene() {
    if (buildingScene_) return *buildingScene_;
    if (activeScene_) return *activeScene_;
    scenes_.push_back(std::make_unique<Scene>(-1, "Untitled"));
    activeScene_ = scenes_.back().get();
    activeScene_->isLoaded_ = true;
    return *activeScene_;
}

}  // namespace hm
