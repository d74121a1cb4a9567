// The paint coat: a second renderer over the tyre, drawn with its own transparent material whose
// texture is the Paintable's. The tyre's own mesh is a composition of parts whose uvs overlap and
// whose vertex colours would tint the paint, so the coat uses a copy with white vertices, every
// triangle on its own vertices, and uvs unwrapped around the axle: u is the angle about x, v runs
// from the left wall's hub up to the tread, across it, and down the right wall (distance along
// that profile), which gives every visible point of a tyre its own texel.

#include "wash/PaintablePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Instantiate.h"
#include "platform/loop/Time.h"
#include "platform/math/Math.h"
#include "platform/paint/Paintable.h"
#include "platform/render/Decal.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "player/Player.h"

namespace rollover {

namespace {

constexpr float kCoatInflate = 1.015f;
constexpr const char* kCoatName = "PaintCoat";

}  // namespace

Mesh PaintablePlayer::UnwrapTyre(const Mesh& tyre) {
    Mesh coat;
    coat.name = tyre.name + " (coat)";
    float outer = 0;
    float minX = 0, maxX = 0;
    for (const Vector3& p : tyre.positions) {
        outer = std::max(outer, std::hypot(p.y, p.z));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Profile coordinate: along the tread between the walls, plus the way down each wall.
    const auto profile = [&](const Vector3& p) {
        const float down = outer - std::hypot(p.y, p.z);
        return p.x < 0 ? p.x - down : p.x + down;
    };
    const float low = minX - outer;
    const float span = std::max((maxX + outer) - low, 1e-4f);
    constexpr float kTau = 2.0f * math::kPi;
    for (size_t i = 0; i + 2 < tyre.indices.size(); i += 3) {
        Vector2 uv[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t index = tyre.indices[i + static_cast<size_t>(k)];
            const Vector3& p = tyre.positions[index];
            uv[k] = {std::atan2(p.z, p.y) / kTau + 0.5f, (profile(p) - low) / span};
            coat.positions.push_back(p * kCoatInflate);
            coat.normals.push_back(index < tyre.normals.size() ? tyre.normals[index] : Vector3{0, 1, 0});
            coat.indices.push_back(static_cast<uint32_t>(coat.indices.size()));
        }
        // A triangle across the seam keeps its uvs together (the texture wraps).
        const float top = std::max({uv[0].x, uv[1].x, uv[2].x});
        for (Vector2& t : uv) {
            if (top - t.x > 0.5f) t.x += 1;
        }
        for (const Vector2& t : uv) coat.uvs.push_back(t);
    }
    coat.MarkChanged();
    return coat;
}

void PaintablePlayer::CloneFromPlayer(Player* gamePlayer) {
    if (!gamePlayer) {
        UpdateWheel(wheel);
        return;
    }
    UpdateWheel(gamePlayer->WheelType());
    ImportDecals(*gamePlayer);
}

void PaintablePlayer::UpdateWheel(Wheel w) {
    if (Player* inner = player.get()) inner->UpdateWheel(w);
    wheel = w;
    LayCoat();
}

void PaintablePlayer::LayCoat() {
    if (Object* old = coat_ ? &coat_->object() : nullptr) Object::Destroy(old);
    coat_.reset();
    Player* inner = player.get();
    if (!inner) return;
    Transform* container = inner->transform().GetChild(0);
    Transform* models = container ? container->GetChild(0) : nullptr;
    Transform* model = models ? models->GetChild(static_cast<int>(wheel)) : nullptr;
    Transform* tyre = model ? model->Find("Tire") : nullptr;
    const MeshFilter* filter = tyre ? tyre->object().GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) return;

    Object* coat = Object::Create(kCoatName);
    coat->SetActive(false);
    coat->transform().SetParent(tyre, false);
    coat->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(UnwrapTyre(*filter->mesh));
    auto* renderer = coat->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>("Transparent"));
    renderer->castShadows = false;
    auto* paintable = coat->AddComponent<Paintable>();
    paintable->textureSize = 128;
    paintable->clearColor = Color(1, 1, 1, 0);
    coat->SetActive(true);
    coat_ = paintable;
}

void PaintablePlayer::ImportDecals(Player& gamePlayer) {
    Player* inner = player.get();
    if (!inner) return;
    Transform& source = gamePlayer.transform();
    for (Decal* decal : gamePlayer.GetComponentsInChildren<Decal>(true)) {
        if (&decal->object() == &gamePlayer.object()) continue;
        Transform& from = decal->transform();
        Object* copy = Instantiate(decal->object(), &inner->transform());
        if (!copy) continue;
        copy->transform().SetLocalPosition(source.InverseTransformPoint(from.position()));
        copy->transform().SetLocalRotation(glm::inverse(source.rotation()) * from.rotation());
        if (Decal* copied = copy->GetComponent<Decal>()) copied->CopyFrom(*decal);
    }
}

void PaintablePlayer::ClearDecals() {
    if (Player* inner = player.get()) inner->ClearDecals();
}

void PaintablePlayer::Update() {
    // The whole inner wheel turns, so the copied stains turn with the tyre.
    Player* inner = player.get();
    if (inner && spinSpeed != 0) {
        Transform& t = inner->transform();
        t.SetLocalRotation(t.localRotation() * math::Euler(spinSpeed * Time::deltaTime(), 0, 0));
    }
}

}  // namespace rollover
