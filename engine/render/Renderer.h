#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderPass.h"

namespace hm {

class Camera;

// Counts of the last frame, for benchmarks and tests.
struct RenderStats {
    int drawCalls = 0;
    int objects = 0;  // mesh renderers gathered
    int drawn = 0;    // mesh instances drawn by the cameras (the rest were out of view)
    int particles = 0;
    // Triangles submitted by the shadow pass and by the cameras: the driver's vertex work.
    long shadowTriangles = 0, cameraTriangles = 0;
    // Wall milliseconds of each stage, filled only while stage timing is on: the overlay passes'
    // preparing on the CPU (building their meshes), the shadow pass, the cameras, the overlays'
    // drawing.
    double overlayPrepareMs = 0, shadowMs = 0, cameraMs = 0, overlayMs = 0;
    // The CPU time the process's threads (the software rasteriser's included) spent on the same
    // stages: the work, less swayed than wall time by other programs on the machine.
    double overlayPrepareCpuMs = 0, shadowCpuMs = 0, cameraCpuMs = 0, overlayCpuMs = 0;
    // The part of it on the calling thread: the game's own and the driver's vertex work, which the
    // rasteriser's threads do not share.
    double shadowMainCpuMs = 0, cameraMainCpuMs = 0, overlayMainCpuMs = 0;
};

// Draws the live cameras' view of everything in RenderRegistry: a shadow pass from the sun,
// opaque objects, world sprites and particles, transparent objects back to front, then the
// overlay passes. Needs a current GL context (made by Window) for its whole life; headless runs
// make none.
class Renderer {
public:
    explicit Renderer(bool isEs = false);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer that is drawing in this process, or null (headless).
    static Renderer* Current();
    // Changes each time a GL context is made, so caches of GL objects know theirs are stale.
    static uint64_t ContextSerial();

    // False when a shader failed to build (error() says which and why); Render then draws nothing.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void Render(const FrameInfo& frame);
    const RenderStats& stats() const { return stats_; }
    // Finishes the driver's work after each stage to time it (for benchmarks: it stalls the
    // pipeline, so frames take longer while on).
    void SetTimeStages(bool on) { timeStages_ = on; }

    // The default framebuffer's pixels as RGBA, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    static bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                        std::string* error = nullptr);
    // Writes the default framebuffer to a PNG a strip of rows at a time, with no copy of the
    // whole frame.
    bool SaveScreenPng(const std::string& path, int width, int height, std::string* error = nullptr) const;

private:
    struct Impl;
    struct Batch;
    struct Sun;
    // Batches the gathered instances that lie inside viewProj's volume and uploads them.
    void CollectBatches(const glm::mat4& viewProj, bool forShadows);
    // The sun's shadow map, fitted to camera, from the casters whose shadows may reach a view.
    void RenderShadows(const Camera& camera, const Sun& sun, const std::vector<Camera*>& views);
    void RenderCamera(const Camera& camera, const FrameInfo& frame, const Sun& sun);
    void DrawMeshBatch(const Batch& batch);

    std::unique_ptr<Impl> impl_;
    // Finishes the work queued so far; sets the wall, CPU and calling thread's CPU milliseconds
    // since the last mark.
    void StageMark(double* wallMs, double* cpuMs, double* mainCpuMs);

    RenderStats stats_;
    std::string error_;
    bool timeStages_ = false;
    size_t drawnHolding_ = 0;  // renderers and cameras when the scene was last drawn
    std::chrono::steady_clock::time_point stageStart_;
    std::clock_t stageCpuStart_ = 0;
    double stageMainCpuStart_ = 0;
};

}  // namespace hm
