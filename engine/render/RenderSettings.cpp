/*
 * Holds the one shared settings object, built on first use.
 */
#include "engine/render/RenderSettings.h"

namespace hm {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

}  // namespace hm
