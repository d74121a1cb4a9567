#pragma once
// Paintable: a mesh whose renderer's own texture can be painted where a brush touches it.
//
// On its first frame (Awake) it takes the per-renderer material of the MeshRenderer on its object
// and gives it a paint texture of textureSize × textureSize: a copy of the material's texture, or
// clearColor everywhere when the material has none. That starting picture is kept, so erasing
// restores it exactly. It also maps every texel that the mesh's uvs cover to the point of the
// surface it shows (undeformed mesh, first triangle wins where uvs overlap); texels no triangle
// covers are never painted nor counted.
//
// Painting is a sphere in world units: each covered texel whose surface point lies inside it
// moves towards the brush colour (or back to its starting colour when erasing) by `amount` over
// the inner half of the sphere, fading to nothing at its edge, and always by at least one step of 1/255 while
// it differs, so repeated strokes land exactly on the target. Each channel's sum over the covered texels is
// kept up to date as texels change, so the painted share is known without reading the texture back.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace rollover {

enum class PaintBlendMode : uint8_t {
    Paint,  // towards the brush colour
    Erase,  // back to the starting picture
};

class Paintable : public Component {
public:
    // Side of the paint texture in texels (8 to 1024); read once, on the first frame.
    int textureSize = 128;
    // The starting picture when the material has no texture.
    Color clearColor{1, 1, 1, 0};
    // Whether a PaintChannelCounter above it counts this texture.
    bool counted = true;

    // The nearest hit of a world ray on the mesh within maxDistance (either face), as the distance
    // along the ray; false when it misses or the object has no mesh.
    bool Raycast(const Ray& worldRay, float maxDistance, float& distance) const;
    // Paints (or erases) a sphere of `radius` world units around worldPoint; `amount` 0 to 1.
    // Returns the number of texels that changed.
    int PaintSphere(const Vector3& worldPoint, float radius, const Color& color, float amount,
                    PaintBlendMode mode);
    // Puts the starting picture back.
    void ResetPaint();

    // Texels the mesh covers, and each channel's sum over them (0 to 255 per texel).
    [[nodiscard]] int coveredTexels() const { return static_cast<int>(covered_.size()); }
    [[nodiscard]] const std::array<uint64_t, 4>& channelSums() const { return sums_; }
    // The texture being painted; nullptr before the first frame or without a renderer.
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }

    void Awake() override;

private:
    void MapTexels();
    void Recount();

    std::shared_ptr<Texture> texture_;
    std::vector<Rgba8> original_;
    // Covered texel indices and the mesh-space point each one shows.
    std::vector<int> covered_;
    std::vector<Vector3> points_;
    std::array<uint64_t, 4> sums_{};
};

}  // namespace rollover
