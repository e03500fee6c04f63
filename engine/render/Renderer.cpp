/*
 * Draws a frame from the registries. Render prepares the overlays and gathers the mesh instances
 * once; RenderShadows and then RenderCamera, for each camera, cull that list through
 * CollectBatches and draw it in instanced batches, and the overlays go on top. Meshes and textures
 * are uploaded when first drawn and tagged with the context's serial, so they outlive a context.
 * The batch lists in Impl are shared and overwritten by each collection, so one must be drawn
 * before the next is made. The GL context must be current throughout.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <stb/stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderPassList.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/SpriteRenderer.h"

namespace hm {
namespace {

Renderer* current = nullptr;
// Raised for each new Renderer, which counts as a new context: a mesh or texture carrying another
// serial holds GL names that mean nothing in this one.
uint64_t contextSerial = 0;

// What the vertex shaders get for each instance: five vec4 attributes, the four matrix columns and
// then the tint.
struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
};
// The attribute offsets count on five packed vec4s, 5 × 16 bytes. A new field needs a new
// attribute too.
static_assert(sizeof(Instance) == 80);

// Locations 0 to 3 carry the mesh's own vertex data, so the instance data takes 4 to 8.
constexpr GLuint kInstanceAttrib = 4;

glm::vec3 Linear(const glm::vec3& c) {
    return c * c;
}

// Points the bound vertex array's instance attributes at a batch's first instance, because the
// draw call used here takes no starting instance. For instance 3 the base is 240 bytes and the
// tint sits at 240 + 64 = 304. The right vertex array must be bound before the call.
void BindInstances(GLuint vbo, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    size_t base = firstInstance * sizeof(Instance);
    for (GLuint i = 0; i < 5; ++i)
        glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
}

void EnableInstanceAttribs() {
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(kInstanceAttrib + i);
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex. The
        // vertex array remembers it, so it is set once for each.
        glVertexAttribDivisor(kInstanceAttrib + i, 1);
    }
}

// Uploads a mesh into the current context if it is new there or changed since.
bool Prepare(const Mesh& mesh) {
    // False tells the caller to skip the batch; nothing has been bound then.
    if (mesh.indices.empty() || mesh.vertices.empty()) return false;
    Mesh::Gpu& g = mesh.gpu;
    bool fresh = g.serial != contextSerial;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The vertex array records its index buffer, so this must come while the mesh's own array
        // is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        // The normal's parts are packed in one 32-bit word; GL_TRUE scales them to the range -1 to
        // 1.
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        // Normalised too, so a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_HALF_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        EnableInstanceAttribs();
        g.serial = contextSerial;
    } else {
        glBindVertexArray(g.vao);
    }
    // A mesh edited after its upload has another version: its buffers are refilled, while its
    // vertex array and buffer names stay.
    if (fresh || g.version != mesh.version()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g.version = mesh.version();
        // Draws use this count, so it always matches the indices that were uploaded.
        g.indexCount = int(mesh.indices.size());
    }
    // The mesh's vertex array is now bound, which BindInstances and the draw call rely on.
    return true;
}

// Uploads a texture when it is new to this context or has changed, and leaves it bound on the
// active unit; the caller picks the unit first.
GLuint Prepare(const Texture& tex) {
    Texture::Gpu& g = tex.gpu;
    bool fresh = g.serial != contextSerial;
    if (fresh) {
        glGenTextures(1, &g.name);
        g.serial = contextSerial;
    }
    glBindTexture(GL_TEXTURE_2D, g.name);
    if (fresh || g.version != tex.version()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex.pixels().data());
        // The smaller levels are made from level 0, so this has to follow each upload.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping stops the filter from blending in texels of the opposite edge at the border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = tex.version();
    }
    return g.name;
}

}  // namespace

// A run of neighbouring instances in the uploaded buffer that one draw call covers; first counts
// instances, not bytes. The pointers are borrowed from the frame's components.
struct Renderer::Batch {
    const Mesh* mesh;
    const Material* material;
    bool castShadows, receiveShadows;
    int first, count;
    float farSide;  // the nearest of its instances' far sides, in view depth
};

// The frame's single directional light, taken from the first registered Light or, without one,
// from RenderSettings.
struct Renderer::Sun {
    glm::vec3 direction;  // the way the light travels
    glm::vec3 color;      // linear
    bool shadows;
    float shadowStrength;
};

struct Renderer::Impl {
    bool isEs = false;
    // The lit shader's variants, indexed by LitVariant bits (unlit ones never take shadows).
    enum LitVariant { kTextured = 1, kShadowed = 2, kUnlit = 4, kLitVariants = 8 };
    struct Lit {
        ShaderProgram program;
        struct {
            int viewProj, lightViewProj, normalOffset, color, emission, texture, shadowMap, lightDir,
                lightColor, shadowStrength, shadowRadius, ambientSky, ambientGround, cameraPos, fogColor, fog;
        } u{};
        int cameraPass = -1;  // the camera pass whose uniforms it holds
    };
    Lit lit[kLitVariants];
    ShaderProgram depth, sprite, nearCover;
    GLuint coverVao = 0;
    std::vector<PixelRect> hidden;  // what the overlays paint opaquely this frame
    // What the lit variants take from the camera pass being drawn.
    struct {
        glm::mat4 viewProj{1.f};
        glm::vec3 lightDir{0.f}, lightColor{0.f}, ambientSky{0.f}, ambientGround{0.f}, cameraPos{0.f},
            fogColor{0.f}, fog{0.f};
        float shadowStrength = 0.f, shadowRadius = 0.f;
    } pass;
    // Raised for every camera drawn. A lit program that holds another number has stale camera
    // uniforms and gets them all again.
    int cameraPass = 0;
    // The program DrawMeshBatch or the sprite loop bound last; 0 means unknown and forces a bind.
    unsigned activeProgram = 0;
    int depthLightViewProj = -1;
    struct {
        int viewProj, shape, texture, cameraPos, fogColor, fog;
    } su{};

    GLuint shadowFbo = 0, shadowTex = 0;
    // The size the shadow texture was allocated at, compared with the setting to see when it must
    // be made anew.
    int shadowSize = 0;
    GLuint meshInstances = 0, spriteInstances = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    // Used wherever a component has no material. Its address does not change, so such items still
    // sort together and batch.
    Material defaultMaterial;

    // One mesh instance to draw; sorted so equal meshes and materials sit together.
    struct Item {
        const Mesh* mesh;
        const Material* material;
        bool castShadows, receiveShadows;
        Instance instance;
        glm::vec4 bounds;  // world centre and radius; a negative radius is never culled
    };
    // One draw over a run of spriteData: a single sprite, or a whole particle system placed at its
    // emitter's depth.
    struct SpriteDraw {
        int shape;
        const Texture* texture;
        bool additive;
        int first, count;
        float depth;
        int order;
    };
    // A light handle that lets mesh batches and sprite draws be sorted together without moving
    // either.
    struct Transparent {
        float depth;
        int order;
        bool sprite;
        int index;  // into transparentBatches or spriteDraws
    };
    // Working lists, cleared and refilled instead of rebuilt, so their memory is reused from frame
    // to frame.
    std::vector<Item> items;
    std::vector<Instance> instances;
    std::vector<Batch> opaque, transparentBatches;
    std::vector<Instance> spriteData;
    std::vector<SpriteDraw> spriteDraws;
    std::vector<Transparent> transparent;
    std::vector<std::pair<float, int>> particleOrder;

    // The previous frame's end, waited on once this frame's draws are all issued: a software
    // rasteriser draws the previous frame on its threads while this one's vertices are processed
    // and binned here, and never more than one frame waits (each holds its own copy of the draw data).
    GLsync lastFrame = nullptr;
    bool reportedGlError = false;

    glm::mat4 lightViewProj{1.f};
    std::vector<Frustum> shadowViews;  // of the cameras the shadow pass draws for
    glm::vec3 sunDirection{0.f};
    float normalOffset = 0.f;
    bool shadowsOn = false;
};

Renderer::Renderer(bool isEs) : impl_(std::make_unique<Impl>()) {
    DriverAllocations driver;
    Impl& m = *impl_;
    m.isEs = isEs;
    // Comes before any upload, so whatever was uploaded under an earlier Renderer counts as new.
    ++contextSerial;
    current = this;

    // The && chain stops at the first shader that fails, leaving error_ with that one's message.
    bool built = m.depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, isEs, &error_) &&
                 m.sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, isEs, &error_) &&
                 m.nearCover.Build("near cover", shaders::kNearCoverVertex, shaders::kNearCoverFragment, isEs,
                                   &error_);
    for (int v = 0; v < Impl::kLitVariants && built; ++v) {
        // Of the eight combinations, 6 and 7 are skipped and keep an empty program; DrawMeshBatch
        // never picks them, since it adds the shadow bit to lit materials only.
        if ((v & Impl::kUnlit) && (v & Impl::kShadowed)) continue;
        std::string defines;
        if (v & Impl::kTextured) defines += "#define TEXTURED\n";
        if (v & Impl::kShadowed) defines += "#define SHADOWED\n";
        if (v & Impl::kUnlit) defines += "#define UNLIT\n";
        Impl::Lit& lit = m.lit[v];
        built = lit.program.Build("lit", defines + shaders::kLitVertex, defines + shaders::kLitFragment, isEs,
                                  &error_);
        const ShaderProgram& L = lit.program;
        // Filled by position: this list must keep the order of the fields in u, or uniforms get
        // each other's locations.
        lit.u = {L.Uniform("uViewProj"),      L.Uniform("uLightViewProj"),
                 L.Uniform("uNormalOffset"),  L.Uniform("uColor"),
                 L.Uniform("uEmission"),      L.Uniform("uTexture"),
                 L.Uniform("uShadowMap"),     L.Uniform("uLightDir"),
                 L.Uniform("uLightColor"),    L.Uniform("uShadowStrength"),
                 L.Uniform("uShadowRadius"),  L.Uniform("uAmbientSky"),
                 L.Uniform("uAmbientGround"), L.Uniform("uCameraPos"),
                 L.Uniform("uFogColor"),      L.Uniform("uFog")};
    }
    if (!built) Log::Error("renderer: ", error_);
    m.depthLightViewProj = m.depth.Uniform("uLightViewProj");
    const ShaderProgram& S = m.sprite;
    m.su = {S.Uniform("uViewProj"),  S.Uniform("uShape"),    S.Uniform("uTexture"),
            S.Uniform("uCameraPos"), S.Uniform("uFogColor"), S.Uniform("uFog")};

    // Stays without attributes: the near cover's draw feeds none, but core GL still wants a vertex
    // array bound.
    glGenVertexArrays(1, &m.coverVao);
    glGenBuffers(1, &m.meshInstances);
    glGenBuffers(1, &m.spriteInstances);
    // A unit square about the origin in the XY plane, so the first two columns of an instance's
    // matrix are the sprite's full width and height.
    const float quad[] = {-0.5f, -0.5f, 0.f, 0.5f, -0.5f, 0.f, 0.5f, 0.5f, 0.f, -0.5f, 0.5f, 0.f};
    const uint16_t quadIdx[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &m.quadVao);
    glGenBuffers(1, &m.quadVbo);
    glGenBuffers(1, &m.quadIbo);
    glBindVertexArray(m.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIdx), quadIdx, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    EnableInstanceAttribs();
    // Unbound so that a later index buffer binding does not end up in the quad's array.
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    // The overlays free their objects first, while the context still exists.
    for (auto& e : RenderPassList::Entries()) e.pass->ReleaseGl();
    Impl& m = *impl_;
    if (m.lastFrame) glDeleteSync(m.lastFrame);
    // GL ignores the name 0 in these deletes, so a shadow map that was never made needs no test.
    glDeleteFramebuffers(1, &m.shadowFbo);
    glDeleteTextures(1, &m.shadowTex);
    glDeleteBuffers(1, &m.meshInstances);
    glDeleteBuffers(1, &m.spriteInstances);
    glDeleteVertexArrays(1, &m.quadVao);
    glDeleteVertexArrays(1, &m.coverVao);
    glDeleteBuffers(1, &m.quadVbo);
    glDeleteBuffers(1, &m.quadIbo);
    // A newer Renderer may have taken over already, and then it must stay the current one.
    if (current == this) current = nullptr;
}

Renderer* Renderer::Current() {
    return current;
}
uint64_t Renderer::ContextSerial() {
    return contextSerial;
}

namespace {

// Builds the matrix that takes the unit quad to the sprite's place in the world; the camera's axes
// matter for billboards alone.
glm::mat4 SpriteMatrix(const SpriteRenderer& s, const glm::vec3& camRight, const glm::vec3& camUp) {
    const Transform* t = s.transform();
    glm::mat4 world = t->localToWorldMatrix();
    switch (s.facing) {
        case SpriteRenderer::Facing::Up:
            // The quad's Y axis is sent to Z, so it lies flat in the object's XZ plane: with size
            // (2, 3) the corner (0.5, 0.5, 0) lands on (1, 0, 1.5).
            return world * glm::mat4(glm::vec4(s.size.x, 0, 0, 0), glm::vec4(0, 0, s.size.y, 0),
                                     glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 0, 1));
        case SpriteRenderer::Facing::Forward:
            return world * glm::scale(glm::mat4(1.f), glm::vec3(s.size, 1.f));
        case SpriteRenderer::Facing::Billboard: {
            // A billboard takes the object's position and scale and ignores its rotation; the
            // camera's axes stand in for it.
            glm::vec3 scale = t->lossyScale();
            glm::vec3 forward = glm::cross(camRight, camUp);
            return glm::mat4(glm::vec4(camRight * s.size.x * scale.x, 0.f),
                             glm::vec4(camUp * s.size.y * scale.y, 0.f), glm::vec4(forward, 0.f),
                             glm::vec4(t->position(), 1.f));
        }
    }
    return world;
}

}  // namespace

void Renderer::Render(const FrameInfo& frame) {
    DriverAllocations driver;
    Impl& m = *impl_;
    stats_ = {};
    // With nothing to fill in, this call just sets the starting marks for the first stage.
    if (timeStages_) StageMark(nullptr, nullptr, nullptr);
    Screen::Set(frame.width, frame.height, frame.dpiScale);
    RenderRegistry& reg = RenderRegistry::Get();
    const RenderSettings& rs = RenderSettings::Get();

    // A copy is sorted, so the registry keeps its own order. The sort is stable: cameras of equal
    // depth draw in the order they were registered.
    std::vector<Camera*> cameras = reg.cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    bool covered = false;
    m.hidden.clear();
    for (auto& e : RenderPassList::Entries()) {
        // The call stands left of the || so that every pass is prepared, even after one has
        // covered the frame.
        covered = e.pass->Prepare(frame) || covered;
        if (PixelRect r = e.pass->OpaqueRect(); !r.Empty()) m.hidden.push_back(r);
    }
    if (timeStages_) StageMark(&stats_.overlayPrepareMs, &stats_.overlayPrepareCpuMs, nullptr);

    // Under an opaque screen (loading) the scene is drawn only when what it holds has changed, so
    // the driver's first-use work for new things (uploads, shader variants) is done while the
    // screen hides it, not on the first frame the player sees.
    const size_t holds = reg.meshRenderers.size() + reg.cameras.size();
    const bool drawScene = !cameras.empty() && ok() && (!covered || holds != drawnHolding_);
    if (drawScene) drawnHolding_ = holds;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    // A first camera on the whole frame clears it itself.
    if (!drawScene || cameras.front()->rect != glm::vec4(0.f, 0.f, 1.f, 1.f)) {
        glm::vec4 bg =
            cameras.empty() ? glm::vec4(0.62f, 0.80f, 0.93f, 1.f) : cameras.front()->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // glClear leaves depth alone while depth writes are off, so they are switched on first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    if (drawScene) {
        // Gather every mesh instance of the frame once; each pass draws the ones it can see.
        m.items.clear();
        for (MeshRenderer* r : reg.meshRenderers) {
            if (!r->mesh) continue;
            const Material* mat = r->material ? r->material.get() : &m.defaultMaterial;
            glm::mat4 model = r->transform()->localToWorldMatrix();
            ++stats_.objects;
            const glm::vec4 bounds = WorldBounds(*r->mesh, model);
            // Scaled to nothing (a plot's reward before it is bought, a pop-in at its start): every
            // triangle is a point, yet both passes would transform all its vertices.
            if (bounds.w == 0.f) continue;
            m.items.push_back(
                {r->mesh.get(), mat, r->castShadows, r->receiveShadows, {model, glm::vec4(1.f)}, bounds});
        }
        for (ParticleSystem* ps : reg.particleSystems) {
            if (!ps->renderer.enabled || ps->renderer.mode != ParticleSystem::RendererModule::Mode::Mesh ||
                !ps->renderer.mesh)
                continue;
            glm::mat4 toWorld = ps->SimulationToWorld();
            const Material* mat = ps->renderer.material ? ps->renderer.material.get() : &m.defaultMaterial;
            for (const Particle& p : ps->particles()) {
                // Each particle tumbles about its own axis, picked from its seed.
                uint32_t s = p.randomSeed;
                // Each part is ten bits of the seed, moved to run from -511.5 to 511.5 in whole
                // steps. None can be zero, so normalize always gets a vector with a length.
                glm::vec3 axis(float(s & 1023u) - 511.5f, float((s >> 10) & 1023u) - 511.5f,
                               float((s >> 20) & 1023u) - 511.5f);
                // Read from the right: scale, tumble, move to the particle's place, then go from
                // simulation space to the world.
                glm::mat4 model =
                    glm::translate(toWorld, p.position) *
                    glm::rotate(glm::mat4(1.f), glm::radians(p.rotation), glm::normalize(axis)) *
                    glm::scale(glm::mat4(1.f), glm::vec3(ps->CurrentSize(p)));
                ++stats_.particles;
                const glm::vec4 bounds = WorldBounds(*ps->renderer.mesh, model);
                if (bounds.w == 0.f) continue;
                // Mesh particles receive shadows but never cast them.
                m.items.push_back(
                    {ps->renderer.mesh.get(), mat, false, true, {model, ps->CurrentColor(p)}, bounds});
            }
        }
        // Opaque items come first, then equal materials and meshes side by side, so that
        // CollectBatches can merge neighbours. The order of the pointers themselves means nothing;
        // it only groups.
        std::stable_sort(m.items.begin(), m.items.end(), [](const Impl::Item& a, const Impl::Item& b) {
            if (a.material->transparent != b.material->transparent) return b.material->transparent;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.castShadows != b.castShadows) return a.castShadows < b.castShadows;
            return a.receiveShadows < b.receiveShadows;
        });
        // The fallback sun shines along +Z turned by the setting's angles.
        Sun sun{glm::normalize(Transform::EulerToQuat(rs.sunEulerDegrees) * glm::vec3(0.f, 0.f, 1.f)),
                Linear(rs.sunColor) * rs.sunIntensity, true, 0.75f};
        if (!reg.lights.empty()) {
            // One light is supported: the earliest registered wins and the others are ignored.
            const Light* l = reg.lights.front();
            sun = {glm::normalize(l->transform()->forward()), Linear(l->color) * l->intensity, l->shadows,
                   l->shadowStrength};
        }
        // One shadow map serves all cameras. It is fitted to the main camera or, without one, to
        // the camera that draws first.
        Camera* shadowCamera = Camera::main() ? Camera::main() : cameras.front();
        // A shadowMapSize of 0 turns shadows off.
        m.shadowsOn = sun.shadows && rs.shadowMapSize > 0;
        // Must run before the cameras, which sample the map and use the light matrix and normal
        // offset it sets.
        if (m.shadowsOn) RenderShadows(*shadowCamera, sun, cameras);
        if (timeStages_) StageMark(&stats_.shadowMs, &stats_.shadowCpuMs, &stats_.shadowMainCpuMs);
        for (Camera* cam : cameras) RenderCamera(*cam, frame, sun);
    }
    if (timeStages_) StageMark(&stats_.cameraMs, &stats_.cameraCpuMs, &stats_.cameraMainCpuMs);

    // From here to the blend function, the state that RenderPass promises its passes is set up;
    // the cameras leave scissor, depth test and culling in other states.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& e : RenderPassList::Entries()) e.pass->Draw(frame);
    if (timeStages_) StageMark(&stats_.overlayMs, &stats_.overlayCpuMs, &stats_.overlayMainCpuMs);
    if (m.lastFrame) {
        // Waits at most one second (10⁹ ns), and for the previous frame, not this one. The flush
        // bit sends off any commands still queued, so the fence can be reached.
        glClientWaitSync(m.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(m.lastFrame);
    }
    // Placed after the overlays, so the fence covers everything drawn in this frame.
    m.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#ifndef NDEBUG
    // A GL error is a programming error here or in a pass; say so once rather than every frame.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !m.reportedGlError) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
        Log::Error("renderer: GL error ", code, " during a frame");
        m.reportedGlError = true;
    }
#endif
}

// Closes the stage that the previous call opened and opens the next. A null pointer skips that
// figure but still moves its mark.
void Renderer::StageMark(double* wallMs, double* cpuMs, double* mainCpuMs) {
    // Waits for all issued GL work, so its cost falls in the stage that caused it. This removes
    // the overlap between frames, hence the calls only when timeStages_ is set.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    // Counts processor time over all the process's threads, so it can exceed the wall time: four
    // busy threads for 10 ms give 40. The clock below counts this thread alone.
    const std::clock_t cpu = std::clock();
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    const double mainCpu = double(thread.tv_sec) * 1000.0 + double(thread.tv_nsec) * 1e-6;
    if (wallMs) *wallMs = std::chrono::duration<double, std::milli>(now - stageStart_).count();
    if (cpuMs) *cpuMs = double(cpu - stageCpuStart_) * 1000.0 / CLOCKS_PER_SEC;
    if (mainCpuMs) *mainCpuMs = mainCpu - stageMainCpuStart_;
    stageStart_ = now;
    stageCpuStart_ = cpu;
    stageMainCpuStart_ = mainCpu;
}

// Culls the frame's items against one view, groups the rest into batches and uploads their
// instances. It replaces the lists and the buffer of the previous call, so that call's batches can
// no longer be drawn.
void Renderer::CollectBatches(const glm::mat4& viewProj, bool forShadows) {
    Impl& m = *impl_;
    Frustum frustum(viewProj);
    m.instances.clear();
    m.opaque.clear();
    m.transparentBatches.clear();
    for (const Impl::Item& it : m.items) {
        // See-through materials cast no shadow at all.
        if (forShadows && (it.material->transparent || !it.castShadows)) continue;
        if (!frustum.Touches(it.bounds)) continue;
        // Inside the map but shading nothing any camera sees: the map's square reaches past the
        // views' sides.
        if (forShadows && std::none_of(m.shadowViews.begin(), m.shadowViews.end(), [&](const Frustum& view) {
                return view.ShadowTouches(it.bounds, m.sunDirection, kShadowMargin);
            }))
            continue;
        int index = int(m.instances.size());
        m.instances.push_back(it.instance);
        // For a perspective view, w is the depth in front of the camera, and adding the radius
        // gives the far side: depth 10 and radius 3 make 13. The radius can be negative, the mark
        // for never culled, hence abs.
        const float farSide = (viewProj * glm::vec4(glm::vec3(it.bounds), 1.f)).w + std::abs(it.bounds.w);
        // See-through objects are never merged, even when alike: each needs its own place in the
        // far-to-near order.
        if (it.material->transparent) {
            m.transparentBatches.push_back(
                {it.mesh, it.material, it.castShadows, it.receiveShadows, index, 1, farSide});
            continue;
        }
        // The items come sorted, so looking at the last batch is enough. Culled items take no slot
        // in instances, so a gap does not break a run.
        if (!m.opaque.empty()) {
            Batch& b = m.opaque.back();
            if (b.mesh == it.mesh && b.material == it.material && b.castShadows == it.castShadows &&
                b.receiveShadows == it.receiveShadows) {
                ++b.count;
                // The batch is placed by its nearest instance, so one close object brings the
                // whole run forward.
                b.farSide = std::min(b.farSide, farSide);
                continue;
            }
        }
        m.opaque.push_back({it.mesh, it.material, it.castShadows, it.receiveShadows, index, 1, farSide});
    }
    // Near things first, so the depth test spares the pixels they hide from shading; by the far
    // side of their bounds, so the ground everything stands on comes last.
    if (!forShadows)
        std::stable_sort(m.opaque.begin(), m.opaque.end(),
                         [](const Batch& a, const Batch& b) { return a.farSide < b.farSide; });
    // The sort moved batches and not instances, so each first still points at its own run.
    glBindBuffer(GL_ARRAY_BUFFER, m.meshInstances);
    // Passing the whole store anew lets the driver give fresh memory while earlier draws still
    // read the old.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.instances.size() * sizeof(Instance)), m.instances.data(),
                 GL_STREAM_DRAW);
}

// Draws the casters' depth as seen from the sun. cam decides what the map covers, while views are
// all the cameras whose visible area may need a caster.
void Renderer::RenderShadows(const Camera& cam, const Sun& sun, const std::vector<Camera*>& views) {
    Impl& m = *impl_;
    int size = RenderSettings::Get().shadowMapSize;
    // The texture is allocated on first use and again when the setting changes; in other frames it
    // is just cleared.
    if (size != m.shadowSize) {
        if (!m.shadowTex) glGenTextures(1, &m.shadowTex);
        glBindTexture(GL_TEXTURE_2D, m.shadowTex);
        // 16 bits resolve millimetres over the light's depth range: plenty, at half the bytes.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // With the compare mode below, linear filtering blends the results of neighbouring depth
        // tests, not the depths, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!m.shadowFbo) glGenFramebuffers(1, &m.shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
        // The framebuffer has no colour attachment, so drawing and reading colour are both turned
        // off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        m.shadowSize = size;
    }
    m.lightViewProj = FitShadow(cam, sun.direction, size, &m.normalOffset);
    m.normalOffset *= 1.5f;
    // The views and the sun's direction must be set before CollectBatches, which tests each caster
    // against them.
    m.shadowViews.clear();
    for (const Camera* view : views) m.shadowViews.emplace_back(view->viewProjectionMatrix());
    m.sunDirection = sun.direction;
    CollectBatches(m.lightViewProj, true);

    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, size, size);
    // Scissor and the depth mask both limit glClear, so they are set before it; otherwise part of
    // the last frame's depths could remain.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The faces toward the sun cast; double-sided materials (a plane used as a roof) cast with
    // both faces.
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on faces steep to it, so that a lit
    // surface does not shadow itself.
    glPolygonOffset(1.5f, 2.f);
    m.depth.Use();
    glUniformMatrix4fv(m.depthLightViewProj, 1, GL_FALSE, glm::value_ptr(m.lightViewProj));
    for (const Batch& b : m.opaque) {
        // Goes ahead of BindInstances because it binds the mesh's vertex array.
        if (!Prepare(*b.mesh)) continue;
        if (b.material->doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        BindInstances(m.meshInstances, size_t(b.first));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats_.drawCalls;
        // A box of 36 indices drawn 10 times adds 12 × 10 = 120.
        stats_.shadowTriangles += long(b.mesh->gpu.indexCount / 3) * b.count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one batch for the camera described in m.pass. Opaque and see-through batches both come
// here; blending and depth writes are left to the caller.
void Renderer::DrawMeshBatch(const Batch& b) {
    Impl& m = *impl_;
    if (!Prepare(*b.mesh)) return;
    const Material& mat = *b.material;
    if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // The bits add up to an index into lit: textured with shadows is 3, textured and unlit is 5
    // whatever receiveShadows says.
    int variant = mat.texture ? Impl::kTextured : 0;
    if (mat.unlit)
        variant |= Impl::kUnlit;
    else if (b.receiveShadows && m.shadowsOn)
        variant |= Impl::kShadowed;
    Impl::Lit& lit = m.lit[variant];
    if (m.activeProgram != lit.program.id()) {
        lit.program.Use();
        m.activeProgram = lit.program.id();
    }
    // A program keeps its uniforms when another is bound, so the camera's values are sent once per
    // camera pass, however often batches switch between variants.
    if (lit.cameraPass != m.cameraPass) {
        lit.cameraPass = m.cameraPass;
        const auto& u = lit.u;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(m.pass.viewProj));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(m.lightViewProj));
        glUniform1f(u.normalOffset, m.normalOffset);
        glUniform3fv(u.lightDir, 1, glm::value_ptr(m.pass.lightDir));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(m.pass.lightColor));
        glUniform1f(u.shadowStrength, m.pass.shadowStrength);
        glUniform1f(u.shadowRadius, m.pass.shadowRadius);
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(m.pass.ambientSky));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(m.pass.ambientGround));
        glUniform3fv(u.cameraPos, 1, glm::value_ptr(m.pass.cameraPos));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(m.pass.fogColor));
        glUniform3fv(u.fog, 1, glm::value_ptr(m.pass.fog));
        // Unit 0 is the material's texture, unit 1 the shadow map that RenderCamera binds.
        glUniform1i(u.texture, 0);
        glUniform1i(u.shadowMap, 1);
    }
    // Colour and emission belong to the material and not the camera, so they are sent for every
    // batch.
    glUniform4fv(lit.u.color, 1, glm::value_ptr(mat.color));
    glUniform3fv(lit.u.emission, 1, glm::value_ptr(mat.emission));
    if (mat.texture) {
        glActiveTexture(GL_TEXTURE0);
        Prepare(*mat.texture);
        glBindVertexArray(b.mesh->gpu.vao);
    }
    BindInstances(m.meshInstances, size_t(b.first));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats_.drawCalls;
    stats_.cameraTriangles += long(b.mesh->gpu.indexCount / 3) * b.count;
}

// Draws one camera's view into its part of the window: clear, hide what the overlays cover, opaque
// batches front to back, then sprites and see-through batches far to near.
void Renderer::RenderCamera(const Camera& cam, const FrameInfo& frame, const Sun& sun) {
    Impl& m = *impl_;
    const RenderSettings& rs = RenderSettings::Get();
    // The rectangle is in fractions of the window from its bottom left. Rounding gives whole
    // pixels: 0.5 of 1281 is 640.5 and becomes 641.
    int x = int(std::lround(cam.rect.x * float(frame.width))),
        y = int(std::lround(cam.rect.y * float(frame.height)));
    int w = int(std::lround(cam.rect.z * float(frame.width))),
        h = int(std::lround(cam.rect.w * float(frame.height)));
    if (w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor, so without it one camera would wipe the
    // others' views.
    glScissor(x, y, w, h);
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // What an overlay will paint over opaquely is never seen: depth at the near plane there fails
    // the scene's fragments before they are shaded.
    bool hides = false;
    for (const PixelRect& r : m.hidden) {
        // Cut to this camera's view: an overlay over x 0 to 200 and a view starting at 100 leave
        // 100 to 200, so the width is 100.
        const int x0 = std::max(r.x, x), y0 = std::max(r.y, y);
        const int x1 = std::min(r.x + r.width, x + w), y1 = std::min(r.y + r.height, y + h);
        if (x1 <= x0 || y1 <= y0) continue;
        if (!hides) {
            m.nearCover.Use();
            glBindVertexArray(m.coverVao);
            // Only depth is to change; the background colour just cleared has to survive.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glEnable(GL_DEPTH_TEST);
            // GL also skips depth writes while the test is disabled, so the test stays on and lets
            // everything through.
            glDepthFunc(GL_ALWAYS);
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            hides = true;
        }
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    if (hides) {
        // Without this the scene would write no colour and be confined to the last covered
        // rectangle.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glScissor(x, y, w, h);
    }

    glm::mat4 viewProj = cam.viewProjectionMatrix();
    // Refills the lists the shadow pass used; the shadow draws have been issued by now.
    CollectBatches(viewProj, false);
    stats_.drawn += int(m.instances.size());
    const Transform* ct = cam.transform();
    glm::vec3 camPos = ct->position(), camForward = ct->forward(), camRight = ct->right(), camUp = ct->up();
    glm::vec3 fog(rs.fogStart, rs.fogEnd, rs.fogDensity);
    glm::vec3 fogColor = Linear(rs.fogColor);

    ++m.cameraPass;
    // Filled by position, so the values must follow the order of the fields in pass.
    m.pass = {viewProj, sun.direction, sun.color, Linear(rs.ambientSky), Linear(rs.ambientGround),
              camPos,   fogColor,      fog,       sun.shadowStrength,    rs.shadowSoftness};
    // The shadow and cover programs were bound without being noted here, so the first batch has to
    // bind its own.
    m.activeProgram = 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    // Unit 0 is made active again because Prepare binds textures on the active unit and would
    // otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (const Batch& b : m.opaque) DrawMeshBatch(b);

    // Sprites and billboard particles of this view, then everything see-through, far to near.
    RenderRegistry& reg = RenderRegistry::Get();
    m.spriteData.clear();
    m.spriteDraws.clear();
    m.transparent.clear();
    // Depth along the view direction, not distance: points on a plane facing the camera share one
    // value, and those behind it are negative.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - camPos, camForward); };
    for (SpriteRenderer* s : reg.sprites) {
        int first = int(m.spriteData.size());
        m.spriteData.push_back({SpriteMatrix(*s, camRight, camUp), s->color});
        const Texture* tex = s->shape == BillboardShape::Texture ? s->texture.get() : nullptr;
        float d = depthOf(s->transform()->position());
        m.spriteDraws.push_back({int(s->shape), tex, false, first, 1, d, s->sortingOrder});
    }
    for (ParticleSystem* ps : reg.particleSystems) {
        using Mode = ParticleSystem::RendererModule::Mode;
        if (!ps->renderer.enabled || ps->renderer.mode == Mode::Mesh || ps->particles().empty()) continue;
        glm::mat4 toWorld = ps->SimulationToWorld();
        // The billboard axes are built without the emitter's scale, so a local system's particles
        // are sized by its X scale here; their positions get the scale through toWorld.
        float scale = ps->main.simulationSpace == ParticleSystem::SimulationSpace::Local
                          ? ps->transform()->lossyScale().x
                          : 1.f;
        bool flat = ps->renderer.mode == Mode::HorizontalBillboard;
        // Flat billboards lie in the world's XZ plane facing up; the others face the camera.
        glm::vec3 axisA = flat ? glm::vec3(1.f, 0.f, 0.f) : camRight;
        glm::vec3 axisB = flat ? glm::vec3(0.f, 0.f, 1.f) : camUp;
        glm::vec3 normal = flat ? glm::vec3(0.f, 1.f, 0.f) : -camForward;
        m.particleOrder.clear();
        const auto& parts = ps->particles();
        for (int i = 0; i < int(parts.size()); ++i)
            m.particleOrder.push_back(
                {depthOf(glm::vec3(toWorld * glm::vec4(parts[size_t(i)].position, 1.f))), i});
        // Additive light sums to the same in any order, so that sort is spared.
        if (!ps->renderer.additive)
            std::sort(m.particleOrder.begin(), m.particleOrder.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
        int first = int(m.spriteData.size());
        for (const auto& [d, i] : m.particleOrder) {
            const Particle& p = parts[size_t(i)];
            float size = ps->CurrentSize(p) * scale;
            float r = glm::radians(p.rotation), c = std::cos(r), sn = std::sin(r);
            // Turns both axes within the billboard's plane: at 90 degrees a points along axisB and
            // b against axisA.
            glm::vec3 a = (c * axisA + sn * axisB) * size, b = (-sn * axisA + c * axisB) * size;
            glm::vec3 pos = glm::vec3(toWorld * glm::vec4(p.position, 1.f));
            m.spriteData.push_back(
                {glm::mat4(glm::vec4(a, 0.f), glm::vec4(b, 0.f), glm::vec4(normal, 0.f), glm::vec4(pos, 1.f)),
                 ps->CurrentColor(p)});
            ++stats_.particles;
        }
        const Texture* tex =
            ps->renderer.shape == BillboardShape::Texture ? ps->renderer.texture.get() : nullptr;
        // The whole system is sorted as one, by its emitter's position, so other see-through
        // things go before or after it and never between its particles.
        m.spriteDraws.push_back({int(ps->renderer.shape), tex, ps->renderer.additive, first,
                                 int(parts.size()), depthOf(ps->transform()->position()), 0});
    }
    for (int i = 0; i < int(m.transparentBatches.size()); ++i) {
        const Batch& b = m.transparentBatches[size_t(i)];
        // The fourth column is the object's origin, which need not be the middle of its mesh.
        glm::vec3 centre = glm::vec3(m.instances[size_t(b.first)].model[3]);
        m.transparent.push_back({depthOf(centre), 0, false, i});
    }
    for (int i = 0; i < int(m.spriteDraws.size()); ++i)
        m.transparent.push_back({m.spriteDraws[size_t(i)].depth, m.spriteDraws[size_t(i)].order, true, i});
    // The furthest comes first. sortingOrder decides only between exactly equal depths, where the
    // higher one is drawn later and so on top.
    std::stable_sort(m.transparent.begin(), m.transparent.end(), [](const auto& a, const auto& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Depth writes are still on and the offset is off here, so there is nothing to put back.
    if (m.transparent.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, m.spriteInstances);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.spriteData.size() * sizeof(Instance)), m.spriteData.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // See-through things are tested against the opaque depth but write none, so they do not cut
    // holes in one another.
    glDepthMask(GL_FALSE);
    bool spriteSetUp = false;
    for (const Impl::Transparent& t : m.transparent) {
        if (!t.sprite) {
            // The sprite before may have left additive blending and the depth offset on.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_POLYGON_OFFSET_FILL);
            DrawMeshBatch(m.transparentBatches[size_t(t.index)]);
            continue;
        }
        const Impl::SpriteDraw& d = m.spriteDraws[size_t(t.index)];
        // DrawMeshBatch changes activeProgram, so this also notices the return from a mesh and
        // restores the quad's array, the culling and the offset.
        if (m.activeProgram != m.sprite.id()) {
            m.sprite.Use();
            m.activeProgram = m.sprite.id();
            // The program keeps these between binds, so once per camera is enough.
            if (!spriteSetUp) {
                glUniformMatrix4fv(m.su.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform3fv(m.su.cameraPos, 1, glm::value_ptr(camPos));
                glUniform3fv(m.su.fogColor, 1, glm::value_ptr(fogColor));
                glUniform3fv(m.su.fog, 1, glm::value_ptr(fog));
                glUniform1i(m.su.texture, 0);
                spriteSetUp = true;
            }
            glBindVertexArray(m.quadVao);
            glDisable(GL_CULL_FACE);
            // Ground sprites lie on the ground: pull them forward so they win the depth test.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -4.f);
        }
        // A textured sprite without a texture is not drawn.
        if (d.texture == nullptr && d.shape == int(BillboardShape::Texture)) continue;
        glUniform1i(m.su.shape, d.shape);
        if (d.texture) {
            glActiveTexture(GL_TEXTURE0);
            Prepare(*d.texture);
            glBindVertexArray(m.quadVao);
        }
        if (d.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The same quad serves every sprite; only the start within the instance buffer changes
        // from draw to draw.
        BindInstances(m.spriteInstances, size_t(d.first));
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, d.count);
        ++stats_.drawCalls;
    }
    // The next camera's opaque pass does not reset the offset itself, so it must not be left on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Copies the window's pixels as RGBA bytes, top row first.
std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows follow one another without padding, whatever packing was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom up.
    size_t row = size_t(width) * 4;
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3; the middle
    // one stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + long(size_t(y) * row), rgba.begin() + long(size_t(y + 1) * row),
                         rgba.begin() + long(size_t(height - 1 - y) * row));
    return rgba;
}

// Writes the window to a file in strips, so that a large picture needs little memory.
bool Renderer::SaveScreenPng(const std::string& path, int width, int height, std::string* error) const {
    PngWriter png;
    if (!png.Open(path, width, height, error)) return false;
    constexpr int kStrip = 32;
    // At a width of 1920 this is 1920 × 32 × 4 = 245,760 bytes, whatever the height.
    std::vector<uint8_t> strip(size_t(width) * kStrip * 4);
    const size_t row = size_t(width) * 4;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows run bottom up: each strip is read from the top down and written last row first.
    for (int top = height; top > 0; top -= kStrip) {
        // The last strip takes what is left: a height of 100 gives 32, 32, 32 and 4 rows, read
        // from y 68, 36, 4 and 0.
        const int rows = std::min(kStrip, top);
        glReadPixels(0, top - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        // If a row fails, Close is still called: it reports the error and returns false because
        // the image is incomplete.
        for (int r = rows - 1; r >= 0; --r)
            if (!png.AddRow(strip.data() + size_t(r) * row)) return png.Close(error);
    }
    return png.Close(error);
}

// Writes pixels already in memory, top row first. The size is checked before the encoder runs, as
// it would read width × height × 4 bytes unchecked.
bool Renderer::SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace hm
