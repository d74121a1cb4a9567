// The warm-up: each draw state the renderer uses is drawn once with nothing visible (geometry of
// zero area, clipped to one pixel of a target the frame clears anyway), so the driver builds
// its pipeline for it before a scene draws with it.

#include <bit>
#include <cstdio>

#include "platform/render/Window.h"
#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/RenderImpl.h"

namespace rollover {

namespace {

// Both sides must have exactly one bit set: 256x64 passes, 256x100 does not, and a side of 0 fails
// too because it has no bit set.
bool PowerOfTwo(int width, int height) {
    return std::has_single_bit(static_cast<unsigned>(width)) &&
           std::has_single_bit(static_cast<unsigned>(height));
}

// Rests on the order of the enum: ids up to and including Decal take the mesh path in WarmDraw. A
// program inserted before Decal is therefore warmed with a mesh and back-face culling.
bool IsMeshProgram(gl::ProgramId id) {
    return id <= gl::ProgramId::Decal;
}

// The switch has no default label, so a compiler with switch warnings can point out an enumerator
// added later without a name. The final return covers values outside the enum.
const char* BlendName(DrawBlend b) {
    switch (b) {
        case DrawBlend::None:
            return "opaque";
        case DrawBlend::Alpha:
            return "alpha";
        case DrawBlend::AlphaSeparate:
            return "alpha-separate";
        case DrawBlend::Additive:
            return "additive";
    }
    return "?";
}

const char* DepthName(DrawDepth d) {
    switch (d) {
        case DrawDepth::Off:
            return "no-depth";
        case DrawDepth::Write:
            return "depth-write";
        case DrawDepth::Test:
            return "depth-test";
        case DrawDepth::TestFar:
            return "depth-far";
    }
    return "?";
}

const char* TargetName(TargetKind t) {
    switch (t) {
        case TargetKind::Screen:
            return "screen";
        case TargetKind::Depth:
            return "target";
        case TargetKind::DepthTexture:
            return "target+depth-texture";
        case TargetKind::NoDepth:
            return "target-no-depth";
    }
    return "?";
}

// The states the renderer draws with, in the order a game needs them: the UI (the loading screen
// draws it first), the scene's passes with the materials content makes (textures bilinear or
// trilinear, mipmapped, repeating; blend shapes on or off), then image effects.
std::vector<DrawKey> RendererStates() {
    using P = gl::ProgramId;
    constexpr uint8_t kPot = kPowerOfTwo;
    constexpr uint8_t kDefault = kMipmaps | kRepeat | kPot;   // a texture as made by default
    constexpr uint8_t kSolid = kRepeat | kPot;                // textures::Solid
    constexpr uint8_t kSprite = kMipmaps | kTrilinear;        // the UI's sprite atlases
    constexpr uint8_t kText = kMask | kMipmaps | kTrilinear;  // glyph atlases
    std::vector<DrawKey> keys;
    auto add = [&](P program, DrawBlend blend, DrawDepth depth, uint8_t texture,
                   TargetKind target = TargetKind::Screen) {
        // The key's fields are filled by position, and target comes before texture here, the
        // reverse of the lambda's parameters.
        keys.push_back({program, blend, depth, target, texture});
    };
    // The casts are needed because | on two uint8_t values gives an int, and a braced list in a
    // range-for must have a single element type.
    for (uint8_t t : {kSprite, uint8_t(kText | kPot), uint8_t(kSprite | kPot), kText, kDefault})
        add(P::Batch2D, DrawBlend::AlphaSeparate, DrawDepth::Off, t);
    add(P::Blit, DrawBlend::None, DrawDepth::Off, 0);
    add(P::Blit, DrawBlend::None, DrawDepth::Off, 0, TargetKind::NoDepth);
    add(P::StandardPlain, DrawBlend::None, DrawDepth::Write, 0);
    add(P::Standard, DrawBlend::None, DrawDepth::Write, kDefault);
    add(P::Sky, DrawBlend::None, DrawDepth::TestFar, 0);
    add(P::Shadow, DrawBlend::Alpha, DrawDepth::Test, 0);
    // A program without textures can still carry kDeformed in its texture bits. NoteDraw keeps
    // that one bit for such programs, so this key matches a real deformed draw.
    add(P::StandardPlain, DrawBlend::None, DrawDepth::Write, kDeformed);
    add(P::UnlitPlain, DrawBlend::None, DrawDepth::Write, 0);
    add(P::ParticlesPlain, DrawBlend::Alpha, DrawDepth::Test, 0);
    add(P::ParticlesPlain, DrawBlend::Additive, DrawDepth::Test, 0);
    add(P::Standard, DrawBlend::None, DrawDepth::Write, kDefault | kDeformed);
    add(P::Standard, DrawBlend::None, DrawDepth::Write, kSolid);
    add(P::UnlitPlain, DrawBlend::None, DrawDepth::Write, kDeformed);
    add(P::Unlit, DrawBlend::None, DrawDepth::Write, kDefault);
    add(P::Cutout, DrawBlend::None, DrawDepth::Write, kDefault);
    add(P::TransparentPlain, DrawBlend::Alpha, DrawDepth::Test, 0);
    add(P::Transparent, DrawBlend::Alpha, DrawDepth::Test, kDefault);
    add(P::Decal, DrawBlend::Alpha, DrawDepth::Test, kDefault);
    add(P::Particles, DrawBlend::Alpha, DrawDepth::Test, kDefault);
    add(P::Particles, DrawBlend::Additive, DrawDepth::Test, kDefault);
    // Seen first in play otherwise, as a stall of 30-50 ms: a see-through smashable squashing, and
    // a burst of flakes with a small solid texture (generated ones have no mipmaps).
    add(P::TransparentPlain, DrawBlend::Alpha, DrawDepth::Test, kDeformed);
    add(P::Particles, DrawBlend::Alpha, DrawDepth::Test, kSolid);
    return keys;
}

}  // namespace

// Clamping and bilinear filtering have no bit of their own; they show as the absence of the
// others. A 256x256 repeating trilinear texture with mipmaps gives kMipmaps | kTrilinear | kRepeat
// | kPowerOfTwo. WarmTexture turns the bits back into a texture, so the two mappings must change
// together.
uint8_t TextureBitsOf(const Texture& texture) {
    uint8_t bits = 0;
    if (texture.mipmaps) bits |= kMipmaps;
    if (texture.filter == TextureFilter::Point) bits |= kPoint;
    if (texture.filter == TextureFilter::Trilinear) bits |= kTrilinear;
    if (texture.wrap == TextureWrap::Repeat) bits |= kRepeat;
    if (PowerOfTwo(texture.width(), texture.height())) bits |= kPowerOfTwo;
    return bits;
}

// Only the size class varies for a target's texture, so its key reads as bilinear, clamped and
// without mipmaps.
uint8_t TargetTextureBits(int width, int height) {
    return PowerOfTwo(width, height) ? kPowerOfTwo : 0;
}

// Gives exactly the two text states queued in RendererStates, kText with and without kPowerOfTwo.
// A change to the fixed bits here has to be made there too, or text draws count as cold.
uint8_t MaskBits(const AlphaMask& mask) {
    return kMask | kMipmaps | kTrilinear | (PowerOfTwo(mask.width, mask.height) ? kPowerOfTwo : 0);
}

// snprintf cuts the text at 159 characters plus the terminator, so a longer name shortens the line
// instead of overrunning the buffer.
std::string DrawKey::Describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "program %d, %s, %s, %s, sampling %02x", static_cast<int>(program),
                  BlendName(blend), DepthName(depth), TargetName(target), texture);
    return text;
}

// The key takes its target from boundTarget, so the target has to be bound before the draw is
// noted. For a program that does not sample, all texture bits but kDeformed are dropped; otherwise
// one state would appear under several keys.
void RenderSystem::Impl::NoteDraw(gl::ProgramId program, DrawBlend blend, DrawDepth depth, uint8_t texture) {
    const DrawKey key{program, blend, depth, boundTarget,
                      gl::Programs::Samples(program) ? texture : uint8_t(texture & kDeformed)};
    // insert reports true only for a key not met before, and WarmDraw inserts into the same set.
    // So coldKeys lists, once each and in order of first use, the states that were drawn before
    // they were warmed.
    if (seenKeys.insert(key.Packed()).second) coldKeys.push_back(key);
}

// Each kind's target is made on first request and kept in the slot numbered by its enum value, so
// warmTargets needs a slot for each kind passed in. The reference stays good while the slot keeps
// its target.
RenderTexture& RenderSystem::Impl::WarmTarget(TargetKind kind) {
    auto& slot = warmTargets[static_cast<size_t>(kind)];
    if (!slot) {
        slot = std::make_unique<RenderTexture>(4, 4, kind != TargetKind::NoDepth,
                                               kind == TargetKind::DepthTexture);
        slot->name = "Warm-up";
    }
    return *slot;
}

GLuint RenderSystem::Impl::WarmTexture(uint8_t bits) {
    // Deformation concerns the mesh, not the texture. Left in, the bit would cache a second
    // identical texture.
    bits &= static_cast<uint8_t>(~kDeformed);
    if (bits & kMask) {
        // Masks are uploaded by EnsureMask; one of the right size class stands in.
        static const unsigned char kPixels[9] = {};
        // Static, so the masks and their pixels outlive the call and later calls hand EnsureMask
        // the same objects. Nine bytes cover the 3x3 mask, and the 2x2 one uses the first four.
        static AlphaMask pot{2, 2, kPixels}, npot{3, 3, kPixels};
        return EnsureMask((bits & kPowerOfTwo) ? pot : npot);
    }
    // A reference to the cache slot, so the assignment below fills the cache and the next call
    // with these bits reuses the texture.
    std::shared_ptr<Texture>& t = warmTextures[bits];
    if (!t) {
        // 2 has one bit set and 3 has two, which puts the texture in the size class that
        // PowerOfTwo would report for it.
        const int size = (bits & kPowerOfTwo) ? 2 : 3;
        t = std::make_shared<Texture>(size, size);
        t->mipmaps = (bits & kMipmaps) != 0;
        t->wrap = (bits & kRepeat) ? TextureWrap::Repeat : TextureWrap::Clamp;
        // Point is tested first, so it wins if both filter bits are set; neither bit means
        // bilinear.
        t->filter = (bits & kPoint)       ? TextureFilter::Point
                    : (bits & kTrilinear) ? TextureFilter::Trilinear
                                          : TextureFilter::Bilinear;
    }
    return EnsureTexture(t.get());
}

// Sets each piece of state the key names outright instead of relying on what earlier drawing left
// behind, draws one triangle, then calls ResetState so none of it leaks into the next real draw.
void RenderSystem::Impl::WarmDraw(const DrawKey& key) {
    // Marked before the program check, so a state whose program is unavailable is not tried again
    // by WarmUp, nor listed as cold by a later NoteDraw.
    seenKeys.insert(key.Packed());
    const gl::Program* p = programs.Get(key.program);
    if (!p) return;
    BindTarget(key.target == TargetKind::Screen ? *screen : WarmTarget(key.target));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (key.blend) {
        case DrawBlend::None:
            glDisable(GL_BLEND);
            break;
        case DrawBlend::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case DrawBlend::AlphaSeparate:
            glEnable(GL_BLEND);
            // Colour blends as in Alpha, but the alpha channel takes the source in full. Source
            // alpha 0.5 over a target alpha of 0 stores 0.5 here, where Alpha would store 0.5 *
            // 0.5 = 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case DrawBlend::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    const bool depthTest = key.depth != DrawDepth::Off;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // LEQUAL lets a fragment pass when its depth equals the stored one, as at the far plane of a
    // cleared buffer; LESS would reject it.
    glDepthFunc(key.depth == DrawDepth::TestFar ? GL_LEQUAL : GL_LESS);
    // Only Write stores depth. Test and TestFar compare against it and leave it unchanged.
    glDepthMask(key.depth == DrawDepth::Write ? GL_TRUE : GL_FALSE);
    const bool mesh = IsMeshProgram(key.program);
    if (mesh) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (key.program == gl::ProgramId::Decal) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the decal towards the viewer in depth, so it wins over the surface
        // it lies on. The offset is switched off again after the draw, whichever program ran.
        glPolygonOffset(-1.0f, -2.0f);
    }
    // Must come before the glUniform calls below, which write to the program in use.
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl::Programs::Samples(key.program) ? WarmTexture(key.texture) : 0);

    if (mesh) {
        // Built once and shared by all mesh states. Three vertices at the origin make a valid
        // triangle with no area, and the all-zero blend shape gives the deformed states shape data
        // to bind without moving anything.
        if (!warmMesh) {
            warmMesh = std::make_shared<Mesh>();
            warmMesh->positions.assign(3, Vector3{0, 0, 0});
            warmMesh->indices = {0, 1, 2};
            warmMesh->AddBlendShape({"warm", std::vector<Vector3>(3, Vector3{0, 0, 0}),
                                     std::vector<Vector3>(3, Vector3{0, 0, 0})});
            warmMesh->MarkChanged();
        }
        gl::GpuMesh* g = EnsureMesh(*warmMesh);
        // One zeroed record, matching the instance count of 1 in the draw call.
        const InstanceRecord zero{};
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof zero, &zero, GL_STREAM_DRAW);
        const bool deformed = (key.texture & kDeformed) != 0;
        // A shape count of 0 and no delta texture turn the same mesh into the undeformed variant.
        glUniform1i(p->shapeCount, deformed ? g->shapeCount : 0);
        glUniform1i(p->vertexCount, g->vertexCount);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, deformed ? g->shapeDeltas : 0);
        glActiveTexture(GL_TEXTURE0);
        // Attribute pointers are stored in the bound vertex array and refer to the buffer bound to
        // GL_ARRAY_BUFFER at that moment, so both bindings have to be in place before the instance
        // attributes are set.
        glBindVertexArray(g->vao);
        gl::PointInstanceAttributes(0);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr, 1);
    } else {
        // Zeros: every vertex at one point.
        static const float kZeros[64] = {};
        auto stream = [](GLuint vao, GLuint buffer) {
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, sizeof kZeros, kZeros, GL_STREAM_DRAW);
        };
        switch (key.program) {
            case gl::ProgramId::Particles:
            case gl::ProgramId::ParticlesPlain: {
                stream(particleVao, particleBuffer);
                // Ten floats per vertex: 3 + 2 + 4 + 1. Three vertices read 30 of the 64 zeros.
                // All attributes can start at offset 0 because every value is zero; only their
                // formats and the stride matter here.
                const GLsizei stride = 10 * sizeof(float);
                glVertexAttribPointer(gl::kCenter, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
                glVertexAttribPointer(gl::kCorner, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
                glVertexAttribPointer(gl::kParticleColor, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
                glVertexAttribPointer(gl::kSize, 1, GL_FLOAT, GL_FALSE, stride, nullptr);
                break;
            }
            case gl::ProgramId::Shadow: {
                stream(shadowVao, shadowBuffer);
                // Six floats per vertex: 3 + 2 + 1, so three vertices read 18 of the zeros.
                const GLsizei stride = 6 * sizeof(float);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
                glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, nullptr);
                break;
            }
            case gl::ProgramId::Sky:
                glBindVertexArray(skyVao);
                break;
            case gl::ProgramId::Batch2D:
                // Has to run before stream, which receives the vertex array and buffer names by
                // value.
                EnsureBatchVao();
                stream(batchVao, batchBuffer);
                glUniform2f(p->screen, 1, 1);
                break;
            default:
                // A core-profile context refuses to draw without a vertex array bound, even when
                // no attributes are read.
                glBindVertexArray(emptyVao);
                break;
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    ResetState();
}

// Draws at most count unseen states and returns how many queue entries remain, so the work can be
// spread over several calls until it returns 0. If no state has been seen, a first call with 5
// draws the five UI states and returns 22 of 27. It also returns 0 when the window is closed or
// ok() fails.
int RenderSystem::WarmUp(int count) {
    Impl& m = *impl_;
    if (!m.window.isOpen() || !ok()) return 0;
    // Filled once; warmNext then carries the position in the queue from call to call.
    if (m.warmQueue.empty() && m.warmNext == 0) m.warmQueue = RendererStates();
    for (; count > 0 && m.warmNext < m.warmQueue.size(); ++m.warmNext) {
        const DrawKey& key = m.warmQueue[m.warmNext];
        // Moves on without lowering count, so a state that real drawing already reached costs
        // nothing from the budget.
        if (m.seenKeys.contains(key.Packed())) continue;
        m.WarmDraw(key);
        --count;
    }
    if (count < 0) count = 0;
    // The last state may have been drawn into a 4x4 warm target, so the window's framebuffer and
    // full viewport are put back.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.window.drawableWidth(), m.window.drawableHeight());
    return static_cast<int>(m.warmQueue.size() - m.warmNext);
}

std::vector<std::string> RenderSystem::ColdDrawStates() const {
    std::vector<std::string> out;
    for (const DrawKey& key : impl_->coldKeys) out.push_back(key.Describe());
    return out;
}

}  // namespace rollover
