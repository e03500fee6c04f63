#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/EventID.h"
#include "game/core/MessageBuyMoreProduct.h"
#include "game/core/MessageMission.h"
#include "game/core/MessageUIAction.h"
#include "game/core/MessageUILoading.h"
#include "game/core/MessageUIMachine.h"
#include "game/core/StatusPlayer.h"

namespace hm {

class Transform;
class CustomerController;

// The parameter each event carries; void means none. Listeners take it by value or const
// reference; posting anything else does not compile (see Postable).
template <EventID E>
struct EventParam {
    using type = void;
};

#define HM_EVENT_PARAM(id, T)        \
    template <>                      \
    struct EventParam<EventID::id> { \
        using type = T;              \
    }

HM_EVENT_PARAM(OnChangeAnimPlayer, StatusPlayer);
HM_EVENT_PARAM(OnShowUIAction, MessageUIAction);
HM_EVENT_PARAM(OnShowUIMachine, MessageUIMachine);
HM_EVENT_PARAM(OnShowUIOder, Transform*);
HM_EVENT_PARAM(OnShowUICustomer, CustomerController*);
HM_EVENT_PARAM(OnShowUIStorage, Transform*);
HM_EVENT_PARAM(OnShowUITree, bool);
HM_EVENT_PARAM(OnShowLoading, MessageUILoading);
HM_EVENT_PARAM(OnChangeExp, float);
HM_EVENT_PARAM(ViewCameraFollowName, std::string);
HM_EVENT_PARAM(OnBuyMoreProduct, MessageBuyMoreProduct);
HM_EVENT_PARAM(OnChangeMainUI, bool);
HM_EVENT_PARAM(OnShowUIDeco, int);
HM_EVENT_PARAM(OnChangeDeco, int);
HM_EVENT_PARAM(OnRewardGem, Transform*);  // may be null: no start point for the effect
HM_EVENT_PARAM(OnRewardGold, Transform*);
HM_EVENT_PARAM(OnUpdateMission, MessageMission);
HM_EVENT_PARAM(OnBundle, int);

#undef HM_EVENT_PARAM

template <EventID E>
using EventParamT = typename EventParam<E>::type;

namespace event_detail {

template <class T, class P>
constexpr bool PostableAs() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_void_v<T>) {
        return false;
    } else if constexpr (std::is_same_v<D, T>) {
        return true;
    } else if constexpr (std::is_pointer_v<T>) {
        // A null pointer, or a pointer to a derived class.
        return std::is_same_v<D, std::nullptr_t> || (std::is_pointer_v<D> && std::is_convertible_v<D, T>);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::is_convertible_v<const P&, std::string_view>;
    } else {
        return false;
    }
}

}  // namespace event_detail

// Whether a value of type P may be posted with event E: exactly the event's type, except that a
// pointer parameter also takes null or a derived pointer, and a text takes any string type.
// Numbers are never converted (an int is not a float, a bool is not an int).
template <EventID E, class P>
concept Postable = event_detail::PostableAs<EventParamT<E>, P>();

// Events whose poster may give no parameter: those without one, and those whose parameter is a
// pointer (posted as null).
template <EventID E>
concept PostableWithoutParam = std::is_void_v<EventParamT<E>> || std::is_pointer_v<EventParamT<E>>;

}  // namespace hm
