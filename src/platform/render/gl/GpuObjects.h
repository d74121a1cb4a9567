#pragma once
// The GL objects the renderer makes for meshes, textures and render targets, and the context
// that owns them. A resource that dies hands its names back to the context, which deletes them
// at the start of its next frame (when its GL context is current); a context that dies first
// deletes everything it made and leaves the resources empty.

#include <cstdint>
#include <vector>

#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GpuSlot.h"

namespace rollover::gl {

class GpuContext;

class GpuObject : public GpuResource {
public:
    explicit GpuObject(GpuContext& context);
    ~GpuObject() override;

    [[nodiscard]] GpuContext* context() const { return context_; }

    std::vector<GLuint> buffers, textures, framebuffers, renderbuffers, vertexArrays;

private:
    friend class GpuContext;
    GpuContext* context_;
};

struct GpuMesh : GpuObject {
    using GpuObject::GpuObject;
    uint64_t version = 0;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, shapeDeltas = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    GLsizei indexCount = 0;
    int vertexCount = 0;
    int shapeCount = 0;
};

struct GpuTexture : GpuObject {
    using GpuObject::GpuObject;
    uint64_t version = 0;
    GLuint texture = 0;
};

struct GpuTarget : GpuObject {
    using GpuObject::GpuObject;
    GLuint framebuffer = 0, color = 0, depthBuffer = 0, depthTexture = 0;
    int width = 0, height = 0;
};

class GpuContext {
public:
    GpuContext() = default;
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;
    // Deletes the GL objects of every live resource (the GL context must still be current).
    ~GpuContext();

    // Deletes the names of resources that died since the last call.
    void Flush();

private:
    friend class GpuObject;
    static void Delete(const GpuObject& o);

    std::vector<GpuObject*> live_;
    std::vector<GLuint> deadBuffers_, deadTextures_, deadFramebuffers_, deadRenderbuffers_, deadVertexArrays_;
};

// The resource of `slot` if it was made by `context`, else nullptr.
template <class T>
[[nodiscard]] T* Find(const GpuSlot& slot, const GpuContext& context) {
    auto* o = dynamic_cast<T*>(slot.get());
    return o && o->context() == &context ? o : nullptr;
}

}  // namespace rollover::gl
