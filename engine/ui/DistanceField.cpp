#include "engine/ui/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hm {
namespace {

constexpr double kFar = 1e20;

// Squared distance transform of one row or column in place (the lower envelope of parabolas
// rooted at each sample): f[i] becomes min over j of f[j] + (i - j)².
void Transform(double* f, int n, int stride, std::vector<double>& values, std::vector<int>& roots,
               std::vector<double>& bounds) {
    int k = 0;
    roots[0] = 0;
    bounds[0] = -kFar;
    bounds[1] = kFar;
    auto crossing = [&](int q, int r) {
        return ((f[q * stride] + double(q) * q) - (f[r * stride] + double(r) * r)) / double(2 * (q - r));
    };
    for (int q = 1; q < n; ++q) {
        double s = crossing(q, roots[size_t(k)]);
        while (s <= bounds[size_t(k)]) s = crossing(q, roots[size_t(--k)]);
        ++k;
        roots[size_t(k)] = q;
        bounds[size_t(k)] = s;
        bounds[size_t(k) + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (bounds[size_t(k) + 1] < double(q)) ++k;
        const int r = roots[size_t(k)];
        values[size_t(q)] = double(q - r) * double(q - r) + f[r * stride];
    }
    for (int q = 0; q < n; ++q) f[q * stride] = values[size_t(q)];
}

// Distances in pixels from every pixel to the nearest seed (a seed holds its squared start).
std::vector<double> Distances(std::vector<double> grid, int width, int height) {
    const int n = std::max(width, height);
    std::vector<double> values(static_cast<size_t>(n)), bounds(static_cast<size_t>(n) + 1);
    std::vector<int> roots(static_cast<size_t>(n));
    for (int x = 0; x < width; ++x) Transform(&grid[size_t(x)], height, width, values, roots, bounds);
    for (int y = 0; y < height; ++y)
        Transform(&grid[size_t(y) * size_t(width)], width, 1, values, roots, bounds);
    for (double& d : grid) d = std::sqrt(d);
    return grid;
}

}  // namespace

std::vector<uint8_t> DistanceFieldFromCoverage(const uint8_t* coverage, int width, int height, int pitch,
                                               int spread) {
    const int w = width + 2 * spread, h = height + 2 * spread;
    const size_t size = size_t(w) * size_t(h);
    // Seeds of the outline on either side. A partly covered pixel holds the outline at its
    // estimated distance from the centre (0.5 - coverage); a fully covered or empty pixel
    // bounds it half a pixel from its centre, so those seeds are kept apart and their distances
    // shortened by that half afterwards.
    std::vector<double> partInk(size, kFar), partPaper(size, kFar), fullInk(size, kFar),
        emptyPaper(size, 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double a = double(coverage[size_t(y) * size_t(pitch) + size_t(x)]) / 255.0;
            const size_t i = size_t(y + spread) * size_t(w) + size_t(x + spread);
            if (a > 0.0) emptyPaper[i] = kFar;
            if (a >= 1.0) {
                fullInk[i] = 0.0;
            } else if (a > 0.0) {
                const double d = 0.5 - a;
                partInk[i] = d > 0.0 ? d * d : 0.0;
                partPaper[i] = d < 0.0 ? d * d : 0.0;
            }
        }
    const std::vector<double> toPartInk = Distances(std::move(partInk), w, h);
    const std::vector<double> toFullInk = Distances(std::move(fullInk), w, h);
    const std::vector<double> toPartPaper = Distances(std::move(partPaper), w, h);
    const std::vector<double> toEmptyPaper = Distances(std::move(emptyPaper), w, h);
    std::vector<uint8_t> field(size);
    const double scale = 128.0 / double(spread);
    for (size_t i = 0; i < size; ++i) {
        const double outside = std::max(0.0, std::min(toPartInk[i], toFullInk[i] - 0.5));
        const double inside = std::max(0.0, std::min(toPartPaper[i], toEmptyPaper[i] - 0.5));
        field[i] = uint8_t(std::clamp(std::lround(128.0 + (inside - outside) * scale), 0l, 255l));
    }
    return field;
}

}  // namespace hm
