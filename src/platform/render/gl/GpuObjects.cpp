/*
 * Ties GL names to the context that made them, whichever side dies first. A dying object makes no
 * GL call: it leaves the live list and queues its names, which Flush deletes later. A dying
 * context deletes what its live objects still hold and detaches them, so their destructors then do
 * nothing.
 */
#include "platform/render/gl/GpuObjects.h"

#include <algorithm>

namespace rollover::gl {

GpuObject::GpuObject(GpuContext& context) : context_(&context) {
    context.live_.push_back(this);
}

GpuObject::~GpuObject() {
    if (!context_) return;
    std::erase(context_->live_, this);
    auto append = [](std::vector<GLuint>& to, const std::vector<GLuint>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    append(context_->deadBuffers_, buffers);
    append(context_->deadTextures_, textures);
    append(context_->deadFramebuffers_, framebuffers);
    append(context_->deadRenderbuffers_, renderbuffers);
    append(context_->deadVertexArrays_, vertexArrays);
}

void GpuContext::Delete(const GpuObject& o) {
    if (!o.vertexArrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(o.vertexArrays.size()), o.vertexArrays.data());
    if (!o.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(o.buffers.size()), o.buffers.data());
    if (!o.framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(o.framebuffers.size()), o.framebuffers.data());
    if (!o.renderbuffers.empty())
        glDeleteRenderbuffers(static_cast<GLsizei>(o.renderbuffers.size()), o.renderbuffers.data());
    if (!o.textures.empty()) glDeleteTextures(static_cast<GLsizei>(o.textures.size()), o.textures.data());
}

GpuContext::~GpuContext() {
    // Names of dead objects sit only in the queues and those of live ones only in the objects, so
    // the two steps delete no name twice.
    Flush();
    for (GpuObject* o : live_) {
        Delete(*o);
        o->context_ = nullptr;
    }
    live_.clear();
}

void GpuContext::Flush() {
    auto drop = [](std::vector<GLuint>& names, void (*del)(GLsizei, const GLuint*)) {
        if (!names.empty()) del(static_cast<GLsizei>(names.size()), names.data());
        // Without this the next Flush would delete the same names again, and GL may have given
        // them to new objects by then.
        names.clear();
    };
    drop(deadVertexArrays_, glDeleteVertexArrays);
    drop(deadBuffers_, glDeleteBuffers);
    drop(deadFramebuffers_, glDeleteFramebuffers);
    drop(deadRenderbuffers_, glDeleteRenderbuffers);
    drop(deadTextures_, glDeleteTextures);
}

}  // namespace rollover::gl
