#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/time/Ease.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tween.h"

namespace hm {

// Owns and advances the World's tweens and sequences (see Tween.h and Sequence.h). Tick advances
// every tween that exists when it begins, in creation order, so of two tweens on one value the
// later one wins; tweens created by callbacks during Tick start on the next frame. Records are
// pooled: in steady state a frame allocates nothing.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Tick();
    // Top-level tweens and sequences still running.
    size_t activeCount() const;

private:
    friend class TweenControl;
    friend class Tween;
    friend class Sequence;

    enum class Kind : uint8_t {
        Value,
        Move,
        LocalMove,
        Scale,
        Rotate,
        LocalRotate,
        RotateBy,
        LocalRotateBy,
        Shake,
        Jump,
        Sequence,
    };
    enum class Status : uint8_t { Running, Done, Lost };
    enum class PendingKill : uint8_t { None, Kill, Complete };

    struct Element {
        uint32_t slot;  // the tween's record; unused for callbacks
        bool isCallback;
        double start;
        double end;
        std::function<void()> callback;
    };

    struct Node {
        uint32_t slot = 0;
        uint32_t generation = 1;
        bool inUse = false;
        Kind kind = Kind::Value;
        bool hasTarget = false;
        Ref<Object> target;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;  // −1: forever
        bool unscaled = false;
        float duration = 0.f;
        double delayLeft = 0.0;
        double elapsed = 0.0;  // since the delay ended
        bool started = false;
        bool killed = false;
        bool busy = false;  // being advanced: kills wait until it is done
        PendingKill pendingKill = PendingKill::None;
        int64_t parent = -1;  // the sequence that drives it

        glm::vec4 from{0.f};
        glm::vec4 to{0.f};
        glm::quat qFrom{1.f, 0.f, 0.f, 0.f};
        glm::quat qTo{1.f, 0.f, 0.f, 0.f};
        int count = 0;       // jumps, or shake vibrato
        float amount = 0.f;  // jump height, or shake randomness
        bool fadeOut = false;
        uint32_t seed = 0;
        std::function<glm::vec4()> get;
        std::function<void(const glm::vec4&)> set;
        std::function<void()> onComplete;

        std::vector<Element> elements;  // sequences: sorted by start
        double seqDuration = 0.0;
        double lastStart = 0.0;
        double prevPos = -1.0;  // sequence position of the last frame; −1: before the start
        int prevLoop = 0;
        bool lost = false;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    static TweenManager* Of(const TweenControl& handle);
    Node* Resolve(const TweenControl& handle);
    const Node* Resolve(const TweenControl& handle) const;

    Node& NewNode(Kind kind, Object* target, float duration);
    template <class H>
    H HandleOf(const Node& n) const;
    Tween Create(Kind kind, Transform* target, glm::vec3 to, float duration);
    Tween CreateValue(Object* target, std::function<glm::vec4()> get,
                      std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration);

    bool Startup(Node& n);
    bool Apply(Node& n, float eased);
    Status GotoTween(Node& n, double elapsed, int loops, bool forceEnd, bool forward);
    Status GotoSequence(Node& n, double elapsed, bool forceEnd);
    void Render(Node& seq, double from, double to);
    void Rewind(Node& seq);
    void Advance(Node& n, double dt);
    void Finish(Node& n, bool runOnComplete);
    void KillNode(Node& n, bool complete);
    void CompleteNow(Node& n);
    bool Targets(const Node& n, const Object* target) const;
    bool IsActive(const Node& n) const;
    void Release(Node& n);
    void AddToSequence(Node& seq, const TweenControl& tween, double at, bool append);

    std::deque<Node> nodes_;  // a deque: records keep their address while callbacks add tweens
    std::vector<uint32_t> freeSlots_;
    std::vector<Entry> roots_;  // top-level tweens in creation order
    uint64_t serial_;
    uint32_t nextSeed_ = 1;
    bool ticking_ = false;
};

}  // namespace hm
