#include "game/presentation/LanguageFont.h"

#include "engine/ui/Text.h"

namespace hm {

// The rim is computed from the font size at this moment: ratio 0.12 at size 50 gives 6. A later
// size change needs another call.
void LanguageFont::ApplyTo(Text& text) const {
    text.font = font;
    text.outlineWidth = text.fontSize * outlineRatio;
    text.outlineColor = outlineColor;
}

}  // namespace hm
