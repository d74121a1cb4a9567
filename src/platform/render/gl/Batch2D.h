#pragma once
// Batch2D: screen-space triangles for 2D drawing (the UI), built on the CPU and drawn by the
// renderer's 2D program in one draw call per run of triangles that share a texture. Positions are
// in screen pixels (origin bottom left, y up), colours are bytes multiplied with the texture.
// No GL here: the UI fills a batch and hands it to DrawBatch2D during the renderer's overlays.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GpuSlot.h"

namespace rollover {

// A one-byte-per-pixel image read as white with the byte as alpha (the font's glyph coverage),
// a quarter of the memory of the same image as RGBA. The pixels are borrowed: they must stay
// alive and unchanged until the next change of `version` or the mask's end. Rows as given (the
// first row is at v = 0).
struct AlphaMask {
    int width = 0, height = 0;
    const unsigned char* pixels = nullptr;
    uint64_t version = 1;
    GpuSlot gpu;
};

struct Vertex2D {
    float x, y, u, v;
    uint8_t rgba[4];
};

class Batch2D {
public:
    // What a run of triangles samples: a texture (nullptr: white), or a mask when `mask` is set.
    struct Source {
        const Texture* texture = nullptr;
        const AlphaMask* mask = nullptr;
        friend bool operator==(const Source&, const Source&) = default;
    };
    struct Run {
        Source source;
        uint32_t first = 0, count = 0;  // vertices
    };

    // Appends one triangle; a new run starts when the source differs from the last one.
    void Triangle(Source source, const Vector2 (&positions)[3], const Vector2 (&uvs)[3], const Color& color);
    void Clear();

    [[nodiscard]] bool empty() const { return vertices_.empty(); }
    [[nodiscard]] const std::vector<Vertex2D>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<Vertex2D> vertices_;
    std::vector<Run> runs_;
};

// Draws the batch over the renderer's screen with alpha blending and no depth, mapping
// `screenWidth` x `screenHeight` pixels onto the whole drawable. Only while a RenderSystem is
// drawing a frame (inside an overlay); false, drawing nothing, at any other time or when the
// 2D program could not be built.
bool DrawBatch2D(const Batch2D& batch, float screenWidth, float screenHeight);

}  // namespace rollover
