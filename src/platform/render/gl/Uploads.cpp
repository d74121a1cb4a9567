// Uploads: meshes (vertices, indices and the blend-shape delta texture), textures and render
// targets, made on first use and made again when the resource's version or size changes.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/loop/EngineShortcuts.h"
#include "platform/render/gl/RenderImpl.h"

namespace rollover {

namespace gl {

// Aims the per-instance attributes at record firstInstance by folding its byte offset into each
// pointer, so a draw can start partway through the buffer: with firstInstance 5, each pointer
// starts 5 * sizeof(InstanceRecord) bytes in. glVertexAttribPointer captures the buffer bound to
// GL_ARRAY_BUFFER and writes to the bound vertex array, so both must be bound before the call.
void PointInstanceAttributes(size_t firstInstance) {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceRecord));
    const size_t base = firstInstance * sizeof(InstanceRecord);
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // The model part takes three four-float attributes at offsets 0, 16 and 32; the normal part
    // takes three three-float attributes at 0, 12 and 24.
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(gl::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceRecord, model) + i * 16));
        glVertexAttribPointer(gl::kNormal0 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceRecord, normal) + i * 12));
    }
    glVertexAttribPointer(gl::kWeights0, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceRecord, weights)));
    // One attribute carries at most four floats, so the eight weights are split in two, the second
    // half starting 16 bytes in.
    glVertexAttribPointer(gl::kWeights1, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceRecord, weights) + 16));
    glVertexAttribPointer(gl::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceRecord, color)));
}

// The levels below the base are made here rather than by glGenerateMipmap, whose first use has
// the software rasteriser build a pipeline of its own: tens of milliseconds on the loading screen.
void UploadWithMipmaps(GLenum internalFormat, GLenum format, int channels, int width, int height,
                       const uint8_t* base) {
    // The rows of base are tightly packed, so GL_UNPACK_ALIGNMENT must suit them before the call;
    // EnsureTexture sets it to 1.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 GL_UNSIGNED_BYTE, base);
    // Each level is read from the one above it: the base as given, then the last level made.
    const uint8_t* above = base;
    std::vector<uint8_t> made, below;
    // width and height hold the size of the level above. The chain runs down to 1x1, which GL
    // needs before it treats a mipmapped texture as complete: 5x2 gives 2x1, then 1x1.
    for (int level = 1; width > 1 || height > 1; ++level) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.resize(static_cast<size_t>(w) * h * channels);
        for (int y = 0; y < h; ++y) {
            // Once a side is down to 1, the second sample would fall outside the image; the clamp
            // reads the same row or column twice instead, and the average still divides by four.
            const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<unsigned>(
                            above[(static_cast<size_t>(py) * width + px) * channels + c]);
                    };
                    // Adding 2 rounds to nearest: 0, 0, 1, 1 sum to 2 and give 1, not 0. Four
                    // samples of 255 give 1022 / 4 = 255, so the result fits a byte.
                    const unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    below[(static_cast<size_t>(y) * w + x) * channels + c] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), w, h, 0, format,
                     GL_UNSIGNED_BYTE, below.data());
        // The new level becomes the source and the old source's storage is reused for the next
        // one. The pointer must be taken again after the swap, and the two buffers must stay
        // distinct because one is read while the other is written.
        made.swap(below);
        above = made.data();
        width = w;
        height = h;
    }
}

}  // namespace gl

namespace {

// Interleaved layout of the vertex buffer, 36 bytes a vertex. The attribute pointers in EnsureMesh
// take their offsets from it, but component counts and types are written there by hand and must
// change with it.
struct MeshVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

// Texels run on from row to row, so whatever reads the delta texture must split an index by this
// same width: texel 1500 is column 476 of row 1.
constexpr int kDeltaTextureWidth = 1024;

}  // namespace

// Returns the mesh's GPU copy for this context, creating the GL objects once and refilling them
// whenever the version differs. The mesh's gpu slot owns the result, so callers must not delete
// it. An upload ends with no vertex array bound.
gl::GpuMesh* RenderSystem::Impl::EnsureMesh(const Mesh& mesh) {
    auto* g = gl::Find<gl::GpuMesh>(mesh.gpu, context);
    if (!g) {
        auto made = std::make_unique<gl::GpuMesh>(context);
        glGenVertexArrays(1, &made->vao);
        GLuint buffers[2];
        glGenBuffers(2, buffers);
        made->vertexBuffer = buffers[0];
        made->indexBuffer = buffers[1];
        made->vertexArrays = {made->vao};
        made->buffers = {buffers[0], buffers[1]};
        // The raw pointer is taken before the move, since made is empty afterwards.
        g = made.get();
        mesh.gpu.reset(std::move(made));
    }
    // A newly made copy also passes through this test, so its initial version must differ from the
    // mesh's for the first upload to happen.
    if (g->version == mesh.version()) return g;

    const size_t n = mesh.positions.size();
    std::vector<MeshVertex> vertices(n);
    // The position count decides the vertex count. Shorter or empty arrays are filled in with an
    // upward normal, white and a zero uv; surplus entries are ignored.
    for (size_t v = 0; v < n; ++v) {
        MeshVertex& out = vertices[v];
        std::memcpy(out.position, &mesh.positions[v], sizeof out.position);
        const Vector3 normal = v < mesh.normals.size() ? mesh.normals[v] : Vector3{0, 1, 0};
        std::memcpy(out.normal, &normal, sizeof out.normal);
        const Rgba8 c = v < mesh.colors.size() ? Rgba8::From(mesh.colors[v]) : Rgba8{255, 255, 255, 255};
        out.color[0] = c.r;
        out.color[1] = c.g;
        out.color[2] = c.b;
        out.color[3] = c.a;
        const Vector2 uv = v < mesh.uvs.size() ? mesh.uvs[v] : Vector2{0, 0};
        out.uv[0] = uv.x;
        out.uv[1] = uv.y;
    }
    // Bound first, because the attribute setup and the index buffer binding below are recorded in
    // the bound vertex array.
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(gl::kColor);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Instance attributes: enabled here, pointed into the instance buffer at each draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Relies on the locations from kModel0 to kInstanceColor being consecutive and all
    // per-instance. A divisor of 1 advances them once per instance instead of once per vertex.
    for (GLuint a = gl::kModel0; a <= gl::kInstanceColor; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    gl::PointInstanceAttributes(0);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->indexBuffer);
    // With 65535 vertices the highest index is 65534, so 16 bits suffice and 65535, which GL can
    // treat as primitive restart, stays unused. Draws must use the indexType stored here.
    if (n <= 65535) {
        std::vector<uint16_t> small(mesh.indices.begin(), mesh.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(),
                     GL_STATIC_DRAW);
        g->indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g->indexType = GL_UNSIGNED_INT;
    }
    // Unbound so that a later index buffer binding elsewhere does not replace the one recorded for
    // this mesh.
    glBindVertexArray(0);
    g->indexCount = static_cast<GLsizei>(mesh.indices.size());
    g->vertexCount = static_cast<int>(n);
    g->shapeCount = mesh.blendShapeCount();

    if (g->shapeCount > 0) {
        if (!g->shapeDeltas) {
            glGenTextures(1, &g->shapeDeltas);
            g->textures = {g->shapeDeltas};
        }
        // Each shape takes n texels of position deltas followed by n of normal deltas, rounded up
        // to whole rows. Three shapes of 1000 vertices need 6000 texels, hence 6 rows.
        const size_t texels = 2 * static_cast<size_t>(g->shapeCount) * n;
        const size_t rows = (texels + kDeltaTextureWidth - 1) / kDeltaTextureWidth;
        // Sized for full rows because the upload reads the whole rectangle; the unused tail and
        // each texel's fourth float stay zero.
        std::vector<float> data(rows * kDeltaTextureWidth * 4, 0.0f);
        for (int s = 0; s < g->shapeCount; ++s) {
            const BlendShape& shape = mesh.blendShape(s);
            for (size_t v = 0; v < n; ++v) {
                // Float offsets, four to a texel. For n = 1000, shape 1, vertex 5, the position
                // delta is texel 2005 (float 8020) and the normal delta texel 3005 (float 12020).
                // Both delta arrays need an entry for every vertex.
                const size_t p = (2 * static_cast<size_t>(s) * n + v) * 4;
                const size_t q = p + n * 4;
                std::memcpy(&data[p], &shape.deltaPositions[v], 12);
                std::memcpy(&data[q], &shape.deltaNormals[v], 12);
            }
        }
        glBindTexture(GL_TEXTURE_2D, g->shapeDeltas);
        // Neighbouring texels belong to different vertices, so filtering would mix their deltas.
        // The default minifying filter also expects mipmaps, which this texture lacks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kDeltaTextureWidth, static_cast<GLsizei>(rows), 0, GL_RGBA,
                     GL_FLOAT, data.data());
    }
    g->version = mesh.version();
    return g;
}

// Returns the GL name to sample from, with the white texture standing in for null. The texture is
// left bound only when an upload took place, so callers must bind the returned name themselves.
GLuint RenderSystem::Impl::EnsureTexture(const Texture* texture) {
    if (!texture) texture = white.get();
    auto* g = gl::Find<gl::GpuTexture>(texture->gpu, context);
    if (!g) {
        auto made = std::make_unique<gl::GpuTexture>(context);
        glGenTextures(1, &made->texture);
        made->textures = {made->texture};
        g = made.get();
        texture->gpu.reset(std::move(made));
    }
    if (g->version != texture->version()) {
        glBindTexture(GL_TEXTURE_2D, g->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const auto* pixels = reinterpret_cast<const uint8_t*>(texture->pixels().data());
        if (texture->mipmaps) {
            gl::UploadWithMipmaps(GL_RGBA8, GL_RGBA, 4, texture->width(), texture->height(), pixels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels);
        }
        // Filter and wrap are applied only along with an upload, so a change to them reaches GL
        // when the version next differs.
        const bool point = texture->filter == TextureFilter::Point;
        const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        // A mipmap filter is valid only with a full chain; without one the texture would be
        // incomplete and not sample properly.
        if (texture->mipmaps) {
            const GLint min = point                                         ? GL_NEAREST_MIPMAP_NEAREST
                              : texture->filter == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                            : GL_LINEAR_MIPMAP_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
        }
        g->version = texture->version();
    }
    return g->texture;
}

// Returns null for the screen, which has no framebuffer object of its own. Otherwise the existing
// target is reused while its size matches, and a size change builds a whole new one, whose
// contents start undefined. Only the building path leaves the framebuffer bound.
gl::GpuTarget* RenderSystem::Impl::EnsureTarget(RenderTexture& target) {
    if (target.isScreen()) return nullptr;
    auto* g = gl::Find<gl::GpuTarget>(target.gpu, context);
    if (g && g->width == target.width() && g->height == target.height()) return g;
    auto made = std::make_unique<gl::GpuTarget>(context);
    g = made.get();
    g->width = target.width();
    g->height = target.height();
    glGenFramebuffers(1, &g->framebuffer);
    g->framebuffers = {g->framebuffer};
    glBindFramebuffer(GL_FRAMEBUFFER, g->framebuffer);
    glGenTextures(1, &g->color);
    g->textures.push_back(g->color);
    glBindTexture(GL_TEXTURE_2D, g->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g->width, g->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->color, 0);
    // A depth texture takes precedence over a plain depth buffer. The texture can be sampled in a
    // later pass; the renderbuffer serves only depth testing while drawing.
    if (target.hasDepthTexture()) {
        glGenTextures(1, &g->depthTexture);
        g->textures.push_back(g->depthTexture);
        glBindTexture(GL_TEXTURE_2D, g->depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, g->width, g->height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g->depthTexture, 0);
    } else if (target.hasDepth()) {
        glGenRenderbuffers(1, &g->depthBuffer);
        g->renderbuffers = {g->depthBuffer};
        glBindRenderbuffer(GL_RENDERBUFFER, g->depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g->width, g->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g->depthBuffer);
    }
    // A failure is logged but the target is still stored with its size, so later calls return it
    // without building or logging again until the size changes.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture " + target.name + " (" + std::to_string(g->width) + "x" +
                   std::to_string(g->height) + ") could not be made on this driver");
    }
    // Any earlier target is replaced only here, once the new one has been built; g stays usable
    // because ownership moves, not the object.
    target.gpu.reset(std::move(made));
    return g;
}

// Makes the target current for drawing. It binds the framebuffer itself because EnsureTarget does
// not when it reuses one; null selects framebuffer 0, the screen.
void RenderSystem::Impl::BindTarget(RenderTexture& target) {
    gl::GpuTarget* g = EnsureTarget(target);
    glBindFramebuffer(GL_FRAMEBUFFER, g ? g->framebuffer : 0);
    // Tested in the same order as EnsureTarget attaches depth, so the recorded kind matches what
    // the framebuffer holds.
    boundTarget = target.isScreen()          ? TargetKind::Screen
                  : target.hasDepthTexture() ? TargetKind::DepthTexture
                  : target.hasDepth()        ? TargetKind::Depth
                                             : TargetKind::NoDepth;
    // The viewport is context state, not part of the framebuffer, so it must be set on each switch
    // or the previous target's size would remain.
    glViewport(0, 0, target.width(), target.height());
    target.NoteWrite();
}

}  // namespace rollover
