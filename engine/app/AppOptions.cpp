/*
 * Turns the command line into AppOptions in one pass from left to right, stopping at the first bad
 * value. Numbers go through ParseNumber and sizes through ParseSize, and a failure comes back as a
 * message rather than an exception. Fields whose options are absent keep what the caller had in
 * them, and options read before a failure stay applied.
 */
#include "engine/app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace hm {
namespace {

// The whole text must be the number: "12abc" fails because reading stops at the "a". By then out
// already holds 12, so use it only when the result is true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr int kMaxWindowSide = 16384;

// Reads WIDTHxHEIGHT; an empty result when it reads, else the message for --size.
std::string ParseSize(std::string_view text, int& w, int& h) {
    const std::string shape = "--size needs WIDTHxHEIGHT in pixels, for example 540x960";
    // The split is at the first x, so "540x960x2" fails on its second half, "960x2".
    const size_t x = text.find_first_of("xX");
    // Wider than int, so that a side of 3000000000 still parses and gets the range message instead
    // of the format one.
    long long width = 0, height = 0;
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), width) ||
        !ParseNumber(text.substr(x + 1), height))
        return shape;
    if (width < 1 || height < 1 || width > kMaxWindowSide || height > kMaxWindowSide)
        return "--size " + std::string(text) + " is out of range: each side must be from 1 to " +
               std::to_string(kMaxWindowSide) + " pixels";
    // Written only once both sides pass, so a bad size leaves the old one whole.
    w = int(width);
    h = int(height);
    return {};
}

}  // namespace

bool AppOptions::Parse(int argc, const char* const* argv, AppOptions& out, std::vector<std::string>* rest,
                       std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--screenshot") {
            // An empty name is refused because an empty screenshot field means that none was asked
            // for.
            if (!hasValue || std::string_view(argv[i + 1]).empty())
                return fail("--screenshot needs a file name");
            out.screenshot = argv[++i];
        } else if (arg == "--size") {
            if (!hasValue) return fail("--size needs WIDTHxHEIGHT in pixels, for example 540x960");
            if (std::string message = ParseSize(argv[i + 1], out.width, out.height); !message.empty())
                return fail(message);
            ++i;
        } else if (arg == "--seconds") {
            float s = 0.f;
            // from_chars accepts "inf" and "nan", and nan would slip past s < 0, hence the
            // isfinite test.
            if (!hasValue || !ParseNumber(argv[i + 1], s) || !std::isfinite(s) || s < 0.f)
                return fail("--seconds needs a number of seconds, 0 or more");
            out.seconds = s;
            ++i;
        } else if (arg == "--frames") {
            long n = 0;
            if (!hasValue || !ParseNumber(argv[i + 1], n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            out.frames = n;
            ++i;
        } else if (rest) {
            // Only the argument itself is passed on; a value following it is examined as an option
            // in its turn.
            rest->emplace_back(arg);
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }
    // Checked after the loop so that the two options conflict in either order.
    if (out.headless && !out.screenshot.empty())
        return fail("--headless draws nothing, so it cannot take --screenshot");
    return true;
}

const char* AppOptions::Usage() {
    return "  --headless           no window, no GL, no audio device; fixed 60 Hz steps as fast as possible\n"
           "  --screenshot FILE    render offscreen and write a PNG at the end of the run\n"
           "  --size WxH           window size (default 540x960)\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --frames N           stop after N frames\n";
}

}  // namespace hm
