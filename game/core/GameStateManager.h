#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Delegate.h"
#include "game/core/GameState.h"

namespace hm {

// The game's current screen and the notification of its changes. The state is process-wide and
// static; the component is the boot scene's owner of it.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class GameStateManager : public Component {
public:
    using StateDelegate = Delegate<void(GameState current, GameState last, Object* data)>;

    // Subscribers to every change, called in subscription order. Subscribing and unsubscribing
    // swap in a new immutable list with a compare-and-swap loop, so a handler that unsubscribes
    // while being notified never disturbs the notification in progress.
    class StateChangedEvent {
    public:
        void Add(const StateDelegate& handler);
        // Removes the last subscription equal to handler.
        void Remove(const StateDelegate& handler);
        void Clear();
        int Count() const;
        void Invoke(GameState current, GameState last, Object* data) const;

    private:
        using List = std::vector<StateDelegate>;
        std::atomic<std::shared_ptr<const List>> handlers_;
    };

    static inline StateChangedEvent OnStateChanged;
    static inline Ref<GameStateManager> Instance;

    void Awake() override;

    static void LoadMain(Object* data);
    static void SceneFarm(Object* data);
    static void SceneDecoRoom(Object* data);

    static GameState LastState() { return lastState; }
    static GameState CurrentState() { return currentState; }

    // Back to None/None, for a new run in the same process (tests).
    static void ResetState();

private:
    static void ChangeState(GameState next, Object* data);

    static inline GameState lastState = GameState::None;
    static inline GameState currentState = GameState::None;
};

}  // namespace hm
