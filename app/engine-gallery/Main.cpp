/*
 * Runs the gallery from the command line: parses the options, builds the scene and, unless told
 * otherwise, the widgets, then hands the world to the app loop. Bad options end with code 2 before
 * a world exists; otherwise the loop's own code is returned.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/engine-gallery/Gallery.h"
#include "app/engine-gallery/GalleryWidgets.h"
#include "engine/app/App.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    hm::AppOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!hm::AppOptions::Parse(argc, argv, options, &rest, &error)) {
        std::fprintf(stderr, "engine-gallery: %s\n", error.c_str());
        return 2;
    }
    bool widgets = true;
    // Looks at the arguments that the shared parser passed back in rest. They are handled in
    // order, so an unknown option before --help wins and gives an error.
    for (const auto& arg : rest) {
        if (arg == "--help") {
            std::printf("engine-gallery [options]\n%s  --no-widgets         the 3D scene alone\n",
                        hm::AppOptions::Usage());
            return 0;
        }
        if (arg == "--no-widgets") {
            widgets = false;
            continue;
        }
        std::fprintf(stderr, "engine-gallery: unknown option %s\n%s", arg.c_str(), hm::AppOptions::Usage());
        return 2;
    }
    hm::World world;
    BuildGalleryScene(world);
    if (widgets) BuildGalleryWidgets(world);
    // Taken before Run, so it covers parsing and building but not the loop. With 0.12 seconds here
    // and 0.3 from startupSeconds, the line below reports 420 ms, 120 of them building.
    double setup = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int code = hm::App::Run(world, options);
    if (code == 0 && !options.headless)
        std::printf("first frame %.0f ms after start (%.0f ms building the world)\n",
                    (setup + hm::App::startupSeconds()) * 1000.0, setup * 1000.0);
    return code;
}
