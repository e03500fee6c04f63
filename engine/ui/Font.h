#pragma once

#include <memory>
#include <string>

#include "engine/ui/FontFace.h"

namespace hm {

// A font asset as labels name it: a regular and a bold face of one family. Characters the
// faces lack fall back to the colour emoji, then to nothing.
class Font {
public:
    Font(std::unique_ptr<FontFace> regular, std::unique_ptr<FontFace> bold);

    // DejaVu Sans (regular and bold): Latin, Latin Extended and Vietnamese.
    static Font& Default();

    // The bold face when asked for and present, else the regular one; null only for a font
    // whose files could not be read.
    FontFace* Face(bool bold) const;

private:
    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
};

}  // namespace hm
