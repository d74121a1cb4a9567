#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {

// The temporaries of one engine: textures lent out this frame and free ones kept for reuse.
struct TemporaryPool {
    struct Entry {
        std::unique_ptr<RenderTexture> texture;
        bool lent = false;
        int passedOver = 0;  // requests for other sizes since it was last lent
    };
    std::vector<Entry> entries;
};

}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth, bool depthTexture)
    : width_(std::clamp(width, 1, 4096)),
      height_(std::clamp(height, 1, 4096)),
      depth_(depth || depthTexture),
      depthTexture_(depthTexture) {}

RenderTexture* RenderTexture::TakeTemporary(int width, int height, bool depth) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    auto& pool = engine->State<TemporaryPool>();
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    for (auto& e : pool.entries) {
        if (!e.lent && e.texture->width() == width && e.texture->height() == height &&
            e.texture->hasDepth() == depth) {
            e.lent = true;
            e.passedOver = 0;
            return e.texture.get();
        }
    }
    // A free texture passed over by many requests is dropped, so a resize does not keep old sizes
    // alive.
    for (auto& e : pool.entries) {
        if (!e.lent) ++e.passedOver;
    }
    std::erase_if(pool.entries, [](const TemporaryPool::Entry& e) { return !e.lent && e.passedOver > 32; });
    pool.entries.push_back({std::make_unique<RenderTexture>(width, height, depth), true, 0});
    pool.entries.back().texture->name = "Temporary";
    return pool.entries.back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !texture) return;
    for (auto& e : engine->State<TemporaryPool>().entries) {
        if (e.texture.get() == texture) e.lent = false;
    }
}

std::unique_ptr<RenderTexture> RenderTexture::MakeScreen(int width, int height) {
    auto t = std::make_unique<RenderTexture>(width, height, true);
    t->screen_ = true;
    t->name = "Screen";
    return t;
}

void RenderTexture::ResizeScreen(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace rollover
