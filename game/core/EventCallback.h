#pragma once

#include <functional>
#include <tuple>
#include <type_traits>

#include "game/core/Delegate.h"
#include "game/core/EventParam.h"

namespace hm {

namespace event_detail {

template <class M>
struct MethodArgs;
template <class C, class R, class... A>
struct MethodArgs<R (C::*)(A...)> {
    using args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MethodArgs<R (C::*)(A...) const> : MethodArgs<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodArgs<R (C::*)(A...) noexcept> : MethodArgs<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodArgs<R (C::*)(A...) const noexcept> : MethodArgs<R (C::*)(A...)> {};
template <class R, class... A>
struct MethodArgs<R (*)(A...)> {
    using args = std::tuple<A...>;
};
template <class R, class... A>
struct MethodArgs<R (*)(A...) noexcept> : MethodArgs<R (*)(A...)> {};

// A handler of an event with parameter T takes exactly T (by value or const reference); a handler
// of an event without one takes nothing.
template <class T, class M>
constexpr bool HandlerFits() {
    using Args = typename MethodArgs<M>::args;
    if constexpr (std::is_void_v<T>) {
        return std::tuple_size_v<Args> == 0;
    } else if constexpr (std::tuple_size_v<Args> != 1) {
        return false;
    } else {
        using A = std::tuple_element_t<0, Args>;
        return std::is_same_v<A, T> || std::is_same_v<A, const T&>;
    }
}

}  // namespace event_detail

// A listener of event E: one method of one object (or one free function) taking the event's
// parameter. Equal by target and method, so the same listener can be removed with a new one.
template <EventID E>
class EventCallback {
public:
    using Param = EventParamT<E>;
    using Erased = Delegate<void(const void*)>;

    EventCallback() = default;

    template <auto Method, class T>
    static EventCallback Bind(T* target) {
        static_assert(event_detail::HandlerFits<Param, decltype(Method)>(),
                      "the handler must take exactly this event's parameter (see EventParam.h)");
        return EventCallback(Erased::FromStub(target, &MemberAdapter<Method, T>));
    }

    template <auto Function>
    static EventCallback Bind() {
        static_assert(event_detail::HandlerFits<Param, decltype(Function)>(),
                      "the handler must take exactly this event's parameter (see EventParam.h)");
        return EventCallback(Erased::FromStub(static_cast<void*>(nullptr), &FreeAdapter<Function>));
    }

    const Erased& erased() const { return erased_; }
    explicit operator bool() const { return bool(erased_); }
    friend bool operator==(const EventCallback& a, const EventCallback& b) { return a.erased_ == b.erased_; }

private:
    explicit EventCallback(Erased erased) : erased_(erased) {}

    template <auto Method, class T>
    static void MemberAdapter(void* target, const void* param) {
        if constexpr (std::is_void_v<Param>)
            std::invoke(Method, static_cast<T*>(target));
        else
            std::invoke(Method, static_cast<T*>(target), *static_cast<const Param*>(param));
    }
    template <auto Function>
    static void FreeAdapter(void*, const void* param) {
        if constexpr (std::is_void_v<Param>)
            std::invoke(Function);
        else
            std::invoke(Function, *static_cast<const Param*>(param));
    }

    Erased erased_;
};

}  // namespace hm
