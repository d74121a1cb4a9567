#pragma once
// GpuSlot: where a CPU-side resource (mesh, texture, render texture) keeps the GL objects that the
// renderer made for it. The slot is opaque here so resources stay free of GL. A copied resource
// starts with an empty slot; when a resource dies, its GL objects are handed back to the renderer
// that made them (if that renderer still exists) and deleted at its next frame.

#include <memory>

namespace rollover {

class GpuResource {
public:
    GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
    virtual ~GpuResource() = default;
};

class GpuSlot {
public:
    GpuSlot() = default;
    GpuSlot(const GpuSlot& /*other*/) {}
    GpuSlot& operator=(const GpuSlot& /*other*/) { return *this; }
    GpuSlot(GpuSlot&&) noexcept = default;
    GpuSlot& operator=(GpuSlot&&) noexcept = default;

    [[nodiscard]] GpuResource* get() const { return resource_.get(); }
    // Const so that drawing a const resource can still cache its upload.
    void reset(std::unique_ptr<GpuResource> resource = nullptr) const { resource_ = std::move(resource); }

private:
    mutable std::unique_ptr<GpuResource> resource_;
};

}  // namespace rollover
