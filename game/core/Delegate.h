#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace hm {

// A callback bound to one method of one object (or to one free function). Two delegates are equal
// when they name the same target and the same method, so a listener can remove itself with a
// freshly made delegate. A target that is an engine object is remembered by its handle as well:
// once that object is destroyed the delegate reads as dead and callers skip it instead of calling
// into freed memory.
template <class Sig>
class Delegate;

template <class... A>
class Delegate<void(A...)> {
public:
    using Stub = void (*)(void*, A...);

    Delegate() = default;

    template <auto Method, class T>
    static Delegate Bind(T* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind<&Class::Method>(object)");
        static_assert(std::is_invocable_v<decltype(Method), T*, A...>,
                      "the method does not take these arguments");
        return FromStub(target, &MemberStub<Method, T>);
    }

    template <auto Function>
    static Delegate Bind() {
        static_assert(std::is_invocable_v<decltype(Function), A...>,
                      "the function does not take these arguments");
        Delegate d;
        d.stub_ = &FreeStub<Function>;
        return d;
    }

    // The low-level form for adapters that need their own stub; the stub is the method's identity.
    template <class T>
    static Delegate FromStub(T* target, Stub stub) {
        Delegate d;
        d.target_ = const_cast<void*>(static_cast<const void*>(target));
        d.stub_ = stub;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                d.slot_ = static_cast<const Object*>(target)->SlotIndex();
                d.generation_ = static_cast<const Object*>(target)->SlotGeneration();
            }
        }
        return d;
    }

    explicit operator bool() const { return stub_ != nullptr; }
    // Bound, and its target (when it is an engine object) still exists.
    bool IsAlive() const { return stub_ && (generation_ == 0 || Object::Resolve(slot_, generation_)); }
    const void* target() const { return target_; }

    void operator()(A... args) const { stub_(target_, std::forward<A>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target_ == b.target_ && a.stub_ == b.stub_ && a.slot_ == b.slot_ &&
               a.generation_ == b.generation_;
    }

private:
    template <auto Method, class T>
    static void MemberStub(void* target, A... args) {
        std::invoke(Method, static_cast<T*>(target), std::forward<A>(args)...);
    }
    template <auto Function>
    static void FreeStub(void*, A... args) {
        std::invoke(Function, std::forward<A>(args)...);
    }

    void* target_ = nullptr;
    Stub stub_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0: not an engine object, nothing to check
};

}  // namespace hm
