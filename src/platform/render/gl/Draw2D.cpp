// The 2D batch: one stream buffer filled per batch, then one draw per run. Masks are uploaded as
// one channel with a swizzle that reads them as white with the byte as alpha (in WebGL 2, which has
// no swizzles, as white and alpha), so text and sprites share the program.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/RenderImpl.h"

namespace rollover {

// Neighbouring triangles with an equal source share a run, and the runs cover the vertex list in
// order without gaps. Two triangles of texture A and then one of mask B give the runs {first 0,
// count 6} and {first 6, count 3}.
void Batch2D::Triangle(Source source, const Vector2 (&positions)[3], const Vector2 (&uvs)[3],
                       const Color& color) {
    // Only the last run is compared, so sources A, B, A make three runs. Joining both A runs would
    // change which triangle paints over which, as Draw2D tests no depth.
    if (runs_.empty() || !(runs_.back().source == source)) {
        runs_.push_back({source, static_cast<uint32_t>(vertices_.size()), 0});
    }
    // Clamping comes first because a value outside 0 to 1 would not fit the byte; 0.5 gives 127.5,
    // which rounds to 128.
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    for (int i = 0; i < 3; ++i) {
        vertices_.push_back(
            {positions[i].x, positions[i].y, uvs[i].x, uvs[i].y, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }
    runs_.back().count += 3;
}

void Batch2D::Clear() {
    vertices_.clear();
    runs_.clear();
}

// Returns the mask's texture name, uploading the pixels only when the version differs from the one
// last uploaded. A new texture starts at version 0 and a mask at 1, so the first call uploads.
GLuint RenderSystem::Impl::EnsureMask(const AlphaMask& mask) {
    auto* g = gl::Find<gl::GpuTexture>(mask.gpu, context);
    if (!g) {
        auto made = std::make_unique<gl::GpuTexture>(context);
        glGenTextures(1, &made->texture);
        // The base class hands over for deletion only the names in this list; a name kept just in
        // the texture field would leak.
        made->textures = {made->texture};
        made->version = 0;
        g = made.get();
        mask.gpu.reset(std::move(made));
    }
    if (g->version != mask.version) {
        glBindTexture(GL_TEXTURE_2D, g->texture);
        // Mask rows are packed without padding. Under GL's default alignment of 4, a row 5 pixels
        // wide would be read as 8 bytes and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
        // WebGL 2 has no texture swizzle: the same white texels with the mask as alpha, spelt out.
        std::vector<unsigned char> rgba(
            static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height) * 4, 255);
        for (size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = mask.pixels[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mask.width, mask.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
#else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, mask.width, mask.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     mask.pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
        // The minifying filter reads the smaller levels, so they are rebuilt after each upload;
        // otherwise a shrunken mask would show old or absent levels.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g->version = mask.version;
    }
    return g->texture;
}

// An empty batch or screen counts as success; false means that the program is unavailable.
bool RenderSystem::Impl::Draw2D(const Batch2D& batch, float screenWidth, float screenHeight) {
    if (batch.empty() || screenWidth <= 0 || screenHeight <= 0) return true;
    const gl::Program* p = UseProgram(gl::ProgramId::Batch2D);
    if (!p) return false;
    EnsureBatchVao();
    // Upload every texture first, so the draws below only bind.
    std::vector<GLuint> names;
    names.reserve(batch.runs().size());
    for (const Batch2D::Run& run : batch.runs()) {
        // Names are kept in run order, so names[i] belongs to run i below.
        names.push_back(run.source.mask ? EnsureMask(*run.source.mask) : EnsureTexture(run.source.texture));
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(p->screen, screenWidth, screenHeight);
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchBuffer);
    const std::vector<Vertex2D>& vertices = batch.vertices();
    // Replaces the whole store, so batches may differ in size; the vertex array refers to the
    // buffer by name and stays valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                 vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = 0; i < batch.runs().size(); ++i) {
        const Batch2D::Run& run = batch.runs()[i];
        const AlphaMask* mask = run.source.mask;
        NoteDraw(gl::ProgramId::Batch2D, DrawBlend::AlphaSeparate, DrawDepth::Off,
                 mask ? MaskBits(*mask) : TextureBitsOf(run.source.texture ? *run.source.texture : *white));
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
    }
    ResetState();
    return true;
}

void RenderSystem::Impl::EnsureBatchVao() {
    if (!batchVao) {
        glGenVertexArrays(1, &batchVao);
        glGenBuffers(1, &batchBuffer);
        glBindVertexArray(batchVao);
        // Each attribute pointer below records the buffer bound at that moment, so this bind must
        // come first.
        glBindBuffer(GL_ARRAY_BUFFER, batchBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
        glEnableVertexAttribArray(gl::kBatchPosition);
        glVertexAttribPointer(gl::kBatchPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
        glEnableVertexAttribArray(gl::kBatchUv);
        glVertexAttribPointer(gl::kBatchUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
        glEnableVertexAttribArray(gl::kBatchColor);
        // Normalised, so byte 255 reaches the shader as 1.0. The colour starts at byte 16, after
        // four floats.
        glVertexAttribPointer(gl::kBatchColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex2D, rgba)));
    }
}

}  // namespace rollover
