// Frames: cameras in depth order, image effects, overlays, read-back; and the pose history that
// lets frames fall between fixed steps without game code seeing the poses drawn.

#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <typeinfo>

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/DecalSpawner.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageWrite.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PoseHistory.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/RenderImpl.h"
#include "platform/ui/Screen.h"

namespace rollover {

namespace {

// The renderer drawing a frame on this thread (Graphics::Blit goes to it).
thread_local RenderSystem::Impl* tDrawing = nullptr;

// Stands in when the scene has no light or its light has no usable direction.
const Vector3 kDefaultLightDirection = glm::normalize(Vector3{0.35f, -0.8f, 0.45f});

}  // namespace

// RenderFrame skips these types when it gathers a camera's image effects. A render component
// missing from this list would be tried as an effect when it sits on a camera.
bool gl::IsRenderComponent(const Component* c) {
    return dynamic_cast<const Renderer*>(c) || dynamic_cast<const Camera*>(c) ||
           dynamic_cast<const Light*>(c) || dynamic_cast<const ParticleSystem*>(c) ||
           dynamic_cast<const Decal*>(c) || dynamic_cast<const DecalReceiver*>(c) ||
           dynamic_cast<const DecalSpawner*>(c) || dynamic_cast<const MeshFilter*>(c);
}

RenderSystem::Impl::Impl(Window& w) : window(w) {
    // Without an open window no GL call may be made. The error makes ok() false, and RenderFrame
    // then returns at once.
    if (!window.isOpen()) {
        error = "the window is not open";
        return;
    }
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenVertexArrays(1, &shadowVao);
    GLuint buffers[4];
    glGenBuffers(4, buffers);
    instanceBuffer = buffers[0];
    particleBuffer = buffers[1];
    particleIndexBuffer = buffers[2];
    shadowBuffer = buffers[3];
    // The enabled attributes and the index buffer binding are stored in the bound vertex array, so
    // it has to be bound first. The array buffer binding is not stored; attribute pointers pick it
    // up when they are set.
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndexBuffer);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    // The sky's screen grid.
    constexpr int kSkyCells = 12;
    std::vector<float> grid;
    for (int y = 0; y < kSkyCells; ++y) {
        for (int x = 0; x < kSkyCells; ++x) {
            const float x0 = -1 + 2.0f * static_cast<float>(x) / kSkyCells,
                        x1 = -1 + 2.0f * static_cast<float>(x + 1) / kSkyCells;
            const float y0 = -1 + 2.0f * static_cast<float>(y) / kSkyCells,
                        y1 = -1 + 2.0f * static_cast<float>(y + 1) / kSkyCells;
            // Two counter-clockwise triangles per cell, in clip space from -1 to 1; the first cell
            // spans -1 to about -0.83 on both axes.
            grid.insert(grid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
    }
    // Two floats make a vertex: 12 × 12 cells of 6 vertices give 864.
    skyVertexCount = static_cast<GLsizei>(grid.size() / 2);
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyBuffer);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer refers to the buffer bound at this moment, so skyBuffer must still be bound.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    screen = RenderTexture::MakeScreen(window.drawableWidth(), window.drawableHeight());
    white = textures::Solid(Color::white);
    defaultMaterial = std::make_shared<Material>("Standard");
    defaultMaterial->name = "Default";
    particleMaterial = std::make_shared<Material>("Particles");
    particleMaterial->name = "Default Particles";
    decalMaterial = std::make_shared<Material>("Decal");
    decalMaterial->name = "Default Decal";
    decalMaterial->SetMainTexture(textures::Splat(128, Color::white, 7));

    // Build the programs up front so a driver that cannot run them is known at once.
    for (int id = 0; id < static_cast<int>(gl::ProgramId::Count); ++id) {
        if (!programs.Get(static_cast<gl::ProgramId>(id))) {
            error = "a shader failed to build: " + programs.error();
            break;
        }
    }
}

RenderSystem::Impl::~Impl() {
    // A closed window has no context to delete from, so no GL call may follow.
    if (!window.isOpen()) return;
    // Drop our own resources while the context is current; the GpuContext then frees the rest.
    white.reset();
    defaultMaterial.reset();
    particleMaterial.reset();
    decalMaterial.reset();
    screen.reset();
    sceneTarget.reset();
    // The batch array and buffer are not made in the constructor; glDelete calls ignore names that
    // are zero.
    const GLuint vaos[] = {emptyVao, particleVao, shadowVao, skyVao, batchVao};
    glDeleteVertexArrays(5, vaos);
    const GLuint buffers[] = {instanceBuffer, particleBuffer, particleIndexBuffer,
                              shadowBuffer,   skyBuffer,      batchBuffer};
    glDeleteBuffers(6, buffers);
}

// Blends an object's last two recorded poses, so what is drawn trails the simulation by up to one
// step: x going from 2 to 4 is drawn at 2.5 for alpha 0.25. Without two recorded steps in a row it
// falls back to the live matrix. The exact matrix comparison works because an untouched transform
// yields the same values again.
Matrix4 RenderSystem::Impl::PoseOf(const Object& o) const {
    const Matrix4 m = o.transform().localToWorldMatrix();
    if (!poses || alpha >= 1.0f) return m;
    auto it = poses->entries.find(o.slotId().serial);
    // Moved since the last fixed step (by Update, say): draw where it is.
    if (it == poses->entries.end() || it->second.steps < 2 || it->second.last != m) return m;
    const PoseHistory::Entry& e = it->second;
    return math::TRS(glm::mix(e.position[0], e.position[1], alpha),
                     glm::slerp(e.rotation[0], e.rotation[1], alpha),
                     glm::mix(e.scale[0], e.scale[1], alpha));
}

void RenderSystem::Impl::PosesOfCamera(const Camera& c, Vector3& position, Quaternion& rotation) const {
    const Transform& t = c.transform();
    // The live pose is written first, so the early returns below leave valid results. The tests
    // match those in PoseOf; if they differed, the camera and the objects it follows would be
    // drawn at different moments and jitter against each other.
    position = t.position();
    rotation = t.rotation();
    if (!poses || alpha >= 1.0f) return;
    auto it = poses->entries.find(c.object().slotId().serial);
    if (it == poses->entries.end() || it->second.steps < 2 || it->second.last != t.localToWorldMatrix())
        return;
    position = glm::mix(it->second.position[0], it->second.position[1], alpha);
    rotation = glm::slerp(it->second.rotation[0], it->second.rotation[1], alpha);
}

void RenderSystem::Impl::Blit(RenderTexture& source, RenderTexture& destination, const Material* material,
                              int pass) {
    // GL leaves the result undefined when a texture is sampled while being drawn into.
    if (&source == &destination) {
        Log::Warning("Graphics::Blit: source and destination are the same texture; nothing drawn");
        return;
    }
    gl::GpuTarget* src = EnsureTarget(source);
    if (!src) {
        Log::Warning("Graphics::Blit: the screen cannot be a source");
        return;
    }
    gl::ProgramId id = gl::ProgramId::Blit;
    const ShaderInfo* info = material ? material->shaderInfo() : nullptr;
    // Image effect materials choose between two programs, with pass 1 taking the second and other
    // values the first. Other materials, or none, get a plain copy tinted by their colour.
    if (info && info->kind == ShaderKind::ImageEffect) {
        id = pass == 1 ? gl::ProgramId::BlurDownAndGrade : gl::ProgramId::BlurAcross;
    }
    BindTarget(destination);
    const gl::Program* p = UseProgram(id);
    if (!p) return;
    const Color c = material ? material->color() : Color::white;
    if (p->color >= 0) glUniform4f(p->color, c.r, c.g, c.b, c.a);
    // The size of one source texel in texture coordinates, such as 1/256 for a width of 256.
    if (p->texel >= 0)
        glUniform2f(p->texel, 1.0f / static_cast<float>(source.width()),
                    1.0f / static_cast<float>(source.height()));
    if (material && info && info->kind == ShaderKind::ImageEffect) {
        const Color tint = material->GetColor("_Tint");
        // These need no location check, because GL ignores uniform writes to location -1.
        glUniform1f(p->blurSize, material->GetFloat("_BlurSize"));
        glUniform4f(p->tint, tint.r, tint.g, tint.b, tint.a);
        glUniform1f(p->saturation, material->GetFloat("_Saturation"));
        glUniform1f(p->vignette, material->GetFloat("_Vignette"));
    }
    // Depth goes to unit 2 first, so that unit 0 is left active with the source image on it.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, cameraDepthTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src->color);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // One triangle of three vertices is drawn without vertex buffers, so the shader has to make
    // the positions itself. A vertex array must still be bound in a core profile.
    glBindVertexArray(emptyVao);
    NoteDraw(id, DrawBlend::None, DrawDepth::Off, TargetTextureBits(source.width(), source.height()));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Clearing depth obeys this mask; left off, a later clear would keep the old depth values.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, const Material* material, int pass) {
    // tDrawing is set while RenderFrame runs on this thread, so this works from OnRenderImage and
    // overlays but not from ordinary updates.
    if (!tDrawing) {
        Log::Warning("Graphics::Blit called outside a rendered frame; nothing drawn");
        return;
    }
    tDrawing->Blit(source, destination, material, pass);
}

bool DrawBatch2D(const Batch2D& batch, float screenWidth, float screenHeight) {
    // False outside a rendered frame, as well as when Draw2D itself returns false.
    return tDrawing && tDrawing->Draw2D(batch, screenWidth, screenHeight);
}

RenderSystem::RenderSystem(Window& window) : impl_(std::make_unique<Impl>(window)) {
    // A failed setup does not throw: the object stays usable for ok() and error(), and its frames
    // do nothing.
    if (!impl_->error.empty()) Log::Error("renderer: " + impl_->error);
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::ok() const {
    return impl_->error.empty();
}
const std::string& RenderSystem::error() const {
    return impl_->error;
}
const RenderStats& RenderSystem::stats() const {
    return impl_->stats;
}
void RenderSystem::SetInstancing(bool on) {
    impl_->instancing = on;
}

void RenderSystem::RenderFrame(Engine& engine, float interpolationAlpha) {
    Impl& m = *impl_;
    if (!m.window.isOpen() || !ok()) return;
    m.context.Flush();
    m.stats = {};
    const int width = m.window.drawableWidth(), height = m.window.drawableHeight();
    m.screen->ResizeScreen(width, height);
    // Written before anything is drawn, so effects and overlays read this frame's size.
    engine.State<Screen>() = Screen{width, height};
    m.engine = &engine;
    // Values outside 0 to 1 would carry poses beyond the two recorded ones.
    m.alpha = std::clamp(interpolationAlpha, 0.0f, 1.0f);
    PoseHistory& history = engine.Module<PoseHistory>();
    history.StartRecording();
    m.poses = &history;
    // Blit and DrawBatch2D depend on this until it is reset at the end; a return added in between
    // must reset it too.
    tDrawing = &m;

    RenderWorld& world = engine.State<RenderWorld>();
    const RenderSettings& settings = engine.State<RenderSettings>();
    m.lightDir = kDefaultLightDirection;
    m.lightColor = Color(1.0f, 0.96f, 0.9f, 1);
    if (!world.lights.empty()) {
        // The first registered light is the one used. Its colour is multiplied by its intensity,
        // so channels may exceed 1.
        const Light* light = world.lights.front();
        m.lightDir = math::Normalized(light->direction());
        // A normalised direction has length 1, so less than half means there was none to
        // normalise.
        if (glm::length(m.lightDir) < 0.5f) m.lightDir = kDefaultLightDirection;
        m.lightColor = Color(light->color.r * light->intensity, light->color.g * light->intensity,
                             light->color.b * light->intensity, 1);
    }
    m.ambient = settings.ambientLight;

    m.ResetState();
    m.BuildParticles(engine, world);

    // Sorting a copy leaves the world's list in its own order. The sort is stable, so cameras of
    // equal depth keep that order between frames.
    std::vector<Camera*> cameras = world.cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Nothing from an earlier frame may show through where no camera clears the screen.
    const bool firstClearsScreen = !cameras.empty() && !cameras.front()->targetTexture &&
                                   (cameras.front()->clearFlags == CameraClearFlags::Sky ||
                                    cameras.front()->clearFlags == CameraClearFlags::SolidColor);
    // Also taken when there are no cameras, or when the first one draws into a texture, even if a
    // later one clears the screen.
    if (!firstClearsScreen) {
        m.BindTarget(*m.screen);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (Camera* camera : cameras) {
        RenderTexture& target = camera->targetTexture ? *camera->targetTexture : *m.screen;
        // Components on the camera that post-process its image.
        std::vector<Component*> effects;
        for (const auto& c : camera->object().components()) {
            Component* comp = c.get();
            if (!comp->isActiveAndEnabled() || gl::IsRenderComponent(comp)) continue;
            // Types are remembered by whether their first call drew anything. Unknown types get a
            // try; those known to draw nothing are skipped.
            auto known = m.effectTypes.find(std::type_index(typeid(*comp)));
            if (known != m.effectTypes.end() && !known->second) continue;
            effects.push_back(comp);
        }
        if (effects.empty()) {
            // Keeps a Blit during this camera from seeing another camera's depth.
            m.cameraDepthTexture = 0;
            m.DrawCamera(engine, *camera, target);
            continue;
        }
        const bool depthTexture = HasFlag(camera->depthTextureMode, DepthTextureMode::Depth);
        // The image is reused across cameras and frames while its size and depth setting fit;
        // cameras that differ in these rebuild it in turn.
        if (!m.sceneTarget || m.sceneTarget->width() != target.width() ||
            m.sceneTarget->height() != target.height() || m.sceneTarget->hasDepthTexture() != depthTexture) {
            m.sceneTarget =
                std::make_unique<RenderTexture>(target.width(), target.height(), true, depthTexture);
            m.sceneTarget->name = "Camera Image";
        }
        m.DrawCamera(engine, *camera, *m.sceneTarget);
        gl::GpuTarget* scene = m.EnsureTarget(*m.sceneTarget);
        m.cameraDepthTexture = scene ? scene->depthTexture : 0;
        RenderTexture* source = m.sceneTarget.get();
        for (size_t i = 0; i < effects.size(); ++i) {
            const bool last = i + 1 == effects.size();
            // Each effect reads what the one before wrote. With three effects the image goes from
            // the scene to temporary A, to temporary B, to the target.
            RenderTexture* destination =
                last ? &target : RenderTexture::TakeTemporary(target.width(), target.height());
            // A changed write count is how the renderer tells that an effect drew, since
            // OnRenderImage returns nothing.
            const uint64_t before = destination->writeCount();
            Component& effect = *effects[i];
            effect.OnRenderImage(*source, *destination);
            const bool wrote = destination->writeCount() != before;
            // emplace keeps an existing entry, so the first result for a type stands: one that
            // drew at first is still called in frames where it draws nothing.
            m.effectTypes.emplace(std::type_index(typeid(effect)), wrote);
            // An effect that drew nothing this time still passes the image on.
            if (!wrote) m.Blit(*source, *destination, nullptr, 0);
            // A temporary goes back once its reader is done. The scene image is excluded because
            // the renderer owns it.
            if (source != m.sceneTarget.get()) RenderTexture::ReleaseTemporary(source);
            source = destination;
        }
        m.cameraDepthTexture = 0;
    }

    if (!m.overlays.empty()) {
        std::stable_sort(m.overlays.begin(), m.overlays.end(),
                         [](const auto& a, const auto& b) { return a.order < b.order; });
        // Each overlay starts with the screen bound and state reset, whatever the last one
        // changed. Draw callbacks must not add or remove overlays, as that would alter the list
        // being walked.
        for (const auto& overlay : m.overlays) {
            m.BindTarget(*m.screen);
            m.ResetState();
            overlay.draw(engine, width, height);
        }
    }
    // Leave the screen bound and whole, for whatever draws over the frame next (the UI).
    m.ResetState();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    tDrawing = nullptr;
}

void RenderSystem::Present() {
    // Pixels have to be read before this, since the back buffer's contents are undefined after a
    // swap.
    impl_->window.SwapBuffers();
}

// Rows come from the bottom up, as GL delivers them; the result is empty when the window is
// closed.
std::vector<Rgba8> RenderSystem::ReadPixels() const {
    const Impl& m = *impl_;
    if (!m.window.isOpen()) return {};
    const int w = m.window.drawableWidth(), h = m.window.drawableHeight();
    std::vector<Rgba8> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// y counts from the bottom row. Points outside the window give transparent black.
Rgba8 RenderSystem::ReadPixel(int x, int y) const {
    Rgba8 p{0, 0, 0, 0};
    const Impl& m = *impl_;
    if (!m.window.isOpen() || x < 0 || y < 0 || x >= m.window.drawableWidth() ||
        y >= m.window.drawableHeight())
        return p;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) {
    const Impl& m = *impl_;
    if (!m.window.isOpen()) {
        Log::Error("screenshot " + pngPath + ": no window is open");
        return false;
    }
    const int w = m.window.drawableWidth(), h = m.window.drawableHeight();
    // Drains errors left by earlier calls, so the check after ReadPixels reports on this read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    std::vector<Rgba8> pixels = ReadPixels();
    if (glGetError() != GL_NO_ERROR || pixels.empty()) {
        Log::Error("screenshot " + pngPath + ": the frame could not be read back");
        return false;
    }
    // PNG rows run from the top; the framebuffer's from the bottom.
    std::vector<Rgba8> flipped(pixels.size());
    // With a height of 3, row 0 goes to row 2 and row 1 stays.
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * w, w,
                    flipped.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
    }
    // Blending leaves arbitrary alpha in the framebuffer, which would make parts of the picture
    // see-through.
    for (Rgba8& p : flipped) p.a = 255;
    std::string why;
    // Passes the pixels as plain bytes, which relies on Rgba8 being four packed bytes starting
    // with r. The empty check above makes front() valid.
    if (!WritePng(pngPath, w, h, &flipped.front().r, why)) {
        Log::Error("screenshot " + pngPath + ": " + why);
        return false;
    }
    return true;
}

int RenderSystem::AddOverlay(int order, std::function<void(Engine&, int, int)> draw,
                             std::function<uint64_t(Engine&)> signature) {
    const int id = impl_->nextOverlayId++;
    // Appended unsorted; RenderFrame sorts by order, and overlays of equal order keep the sequence
    // in which they were added.
    impl_->overlays.push_back({id, order, std::move(draw), std::move(signature)});
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    // An unknown id removes nothing, so removing twice does no harm.
    std::erase_if(impl_->overlays, [id](const auto& o) { return o.id == id; });
}

}  // namespace rollover
