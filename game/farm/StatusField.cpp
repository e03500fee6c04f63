/*
 * Converts a crop field's state to and from its saved name, with parsing built on the naming
 * function so both directions agree.
 */
#include "game/farm/StatusField.h"

namespace hm {

std::string_view StatusFieldName(StatusField status) {
    switch (status) {
        case StatusField::free:
            return "free";
        case StatusField::growing:
            return "growing";
        case StatusField::havest:
            // This spelling is part of the save format; changing it would make stored values
            // unreadable.
            return "havest";
    }
    return "free";
}

std::optional<StatusField> ParseStatusField(std::string_view name) {
    for (StatusField s : {StatusField::free, StatusField::growing, StatusField::havest})
        if (name == StatusFieldName(s)) return s;
    return std::nullopt;
}

}  // namespace hm
