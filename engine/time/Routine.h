#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hm {

class RoutineRunner;

// Names a routine started on a RoutineRunner. Empty by default; reads as not running once the
// routine has ended or been stopped, or once its World is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineRunner;
    RoutineHandle(uint64_t runner, uint32_t slot, uint32_t generation)
        : runner_(runner), slot_(slot), generation_(generation) {}

    uint64_t runner_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {

enum class WaitKind : uint8_t { NextFrame, Seconds, SecondsUnscaled, Until, Handle };

// What a suspended routine waits for. It lives in the runner's record of the routine; the
// awaiters below fill it in when they suspend.
struct RoutineWait {
    WaitKind kind = WaitKind::NextFrame;
    int64_t suspendFrame = 0;  // waits only count frames after the one they began in
    double remaining = 0.0;
    const std::function<bool()>* until = nullptr;  // owned by the suspended awaiter
    RoutineHandle awaited;
    std::coroutine_handle<> leaf;  // the innermost frame of a chain of nested routines
};

}  // namespace detail

// The return type of a timed routine, a C++20 coroutine:
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
// It does nothing until handed to Component::StartCoroutine (or RoutineRunner::Start), which owns
// it from then on. `co_await Other()` runs a nested routine to its end, under the same owner, and
// then resumes the caller; stopping the caller destroys the nested frames too.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineWait* wait = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        Handle await_suspend(Handle caller) noexcept {
            child.promise().parent = caller;
            child.promise().wait = caller.promise().wait;
            child.promise().wait->leaf = child;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return bool(handle_); }
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.wait->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

namespace detail {

struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct SecondsAwaiter {
    float seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct HandleAwaiter {
    RoutineHandle handle;
    bool await_ready() const { return !handle.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

// Every wait below lasts at least until the next frame's routine pass, so a loop over an
// already-true condition still yields once per frame.

// Scaled game time: frozen while Time::timeScale() is 0.
inline detail::SecondsAwaiter WaitSeconds(float seconds) {
    return {seconds, false};
}
// Real time, ignoring the time scale.
inline detail::SecondsAwaiter WaitSecondsUnscaled(float seconds) {
    return {seconds, true};
}
inline detail::FrameAwaiter NextFrame() {
    return {};
}
// Checked once per frame, from the next frame on.
inline detail::UntilAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}
// `co_await handle` waits for a routine started elsewhere; it goes on at once if that one is not
// running.
inline detail::HandleAwaiter operator co_await(const RoutineHandle& handle) {
    return {handle};
}

}  // namespace hm
