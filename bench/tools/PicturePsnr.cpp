// Compares two pictures of the same size: prints the PSNR of their colour channels in dB (inf
// when they are equal), the largest channel difference and how many pixels differ at all; with a
// third path, writes the two side by side there. For before/after pictures of a change to the
// renderer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: picture_psnr BEFORE.png AFTER.png [SIDE_BY_SIDE.png]\n");
        return 2;
    }
    int w[2], h[2], n;
    unsigned char* px[2];
    for (int i = 0; i < 2; ++i) {
        px[i] = stbi_load(argv[i + 1], &w[i], &h[i], &n, 4);
        if (!px[i]) {
            std::fprintf(stderr, "%s: not a readable picture (%s)\n", argv[i + 1], stbi_failure_reason());
            return 1;
        }
    }
    if (w[0] != w[1] || h[0] != h[1]) {
        std::fprintf(stderr, "the pictures differ in size: %dx%d and %dx%d\n", w[0], h[0], w[1], h[1]);
        return 1;
    }
    double squared = 0;
    int largest = 0;
    long differing = 0;
    const long pixels = long(w[0]) * h[0];
    for (long p = 0; p < pixels; ++p) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(px[0][p * 4 + c]) - int(px[1][p * 4 + c]));
            squared += double(d) * d;
            largest = d > largest ? d : largest;
            differs = differs || d != 0;
        }
        differing += differs;
    }
    const double mse = squared / double(pixels * 3);
    const double psnr = mse > 0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : INFINITY;
    std::printf("psnr_db %.2f max_diff %d differing_pixels %ld of %ld\n", psnr, largest, differing, pixels);
    int code = 0;
    if (argc == 4) {
        const size_t row = size_t(w[0]) * 4;
        std::vector<unsigned char> both(row * 2 * size_t(h[0]));
        for (int y = 0; y < h[0]; ++y)
            for (int i = 0; i < 2; ++i)
                std::copy_n(px[i] + size_t(y) * row, row,
                            both.begin() + long((size_t(y) * 2 + size_t(i)) * row));
        if (!stbi_write_png(argv[3], w[0] * 2, h[0], 4, both.data(), int(row * 2))) {
            std::fprintf(stderr, "could not write %s\n", argv[3]);
            code = 1;
        }
    }
    stbi_image_free(px[0]);
    stbi_image_free(px[1]);
    return code;
}
