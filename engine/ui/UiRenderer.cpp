/*
 * Draws the cached interface mesh over the frame with OpenGL. Prepare builds the mesh for the
 * frame, and Draw and OpaqueRect read that same mesh, so Prepare has to run first. Draw creates
 * its GL objects when there are none for the current context, uploads atlases whose version moved
 * and vertices that differ from the last upload, then issues one call for each run of neighbouring
 * quads that share a shader variant. ReleaseGl drops all GL state, and the next Draw with
 * something to show makes it anew.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/ShapeSet.h"
#include "engine/ui/UiAssets.h"

namespace hm {
namespace {

// The fragment shader holds its own kSpread, which this check cannot see. All three values have to
// change together.
static_assert(FontFace::kSpread == ShapeSet::kSpread, "one shader constant serves glyphs and shapes");

// Attribute locations must match the attribute calls in EnsureGpu. Pixels map to clip space
// without a flip, as both have their origin at the bottom left: on a screen 800 wide, x = 200
// becomes -0.5. Values equal at all four corners, such as the clip and the parameters, reach each
// pixel unchanged.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalfSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutlineColor;
layout(location = 6) in vec4 aParams;
layout(location = 7) in vec4 aFill;
layout(location = 8) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vPosition;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vColor;
out vec4 vOutlineColor;
out vec4 vParams;
out vec4 vFill;
out vec4 vClip;
void main() {
    vPosition = aPosition;
    vUv = aUv;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vParams = aParams;
    vFill = aFill;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Distances are in pixels. In MODE 0 d is negative inside, so coverage is 0.5 on the edge and 1
// from half a pixel inwards. A ring of width 4 folds d around -2: d = -2 stays -2, while d = -4
// becomes 0, the inner edge. In MODE 2 the sign is reversed: byte 128 is the edge, and 192 means 3
// texels inside, times pixels per texel. The radial cut measures the angle from the start in the
// fill direction, so an amount of 0.25 keeps a quarter turn. Each mode outputs premultiplied
// colour, which the blending in Draw expects.
constexpr const char* kFragmentShader = R"(
uniform sampler2D uDistance;
uniform sampler2D uIcons;
// Atlas rows over texture rows: a texture holds only the used bottom of its atlas.
uniform vec2 uAtlasScale;
in vec2 vPosition;
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec4 vOutlineColor;
in vec4 vParams;
in vec4 vFill;
in vec4 vClip;
out vec4 fragColor;

const float kSpread = 6.0;
const float kTau = 6.28318531;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

vec4 Premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

// Compiled once per draw mode (MODE) and with or without a radial fill (RADIAL): the software
// rasteriser runs both sides of every branch for every pixel, so one shader for all would pay
// for every mode, the atan and both atlases on each pixel.
void main() {
    if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x > vClip.z || vPosition.y > vClip.w) discard;
#ifdef RADIAL
    float a = mod((atan(vLocal.y, vLocal.x) - vFill.y) * vFill.z, kTau);
    if (a > vFill.x * kTau) discard;
#endif
    vec4 c;
#if MODE == 0
    // Shapes and their soft shadows alternate on most widgets: one variant draws both.
    float radius = min(vParams.y, min(vHalfSize.x, vHalfSize.y));
    float d = RoundedBox(vLocal, vHalfSize, radius);
    if (vParams.x < 0.5) {
        if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
        float coverage = clamp(0.5 - d, 0.0, 1.0);
        vec4 fill = vColor;
        if (vParams.z > 0.0) fill = mix(vOutlineColor, vColor, clamp(0.5 - (d + vParams.z), 0.0, 1.0));
        c = Premultiplied(fill) * coverage;
    } else {
        float soft = max(vParams.w, 1.0);
        c = Premultiplied(vColor) * (1.0 - smoothstep(-soft, soft, d));
    }
#elif MODE == 2
    float d = (texture(uDistance, vec2(vUv.x, vUv.y * uAtlasScale.x)).r * 255.0 - 128.0) / 128.0 * kSpread * vParams.y;
    if (vParams.w > 0.0) {
        c = Premultiplied(vColor) * smoothstep(-vParams.w, vParams.w, d);
    } else {
        vec4 fill = Premultiplied(vColor) * clamp(d + 0.5, 0.0, 1.0);
        if (vParams.z > 0.0) {
            vec4 rim = Premultiplied(vOutlineColor) * clamp(d + vParams.z + 0.5, 0.0, 1.0);
            fill = fill + rim * (1.0 - fill.a);
        }
        c = fill;
    }
#else
    c = texture(uIcons, vec2(vUv.x, vUv.y * uAtlasScale.y)) * vec4(vColor.rgb, 1.0) * vColor.a;
#endif
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Refreshes the bound texture from an atlas. Atlases fill from row 0 up, so the texture holds
// only the used rows, rounded up to a power of two (the shader scales texture coordinates to
// match, exactly, and mipmaps line up with the full atlas's): a mostly blank atlas costs the
// driver a fraction of its size. The storage doubles as the atlas fills.
void Upload(const TextureAtlas& atlas, uint64_t& uploadedVersion, int& textureRows, GLenum internalFormat,
            GLenum format) {
    // With 100 used rows in an atlas of 1024 this goes from 64 to 128. The cap below covers an
    // atlas whose height is not 64 times a power of two.
    int rows = std::min(64, atlas.height());
    while (rows < atlas.usedRows()) rows *= 2;
    rows = std::min(rows, atlas.height());
    if (rows != textureRows) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), atlas.width(), rows, 0, format,
                     GL_UNSIGNED_BYTE, nullptr);
        textureRows = rows;
    }
    // All used rows are sent, not just new ones, because glTexImage2D above leaves fresh storage
    // undefined. The caller must have bound the texture and set the unpack alignment to 1.
    if (atlas.usedRows() > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.usedRows(), format, GL_UNSIGNED_BYTE,
                        atlas.pixels());
    uploadedVersion = atlas.version();
}

}  // namespace

namespace {

// The shader's MODE of each draw mode: shapes and shadows share one.
constexpr int kModeOf[] = {0, 0, 2, 3};
constexpr int kModes = 4;
constexpr int kVariants = kModes * 2;  // each MODE with and without a radial fill

// The shader variant that draws a quad: its MODE, and whether a radial fill cuts it.
int VariantOf(const UiMesh& mesh, size_t quad) {
    // Any corner would do, as AddQuad gives all four the same mode and fill.
    const UiVertex& v = mesh.vertices[mesh.indices[quad * 6]];
    const int mode = kModeOf[std::clamp(int(v.params.x + 0.5f), 0, kModes - 1)];
    // UseVariant takes this number apart again: an icon with a partial radial fill gives 3 * 2 + 1
    // = 7, which is MODE 3 with RADIAL. An amount within 0.0001 of 1 counts as whole and skips the
    // angle test.
    return mode * 2 + (v.fill.x < 0.9999f ? 1 : 0);
}

}  // namespace

struct UiRenderer::Gpu {
    struct Variant {
        ShaderProgram program;
        GLint screenLocation = -1, atlasScaleLocation = -1;
        // built means that a build was tried, whether or not it worked.
        bool built = false, failed = false;
    };
    // GL names mean something only in the context that made them; a differing serial tells that
    // these are stale.
    uint64_t contextSerial = 0;
    bool isEs = false;
    Variant variants[kVariants];
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint distanceTexture = 0, iconTexture = 0;
    uint64_t distanceVersion = 0, iconVersion = 0;
    int distanceRows = 0, iconRows = 0;
    bool failed = false;
};

UiRenderer& UiRenderer::Instance() {
    static UiRenderer renderer;
    return renderer;
}

void UiRenderer::Register() {
    RenderPass::Add(&Instance(), 100);
}

// Defined here, where Gpu is a complete type, because destroying the pointer to it requires that.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

void UiRenderer::BuildMesh(UiMesh& mesh) {
    // A new cache has no parts to reuse, so every element is populated and cache_ is left
    // untouched.
    UiMeshCache fresh;
    mesh = fresh.Build();
}

bool UiRenderer::EnsureGpu() {
    if (gpu_ && gpu_->contextSerial == Renderer::ContextSerial()) return !gpu_->failed;
    ReleaseGl();
    gpu_ = std::make_unique<Gpu>();
    // The new buffers hold nothing, so the copy that SameAsUploaded compares with must be empty
    // too, or Draw could skip the first upload.
    uploaded_.Clear();
    gpu_->contextSerial = Renderer::ContextSerial();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Gpu& g = *gpu_;
    g.isEs = version && std::strstr(version, "OpenGL ES");

    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    // The vertex array records the element buffer binding and, with each attribute pointer, the
    // array buffer bound at that moment. Draw therefore only has to bind the vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    const GLsizei stride = sizeof(UiVertex);
    auto attribute = [&](GLuint index, GLint count, GLenum type, GLboolean normalized, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
    attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
    attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
    attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, halfSize));
    // Normalised bytes reach the shader as 0 to 1. The order is that of PackColor: on a
    // little-endian machine red comes first in memory.
    attribute(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
    attribute(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outlineColor));
    attribute(6, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
    attribute(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, fill));
    attribute(8, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, clip));
    glBindVertexArray(0);

    for (GLuint* tex : {&g.distanceTexture, &g.iconTexture}) {
        glGenTextures(1, tex);
        glBindTexture(GL_TEXTURE_2D, *tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, g.distanceTexture);
    // The distance atlas gets no mipmaps in Draw, and a mipmap filter would leave its texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, g.iconTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return true;
}

// Built on first use: most screens need a few of the variants.
bool UiRenderer::UseVariant(int index, const FrameInfo& frame) {
    Gpu& g = *gpu_;
    Gpu::Variant& v = g.variants[index];
    if (!v.built) {
        // Set before the attempt, so a shader that fails is logged once and not compiled again for
        // every run of quads.
        v.built = true;
        const std::string defines =
            "#define MODE " + std::to_string(index / 2) + "\n" + (index % 2 ? "#define RADIAL\n" : "");
        std::string error;
        if (!v.program.Build("interface", kVertexShader, defines + kFragmentShader, g.isEs, &error)) {
            Log::Error("ui: ", error);
            v.failed = true;
        } else {
            v.screenLocation = v.program.Uniform("uScreen");
            v.atlasScaleLocation = v.program.Uniform("uAtlasScale");
            // glUniform1i acts on the program in use. The values stay with the program, so once is
            // enough; 0 and 1 are the texture units Draw binds.
            v.program.Use();
            glUniform1i(v.program.Uniform("uDistance"), 0);
            glUniform1i(v.program.Uniform("uIcons"), 1);
        }
    }
    if (v.failed) return false;
    v.program.Use();
    UiAssets& assets = UiAssets::Get();
    glUniform2f(v.screenLocation, float(frame.width), float(frame.height));
    // With 128 of 1024 atlas rows in the texture the factor is 8: row 64 has v = 0.0625 in the
    // atlas and 0.5 in the texture. Upload may change the row counts, so this is set at each use.
    glUniform2f(v.atlasScaleLocation, float(assets.distanceAtlas().height()) / float(g.distanceRows),
                float(assets.iconAtlas().height()) / float(g.iconRows));
    return true;
}

PixelRect UiRenderer::OpaqueRect() const {
    const Rect& r = cache_.mesh().opaque();
    if (r.Empty()) return {};
    // Whole pixels, one in from each side: a shape's edge pixels are blended.
    const int x0 = int(std::ceil(r.min.x)) + 1, y0 = int(std::ceil(r.min.y)) + 1;
    // An edge from 0 to 100.5 gives x0 = 1 and x1 = 99, a width of 98.
    const int x1 = int(std::floor(r.max.x)) - 1, y1 = int(std::floor(r.max.y)) - 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiRenderer::Prepare(const FrameInfo& frame) {
    // True only if a single opaque quad spans the whole frame; two that cover half each do not
    // count.
    return cache_.Build().Covers(Rect{{0.f, 0.f}, {float(frame.width), float(frame.height)}});
}

void UiRenderer::Draw(const FrameInfo& frame) {
    // Reset before the early returns, so a frame that draws nothing reports zero calls.
    lastDrawCalls_ = 0;
    const UiMesh& mesh = cache_.mesh();
    if (mesh.indices.empty() || frame.width <= 0 || frame.height <= 0) return;
    if (!EnsureGpu()) return;
    Gpu& g = *gpu_;

    UiAssets& assets = UiAssets::Get();
    // Rows of the one-byte atlas need not be a multiple of four bytes long, and the default
    // alignment of 4 would then skew them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (TextureAtlas& a = assets.distanceAtlas(); a.version() != g.distanceVersion) {
        glBindTexture(GL_TEXTURE_2D, g.distanceTexture);
        Upload(a, g.distanceVersion, g.distanceRows, GL_R8, GL_RED);
    }
    if (TextureAtlas& a = assets.iconAtlas(); a.version() != g.iconVersion) {
        glBindTexture(GL_TEXTURE_2D, g.iconTexture);
        Upload(a, g.iconVersion, g.iconRows, GL_RGBA8, GL_RGBA);
        // Upload writes level 0 only, so the smaller levels must be derived again after each
        // change.
        glGenerateMipmap(GL_TEXTURE_2D);
    }

    // The uploads above bind to whichever unit was active, so both units are bound afresh here.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.distanceTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.iconTexture);
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(g.vao);
    // Most frames show the same interface as the last: the driver keeps its copy then.
    if (!SameAsUploaded()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(UiVertex)),
                     mesh.vertices.data(), GL_STREAM_DRAW);
        // This binding is stored in the vertex array, which must already be bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STREAM_DRAW);
        uploaded_.vertices = mesh.vertices;
        uploaded_.indices = mesh.indices;
    }

    // Order alone decides what lies on top, so the depth test must not reject later quads.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads paint in order, so each run of neighbours that one variant draws is one call.
    const size_t quads = mesh.quadCount();
    // Shape, shadow, shape, glyph, shape makes three runs, as shapes and shadows share a variant.
    // Grouping quads that are not neighbours would change what paints over what.
    for (size_t first = 0; first < quads;) {
        const int variant = VariantOf(mesh, first);
        size_t end = first + 1;
        while (end < quads && VariantOf(mesh, end) == variant) ++end;
        // A variant that failed to build loses only its own quads; the rest still draw.
        if (UseVariant(variant, frame)) {
            // The last argument is a byte offset into the element buffer: quad 10 starts at 10 * 6
            // * 4 = 240.
            glDrawElements(GL_TRIANGLES, GLsizei((end - first) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
            ++lastDrawCalls_;
        }
        first = end;
    }
    // Hands later drawing a blend function for straight alpha instead of the premultiplied one.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glUseProgram(0);
}

bool UiRenderer::SameAsUploaded() const {
    const UiMesh& mesh = cache_.mesh();
    const auto same = [](const auto& a, const auto& b) {
        // Sizes are compared first because memcmp reads as many bytes from b as a has. Comparing
        // bytes treats 0 and -0 as different, which costs no more than an extra upload.
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    return same(mesh.vertices, uploaded_.vertices) && same(mesh.indices, uploaded_.indices);
}

void UiRenderer::ReleaseGl() {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    // After a context change the old numbers may name objects of the new context, so deleting them
    // could destroy something in use.
    if (g.contextSerial == Renderer::ContextSerial()) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        for (GLuint b : {g.vbo, g.ebo})
            if (b) glDeleteBuffers(1, &b);
        for (GLuint t : {g.distanceTexture, g.iconTexture})
            if (t) glDeleteTextures(1, &t);
    } else {
        for (Gpu::Variant& v : g.variants) v.program.Forget();  // its context is gone, and the name with it
    }
    gpu_.reset();
    // Forgets the uploaded copy along with the buffers that held it.
    uploaded_.Clear();
}

}  // namespace hm
