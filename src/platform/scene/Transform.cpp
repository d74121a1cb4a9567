/*
 * Keeps the position, rotation and scale of an object relative to its parent and derives world
 * values by walking up the parents. World setters convert into the parent's space and end in the
 * local setters, which call Changed() only for a real change. World position and rotation are kept
 * once worked out, with kept_ telling which are current, while scale and matrices are computed on
 * each call. Reparenting and sibling moves edit the parent's child list or the scene's root list
 * and then tell the engine.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    // A zero scale has no inverse, so that axis gives 0 rather than an infinity or NaN that would
    // spread through the pose.
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

// Writing the value a transform already has is not a change: animators and followers write their
// pose every frame, and what depends on the pose is worked out again only after real changes.
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, so a scaled copy of the current rotation is not taken for
    // a change. The comparison is by component: q and -q turn alike but count as different.
    const Quaternion n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Changed();
    ++scaleChanges_;
}

// Scale is applied first, then rotation, then position, and the result is handed to the parent.
// With position (10,0,0), scale 2 and no rotation, (1,0,0) becomes (12,0,0).
Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, from the topmost parent down: (12,0,0) less (10,0,0) is
// (2,0,0), and divided by scale 2 gives (1,0,0).
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!(kept_ & kPositionKept)) {
        (void)parent_->position();  // the parent keeps its value too, so forgetting reaches this one
        worldPosition_ = parent_->TransformPoint(localPosition_);
        kept_ |= kPositionKept;
    }
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!(kept_ & kRotationKept)) {
        // Asking the parent through rotation() makes it keep its own value as well. Normalizing
        // stops rounding errors from building up along deep chains.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        kept_ |= kRotationKept;
    }
    return worldRotation_;
}

// Multiplies scales axis by axis and leaves out rotations, so under a rotated parent with uneven
// scale it is only an approximation of the real stretch.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4 Transform::localToWorldMatrix() const {
    const Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) {
        SetPosition(position() + delta);
    } else {
        // The offset is turned by the object's rotation but not scaled, so its length stays in
        // world units.
        SetPosition(position() + rotation() * delta);
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left to turn about the world's axes.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    // The offset from the point is rotated and added back: half a turn about the y axis through
    // (1,0,0) takes (3,0,0) to (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 dir = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-7f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so a transform counts as a child of itself. SetParent relies
// on that to refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    Object& self = *object_;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + self.name() + "' under itself or one of its descendants");
        return false;
    }
    if (self.freed_ || (newParent && newParent->object_->freed_)) return false;

    // The world pose and the scene are read while the old links still stand, since they depend on
    // the parent about to be replaced.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = self.scene();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene) {
        std::erase(scene->roots_, &self);
    }
    // Only a root carries its scene and a place in roots_; under a parent scene_ stays null.
    self.scene_ = nullptr;
    parent_ = newParent;
    // Needed even when the pose is restored below, as the setters return early if the local value
    // happens to be equal under the new parent.
    Changed();
    ++scaleChanges_;
    if (newParent) {
        newParent->children_.push_back(this);
    } else if (scene) {
        scene->roots_.push_back(&self);
        self.scene_ = scene;
    }
    if (worldPositionStays) {
        SetRotation(worldRot);
        // Written directly, hence the Changed() that follows. A world scale of 6 under a parent
        // scaled by 2 becomes a local 3.
        localScale_ = newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale;
        Changed();
        SetPosition(worldPos);
    }
    Engine& engine = self.engine();
    engine.OnHierarchyChanged();
    engine.RefreshActivation(self);
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Follows one name per step, taking the first child that matches: "A/B" finds B under A. An empty
// path gives this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->object_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const Object& self = *object_;
    const std::vector<Transform*>* siblings = parent_ ? &parent_->children_ : nullptr;
    if (siblings) {
        auto it = std::find(siblings->begin(), siblings->end(), this);
        return static_cast<int>(it - siblings->begin());
    }
    if (Scene* s = self.scene()) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), &self);
        return static_cast<int>(it - s->roots_.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the item is taken out, so the upper bound is the last place: with four
        // siblings, index 10 becomes 3, and a negative index becomes 0.
        const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Scene* s = object_->scene()) {
        move(s->roots_, object_);
    }
    object_->engine().OnHierarchyChanged();
}

}  // namespace rollover
