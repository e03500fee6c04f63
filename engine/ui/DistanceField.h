#pragma once

#include <cstdint>
#include <vector>

namespace hm {

// The signed distance field of an 8-bit coverage raster (a glyph), widened by spread pixels on
// every side: one byte a pixel, 128 on the outline, 128 more per spread pixels inside and less
// outside. Exact Euclidean distances between pixels, the outline placed within each partly
// covered pixel by its coverage; about a tenth of the cost of FreeType's own distance renderer.
std::vector<uint8_t> DistanceFieldFromCoverage(const uint8_t* coverage, int width, int height, int pitch,
                                               int spread);

}  // namespace hm
