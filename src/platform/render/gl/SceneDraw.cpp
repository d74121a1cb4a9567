// Drawing one camera's view. Opaque renderers are sorted by program, material and mesh, and each
// run of equal keys becomes one instanced draw whose per-instance data (object matrix, normal
// matrix, blend-shape weights, tint) lives in one stream buffer filled once per camera. The sky
// is drawn after the opaque pass at the far plane, so only uncovered pixels pay for it.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/RenderImpl.h"

namespace rollover {

namespace {

// Turns the render world into GL draws for one camera at a time. DrawCamera fills a CameraView:
// GatherView culls against the frustum and builds sorted DrawItems, UploadInstances writes one
// record per item, and the passes then draw from those lists. Records are found by list position,
// so the lists must not be reordered once uploaded. BuildParticles has to run before the cameras,
// since the transparent pass reads the ranges it leaves behind. Each pass sets the GL state it
// depends on, and draws are reported through NoteDraw.
struct Frustum {
    // Each plane keeps its inward normal in xyz and its offset in w. They are not normalised,
    // which is enough for a test that looks at the sign alone.
    Vector4 planes[6];

    explicit Frustum(const Matrix4& m) {
        // glm indexes a matrix as m[column][row], so a row is collected across the four columns.
        auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        // A point is inside when -w <= x <= w in clip space. The left half of that, x + w >= 0, is
        // the fourth row plus the first applied to the point; the other five planes follow the
        // same pattern for right, bottom, top, near and far.
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }
    // Tests the box corner that lies farthest along each plane's normal; if even that one is
    // outside, the whole box is. For normal (1,0,0) and offset 5, a box with x from -8 to -6 gives
    // -6 + 5 = -1 and is rejected. A box outside the view near a frustum edge can still pass,
    // which costs a draw but does not lose an object.
    [[nodiscard]] bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            const Vector3 far{n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                              n.z >= 0 ? b.max.z : b.min.z};
            if (glm::dot(n, far) + p.w < 0) return false;
        }
        return true;
    }
};

// Two items may share an instanced call when everything set once per call agrees: program,
// material uniforms, vertex array, front-face winding and the use of blend shapes. These fields
// must be the same ones BatchOrder sorts by, or equal items would not end up side by side.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.program == b.program && a.material == b.material && a.gpu == b.gpu && a.mirrored == b.mirrored &&
           a.deformed == b.deformed;
}

// Batch keys together, nearest first within a batch.
bool BatchOrder(const DrawItem& a, const DrawItem& b) {
    if (a.program != b.program) return a.program < b.program;
    // Addresses are compared just to bring equal ones together; their order means nothing, and
    // DrawOpaquePass later rearranges the runs by depth.
    if (a.material != b.material) return a.material < b.material;
    if (a.gpu != b.gpu) return a.gpu < b.gpu;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.deformed != b.deformed) return a.deformed < b.deformed;
    // Depth comes last so that the first item of a run is its nearest, which DrawOpaquePass takes
    // as the depth of the run.
    return a.viewDepth < b.viewDepth;
}

// Packs an item into the layout the instance attributes expect: three matrix rows, three normal
// rows, eight weights and a tint.
InstanceRecord MakeRecord(const DrawItem& item) {
    // Zeroed so that weights the mesh does not have stay 0, which the vertex shader skips.
    InstanceRecord r{};
    for (int row = 0; row < 3; ++row) {
        // Transposes glm's columns into rows, since the shader takes dot(row, position). The x
        // translation, item.model[3][0], lands in r.model[3].
        for (int col = 0; col < 4; ++col) r.model[row * 4 + col] = item.model[col][row];
    }
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
    // of (2,1,1) multiplies a normal's x by 0.5. The shader normalises the result, so its length
    // does not matter.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) r.normal[row * 3 + col] = normalMatrix[col][row];
    }
    // Renderer weights run to 100 and the shader's to 1, so 50 becomes 0.5. The record has room
    // for eight; further ones are dropped.
    for (size_t s = 0; s < item.weights.size() && s < 8; ++s) r.weights[s] = item.weights[s] / 100.0f;
    r.color[0] = item.tint.r;
    r.color[1] = item.tint.g;
    r.color[2] = item.tint.b;
    r.color[3] = item.tint.a;
    return r;
}

}  // namespace

// --- state ---

const gl::Program* RenderSystem::Impl::UseProgram(gl::ProgramId id) {
    // Makes the program current, building it if needed. Callers skip their draw when this returns
    // nullptr.
    const gl::Program* p = programs.Get(id);
    if (!p) {
        // Logs the first failure alone. Draws repeat every frame, and `error` staying set keeps
        // the log from filling up.
        if (error.empty()) {
            error = programs.error();
            Log::Error("renderer: a shader failed to build: " + error);
        }
        return nullptr;
    }
    glUseProgram(p->id);
    return p;
}

const Material& RenderSystem::Impl::MaterialOr(const Material* m, const Material& fallback) {
    if (!m) return fallback;
    // The set is keyed by shader name, so a bad name is reported once however many materials use
    // it.
    if (!m->shaderInfo() && warnedShaders.insert(m->shader()).second) {
        Log::Warning("material " + m->name + ": unknown shader \"" + m->shader() + "\", drawn as Standard");
    }
    return *m;
}

// Writes to the program in use, so UseProgram(p) must have come first. Uniforms the program lacks
// are skipped, which also saves the property lookups.
void RenderSystem::Impl::ApplyMaterial(const gl::Program& p, const Material& m) {
    const Color c = m.color();
    if (p.color >= 0) glUniform4f(p.color, c.r, c.g, c.b, c.a);
    glActiveTexture(GL_TEXTURE0);
    // The argument is evaluated before the call, so whatever EnsureTexture binds while uploading
    // is replaced by this bind.
    glBindTexture(GL_TEXTURE_2D, EnsureTexture(m.mainTexture().get()));
    if (p.emission >= 0) {
        const Color e = m.GetColor("_Glow");
        glUniform3f(p.emission, e.r, e.g, e.b);
    }
    if (p.gloss >= 0) glUniform1f(p.gloss, m.GetFloat("_Shine"));
    if (p.rim >= 0) glUniform1f(p.rim, m.GetFloat("_Rim"));
    if (p.cutoff >= 0) glUniform1f(p.cutoff, m.GetFloat("_Cutoff"));
}

void RenderSystem::Impl::ResetState() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so leaving it off would stop a later clear of the depth
    // buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Clockwise is this renderer's front face; DrawRun switches to counter-clockwise for mirrored
    // objects.
    glFrontFace(GL_CW);
}

// --- particles ---

void RenderSystem::Impl::BuildParticles(Engine& /*engine*/, RenderWorld& world) {
    // Writes the particles of all systems into one vertex buffer and notes a range for each
    // system. The vertices do not depend on a camera, because the shader turns the quads, so the
    // result serves every view.
    particleVertices.clear();
    particleRanges.clear();
    static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    size_t vertex = 0;
    for (const ParticleSystem* ps : world.particleSystems) {
        if (ps->particles().empty()) continue;
        ParticleRange range;
        range.system = ps;
        // Counted in vertices, four per particle: systems of 3 and 5 particles start at 0 and 12.
        range.firstVertex = vertex;
        range.quadCount = ps->particles().size();
        // Local particles follow their object's pose; the others need no transform and get the
        // identity.
        range.model = ps->simulationSpace == ParticleSpace::Local ? PoseOf(ps->object()) : Matrix4(1.0f);
        // Used for sorting alone. A system is ordered against other transparent things as a whole,
        // by its object's position.
        range.center = Vector3(PoseOf(ps->object())[3]);
        range.layer = ps->object().layer();
        for (const Particle& p : ps->particles()) {
            const Color c = ps->ColorOf(p);
            const float size = ps->SizeOf(p);
            for (const auto& corner : kCorners) {
                // Ten floats per vertex: centre, corner, colour, size. DrawParticles repeats this
                // layout as byte offsets, so the two must change together.
                particleVertices.insert(particleVertices.end(),
                                        {p.position.x, p.position.y, p.position.z, corner[0], corner[1], c.r,
                                         c.g, c.b, c.a, size});
            }
        }
        vertex += range.quadCount * 4;
        particleRanges.push_back(range);
        stats.particles += static_cast<int>(range.quadCount);
    }
    if (particleRanges.empty()) return;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(float)),
                 particleVertices.data(), GL_STREAM_DRAW);
    const size_t quads = vertex / 4;
    if (quads > particleIndexQuads) {
        // The index buffer grows and does not shrink, at least doubling to keep rebuilds rare:
        // with room for 100 quads, a need of 120 makes it 200 and a need of 500 makes it 500.
        particleIndexQuads = std::max(quads, particleIndexQuads * 2);
        std::vector<uint32_t> indices;
        indices.reserve(particleIndexQuads * 6);
        for (uint32_t q = 0; q < particleIndexQuads; ++q) {
            // Two triangles per quad along the same diagonal; quad 1 gives 4, 5, 6 and 4, 6, 7.
            // The pattern depends on the quad number alone, so the buffer fits any particle data.
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        }
        // The element buffer binding is stored in the vertex array, so particleVao must be bound
        // first. It is unbound afterwards so that later index buffer binds do not alter it.
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
}

// Draws one system's quads. It binds its own program and material outside PrepareView, so the
// caller must clear CameraView::bound afterwards.
void RenderSystem::Impl::DrawParticles(const ParticleRange& range, const Matrix4& view,
                                       const Matrix4& projection) {
    const Material& m = MaterialOr(range.system->material.get(), *particleMaterial);
    const gl::Program* p =
        UseProgram(m.mainTexture() ? gl::ProgramId::Particles : gl::ProgramId::ParticlesPlain);
    if (!p) return;
    glUniformMatrix4fv(p->view, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, &projection[0][0]);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, &range.model[0][0]);
    ApplyMaterial(*p, m);
    const bool additive = m.GetFloat("_Additive") > 0.5f;
    // The key has to describe the blending, depth and texture this draw really uses, since it
    // decides whether the state counts as already built.
    NoteDraw(m.mainTexture() ? gl::ProgramId::Particles : gl::ProgramId::ParticlesPlain,
             additive ? DrawBlend::Additive : DrawBlend::Alpha, DrawDepth::Test,
             m.mainTexture() ? TextureBitsOf(*m.mainTexture()) : 0);
    glEnable(GL_BLEND);
    if (additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Depth is still tested, so solid objects hide particles, but not written, so overlapping
    // particles do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    const GLsizei stride = 10 * sizeof(float);
    const size_t base = range.firstVertex * stride;
    // The shared indices start at 0 and this GL version has no base vertex, so the attribute
    // pointers are moved to the range instead. With a 40-byte stride, firstVertex 12 starts at
    // byte 480.
    glVertexAttribPointer(gl::kCenter, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base));
    glVertexAttribPointer(gl::kCorner, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + 12));
    glVertexAttribPointer(gl::kParticleColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + 20));
    glVertexAttribPointer(gl::kSize, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 36));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.quadCount * 6), GL_UNSIGNED_INT, nullptr);
    // Puts alpha blending back, because DrawTransparentPass sets it once and the meshes after an
    // additive system rely on it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ++stats.drawCalls;
}

// --- shadows and sky ---

void RenderSystem::Impl::DrawShadows(const std::vector<Bounds>& casters, const Matrix4& viewProjection) {
    // Draws a soft dark quad for each caster on one horizontal plane at shadowPlaneHeight; the
    // shadows do not follow the ground or fall on other objects.
    const RenderSettings& settings = engine->State<RenderSettings>();
    if (!settings.shadows || casters.empty() || settings.shadowStrength <= 0) return;
    const float plane = settings.shadowPlaneHeight;
    // The lower limit of 0.35 keeps a low light from stretching the offset without end or dividing
    // by zero. Light (0.6, -0.8, 0) leans 0.75 per unit of height; a level light (1, 0, 0) leans
    // about 2.86.
    const float down = std::max(-lightDir.y, 0.35f);
    const Vector2 lean{lightDir.x / down, lightDir.z / down};
    shadowVertices.clear();
    for (const Bounds& b : casters) {
        // An object wholly below the plane casts nothing; one that is partly sunk counts as height
        // 0.
        if (b.max.y < plane) continue;
        const float height = std::max(b.min.y - plane, 0.0f);
        // Fades linearly with height: 2 units up with a fade height of 4 leaves 0.5. The 1e-3
        // floor avoids a division by zero.
        const float fade = 1.0f - height / std::max(settings.shadowFadeHeight, 1e-3f);
        if (fade <= 0) continue;
        const Vector3 size = b.size();
        // Shifted away from the light by about half the object's height, so it shows beside it.
        const Vector2 centre = Vector2{b.center().x, b.center().z} + lean * (height + size.y * 0.4f);
        // Shadows widen as they fade, from 1 times at the ground towards 1.4 times; a fade of 0.5
        // gives 1.2.
        const float grow = 1.0f + 0.4f * (1.0f - fade);
        // Half-widths a little larger than the object's own half size, with 0.05 added so very
        // thin objects still leave a mark. A width of 1 gives 0.65 before growing.
        const float rx = (size.x * 0.6f + 0.05f) * grow, rz = (size.z * 0.6f + 0.05f) * grow;
        const float strength = settings.shadowStrength * fade;
        // Lifted slightly so the quad does not fight for depth with a floor lying exactly on the
        // plane.
        const float y = plane + 0.01f;
        const float quad[6][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
        for (const auto& c : quad) {
            shadowVertices.insert(shadowVertices.end(),
                                  {centre.x + c[0] * rx, y, centre.y + c[1] * rz, c[0], c[1], strength});
        }
    }
    if (shadowVertices.empty()) return;
    const gl::Program* p = UseProgram(gl::ProgramId::Shadow);
    if (!p) return;
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(p->shadowColor, 0.05f, 0.07f, 0.16f);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices.size() * sizeof(float)),
                 shadowVertices.data(), GL_STREAM_DRAW);
    // Six floats per vertex: position at byte 0, corner at 12, strength at 20, in the order they
    // were inserted above.
    const GLsizei stride = 6 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(20));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is not written, so overlapping shadows both blend. The depth test itself is still on
    // from the opaque pass.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    NoteDraw(gl::ProgramId::Shadow, DrawBlend::Alpha, DrawDepth::Test, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertices.size() / 6));
    ++stats.drawCalls;
}

// Hands the shader a forward ray plus right and up vectors scaled to the edges of the view; each
// grid vertex adds its corner times these to get its viewing direction.
void RenderSystem::Impl::DrawSky(const Material& sky, const Camera& camera, const Quaternion& rotation,
                                 float aspect) {
    const gl::Program* p = UseProgram(gl::ProgramId::Sky);
    if (!p) return;
    // A sky material of another shader takes the Sky defaults for what it does not set.
    static const Material fallback("Sky");
    // The choice is made for each property separately, so a material may set one colour and leave
    // the rest to the defaults.
    auto from = [&](std::string_view name) -> const Material& {
        return sky.HasProperty(name) ? sky : fallback;
    };
    auto colour = [&](GLint at, std::string_view name) {
        const Color c = from(name).GetColor(name);
        glUniform3f(at, c.r, c.g, c.b);
    };
    colour(p->skyColor, "_TopColor");
    colour(p->horizonColor, "_HorizonColor");
    colour(p->groundColor, "_BottomColor");
    // Kept above zero because pow(0, 0) is undefined in GLSL, and y is 0 exactly at the horizon.
    glUniform1f(p->exponent, std::max(from("_Falloff").GetFloat("_Falloff"), 0.01f));
    // Half the view height at distance 1. A 60 degree field gives about 0.577, and at 16:9 the
    // right vector is then about 1.026 long.
    const float tanHalf = std::tan(camera.VerticalFieldOfView(aspect) * 0.5f * math::kDeg2Rad);
    const Vector3 f = rotation * math::kForward;
    const Vector3 r = rotation * math::kRight * (tanHalf * aspect);
    const Vector3 u = rotation * math::kUp * tanHalf;
    glUniform3f(p->rayForward, f.x, f.y, f.z);
    glUniform3f(p->rayRight, r.x, r.y, r.z);
    glUniform3f(p->rayUp, u.x, u.y, u.z);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The sky's vertices have z equal to w, which is depth 1, the same as a cleared buffer;
    // GL_LESS would reject them all. DrawCamera puts GL_LESS back afterwards.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao);
    NoteDraw(gl::ProgramId::Sky, DrawBlend::None, DrawDepth::TestFar, 0);
    glDrawArrays(GL_TRIANGLES, 0, skyVertexCount);
    ++stats.drawCalls;
}

// --- one camera ---

// What one camera sees this frame, and the drawing state its passes share.
struct CameraView {
    Camera* camera = nullptr;
    float aspect = 1;
    Vector3 eye{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 forward{0, 0, 1};
    Matrix4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    uint32_t mask = 0;
    // UploadInstances numbers its records by position in these lists, opaque first, then
    // transparent.
    std::vector<DrawItem> opaque, transparent;
    std::vector<Bounds> casters;
    // Per-camera uniforms are set the first time each program is used in this view.
    uint32_t programsReady = 0;
    // The program PrepareView last bound. Code that binds another program directly must be
    // followed by a reset to nullptr, so that the material is applied again.
    const gl::Program* bound = nullptr;
    // Meaningful together with `bound`, since material uniforms belong to a program; PrepareView
    // clears it when the program changes.
    const Material* boundMaterial = nullptr;
    // The pass's blending and depth.
    DrawBlend blend = DrawBlend::None;
    // Blend and depth here just tell NoteDraw what is in force. The pass sets the GL state itself,
    // and the two must agree.
    DrawDepth depth = DrawDepth::Write;
};

// The order matters: the target is bound before clearing, records are uploaded after the lists are
// sorted, and blended things come after the sky and shadows they must cover.
void RenderSystem::Impl::DrawCamera(Engine& eng, Camera& camera, RenderTexture& target) {
    BindTarget(target);
    CameraView v;
    v.camera = &camera;
    v.aspect = static_cast<float>(target.width()) / static_cast<float>(std::max(target.height(), 1));
    PosesOfCamera(camera, v.eye, v.rotation);
    v.view = Camera::ViewMatrix(v.eye, v.rotation);
    v.projection = camera.ProjectionMatrix(v.aspect);
    // Applied right to left: world to camera, then camera to clip space.
    v.viewProjection = v.projection * v.view;
    v.forward = v.rotation * math::kForward;
    v.mask = camera.cullingMask;

    const RenderSettings& settings = eng.State<RenderSettings>();
    ClearView(camera);
    GatherView(eng.State<RenderWorld>(), v);
    UploadInstances(v);
    DrawOpaquePass(v);
    if (camera.clearFlags == CameraClearFlags::Sky && settings.skybox)
        DrawSky(*settings.skybox, camera, v.rotation, v.aspect);
    // DrawSky leaves GL_LEQUAL set, while the shadows and the transparent pass expect GL_LESS.
    glDepthFunc(GL_LESS);
    DrawShadows(v.casters, v.viewProjection);
    // The sky and shadows bound programs outside PrepareView. Per-camera uniforms survive that, as
    // they are stored in their programs, so programsReady is kept.
    v.bound = nullptr;
    DrawTransparentPass(v);
    ++stats.cameras;
}

// Scissor, depth mask and colour mask all limit glClear, so they are opened first whatever the
// previous drawing left behind.
void RenderSystem::Impl::ClearView(const Camera& camera) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Sky:
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already in the target, so this camera's objects are drawn over them
        // regardless of the earlier depth.
        case CameraClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void RenderSystem::Impl::GatherView(const RenderWorld& world, CameraView& v) {
    const Frustum frustum(v.viewProjection);
    for (const Renderer* r : world.renderers) {
        const Object& o = r->object();
        // Layer n is bit n of the camera's mask; layer 3 is tested with 8.
        if (!(v.mask & (1u << o.layer()))) continue;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->indices.empty()) continue;
        DrawItem item;
        item.model = PoseOf(o);
        const std::span<const float> weights = r->drawnWeights();
        // Matches the shader, which ignores weights of 0 or less. With no positive weight the mesh
        // is drawn undeformed and can share a batch with others like it.
        const bool deformed = std::any_of(weights.begin(), weights.end(), [](float w) { return w > 0; });
        // The frustum test needs the box of the shape as drawn, in world space, so a deformed mesh
        // uses its deformed bounds.
        const Bounds b = (deformed ? mesh->deformedBounds() : mesh->bounds()).Transformed(item.model);
        if (!frustum.Sees(b)) {
            ++stats.culled;
            continue;
        }
        item.mesh = mesh;
        item.material = &MaterialOr(r->sharedMaterial().get(), *defaultMaterial);
        const ShaderInfo* info = item.material->shaderInfo();
        item.program = gl::Programs::ForShader(info ? info->kind : ShaderKind::Standard,
                                               item.material->mainTexture() != nullptr);
        item.weights = weights;
        item.deformed = deformed;
        // A negative determinant means the matrix mirrors the mesh, for instance scale (-1, 1, 1),
        // which reverses its winding; DrawRun flips the front face to match.
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        // Distance along the viewing direction, not straight-line distance: looking along +z from
        // the origin, a centre at (3, 0, 10) has depth 10.
        item.viewDepth = glm::dot(b.center() - v.eye, v.forward);
        if (r->castShadows)
            v.casters.push_back(deformed ? mesh->ApproximateBounds(weights).Transformed(item.model) : b);
        (item.material->renderQueue() == RenderQueue::Transparent ? v.transparent : v.opaque).push_back(item);
    }
    // Decals go to the transparent list whatever their material's queue says, and they cast no
    // blob shadow.
    for (Decal* d : world.decals) {
        const Object& o = d->object();
        if (!(v.mask & (1u << o.layer()))) continue;
        std::shared_ptr<const Mesh> geometry = d->geometry();
        if (!geometry || geometry->indices.empty()) continue;
        DrawItem item;
        item.model = PoseOf(o);
        const Bounds b = geometry->bounds().Transformed(item.model);
        if (!frustum.Sees(b)) continue;
        item.mesh = geometry.get();
        item.material = &MaterialOr(d->material.get(), *decalMaterial);
        item.program = gl::ProgramId::Decal;
        item.tint = d->color;
        item.decal = true;
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        item.viewDepth = glm::dot(b.center() - v.eye, v.forward);
        v.transparent.push_back(item);
    }
    // Uploads must come before the sort, because BatchOrder compares the gpu pointers.
    for (DrawItem& item : v.opaque) item.gpu = EnsureMesh(*item.mesh);
    for (DrawItem& item : v.transparent) item.gpu = EnsureMesh(*item.mesh);
    std::sort(v.opaque.begin(), v.opaque.end(), BatchOrder);
    // Farthest first, as blending needs. Being stable, it keeps items of equal depth in gathering
    // order, renderers before decals, so they do not swap from frame to frame.
    std::stable_sort(v.transparent.begin(), v.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

// Puts both lists into one buffer, so opaque item i has record i and transparent item i has record
// opaque.size() + i: with 10 opaque items, transparent item 2 is record 12.
void RenderSystem::Impl::UploadInstances(const CameraView& v) {
    instances.clear();
    for (const DrawItem& item : v.opaque) instances.push_back(MakeRecord(item));
    for (const DrawItem& item : v.transparent) instances.push_back(MakeRecord(item));
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceRecord)),
                 instances.data(), GL_STREAM_DRAW);
}

// Makes a mesh program current and gives it this camera's uniforms on its first use in the view.
// Later uses find the values still stored in the program.
const gl::Program* RenderSystem::Impl::PrepareView(CameraView& v, gl::ProgramId id) {
    const gl::Program* p = UseProgram(id);
    if (!p) return nullptr;
    if (p != v.bound) v.boundMaterial = nullptr;
    v.bound = p;
    // One bit per ProgramId; the 16 programs fit in the 32-bit mask. Cutout, value 2, uses bit 4.
    const uint32_t bit = 1u << static_cast<uint32_t>(id);
    if (!(v.programsReady & bit)) {
        v.programsReady |= bit;
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &v.viewProjection[0][0]);
        // lightDir points the way light travels, while the shader's n.l wants the direction
        // towards the light.
        const Vector3 toLight = -lightDir;
        glUniform3f(p->lightDir, toLight.x, toLight.y, toLight.z);
        glUniform3f(p->lightColor, lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(p->ambient, ambient.r, ambient.g, ambient.b);
        glUniform3f(p->cameraPos, v.eye.x, v.eye.y, v.eye.z);
    }
    return p;
}

// `first` and `last` index the list, whereas firstInstance indexes the instance buffer; they
// differ for transparent items. The first item stands for the whole run, so all the items must
// satisfy SameBatch.
void RenderSystem::Impl::DrawRun(CameraView& v, const std::vector<DrawItem>& list, size_t first, size_t last,
                                 size_t firstInstance) {
    const DrawItem& item = list[first];
    const gl::Program* p = PrepareView(v, item.program);
    if (!p || !item.gpu) return;
    if (item.material != v.boundMaterial) {
        ApplyMaterial(*p, *item.material);
        v.boundMaterial = item.material;
    }
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    // A count of 0 skips the shader's blend-shape loop, so an undeformed draw does not read the
    // delta texture and needs none bound.
    glUniform1i(p->shapeCount, item.deformed ? item.gpu->shapeCount : 0);
    // Gives the shader its stride in the delta texture. With 100 vertices, shape 1 and vertex 7,
    // the position delta is texel 207 and the normal delta texel 307.
    glUniform1i(p->vertexCount, item.gpu->vertexCount);
    if (item.deformed) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, item.gpu->shapeDeltas);
        // Back to unit 0, the unit ApplyMaterial and the other texture binds work on.
        glActiveTexture(GL_TEXTURE0);
    }
    uint8_t bits = item.deformed ? kDeformed : 0;
    if (gl::Programs::Samples(item.program))
        bits |= TextureBitsOf(item.material->mainTexture() ? *item.material->mainTexture() : *white);
    NoteDraw(item.program, v.blend, v.depth, bits);
    glBindVertexArray(item.gpu->vao);
    // glVertexAttribPointer remembers the array buffer bound at the time of the call, so the
    // instance buffer must be bound before the attributes are pointed. Each run points them anew
    // because this GL version cannot start at a given instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    gl::PointInstanceAttributes(firstInstance);
    const auto count = static_cast<GLsizei>(last - first);
    glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, item.gpu->indexType, nullptr, count);
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += count;
    // Triangles are counted over all instances: 36 indices drawn 3 times add 36.
    stats.triangles += item.gpu->indexCount / 3 * count;
}

// Opaque, batch by batch, nearest batch first so hidden pixels fail the depth test early.
void RenderSystem::Impl::DrawOpaquePass(CameraView& v) {
    const std::vector<DrawItem>& opaque = v.opaque;
    std::vector<std::pair<size_t, size_t>> runs;
    // Splits the sorted list into half-open ranges: keys A, A, B give (0, 2) and (2, 3). With
    // instancing off each item is its own run.
    for (size_t i = 0; i < opaque.size();) {
        size_t j = i + 1;
        if (instancing) {
            while (j < opaque.size() && SameBatch(opaque[i], opaque[j])) ++j;
        }
        runs.emplace_back(i, j);
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(), [&](const auto& a, const auto& b) {
        // Only the runs are rearranged. The items stay where they were, so their list positions
        // still match the uploaded records.
        return opaque[a.first].viewDepth < opaque[b.first].viewDepth;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    v.blend = DrawBlend::None;
    v.depth = DrawDepth::Write;
    // `first` is passed twice because opaque records start at 0 in the instance buffer.
    for (const auto& [first, last] : runs) DrawRun(v, opaque, first, last, first);
}

// Transparent meshes, decals and particles, back to front.
void RenderSystem::Impl::DrawTransparentPass(CameraView& v) {
    // Refers to either a mesh or a particle range; the unused index is -1.
    struct Later {
        float depth;
        int mesh;
        int particles;
    };
    std::vector<Later> later;
    for (size_t i = 0; i < v.transparent.size(); ++i)
        later.push_back({v.transparent[i].viewDepth, static_cast<int>(i), -1});
    for (size_t i = 0; i < particleRanges.size(); ++i) {
        // Particle ranges are shared by all cameras, so the layer mask is applied here. They are
        // not tested against the frustum.
        if (!(v.mask & (1u << particleRanges[i].layer))) continue;
        later.push_back({glm::dot(particleRanges[i].center - v.eye, v.forward), -1, static_cast<int>(i)});
    }
    // Merges particle systems with the meshes by depth. At equal depth meshes stay ahead of
    // particles, as they were added first.
    std::stable_sort(later.begin(), later.end(),
                     [](const Later& a, const Later& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    v.blend = DrawBlend::Alpha;
    v.depth = DrawDepth::Test;
    for (const Later& l : later) {
        if (l.mesh >= 0) {
            const auto index = static_cast<size_t>(l.mesh);
            const DrawItem& item = v.transparent[index];
            // Set for each mesh because DrawShadows and DrawParticles switch culling off.
            glEnable(GL_CULL_FACE);
            if (item.decal) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Negative values pull the decal towards the viewer, so it passes GL_LESS against
                // the surface it lies on.
                glPolygonOffset(-1.0f, -2.0f);
            }
            // One item per call, even when neighbours could share a batch; this keeps each mesh at
            // its place in the depth order.
            DrawRun(v, v.transparent, index, index + 1, v.opaque.size() + index);
            if (item.decal) glDisable(GL_POLYGON_OFFSET_FILL);
        } else {
            DrawParticles(particleRanges[static_cast<size_t>(l.particles)], v.view, v.projection);
            // DrawParticles changed the program and the texture on unit 0, so the next mesh must
            // apply its material again.
            v.bound = nullptr;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The last mesh may have been mirrored, which leaves the front face reversed.
    glFrontFace(GL_CW);
}

}  // namespace rollover
