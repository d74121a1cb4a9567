#pragma once
// Transform: an object's pose (local position, rotation, scale), its parent and its ordered children.
// World getters compose the parents' poses on demand and keep the world position and rotation until
// this transform or one above it changes; world setters convert to local.

#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rollover {

class Object;

enum class Space : uint8_t { World, Self };

class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] Object& object() const { return *object_; }

    [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
    [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
    [[nodiscard]] const Vector3& localScale() const { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    // World scale, ignoring skew (the product of the scales up the chain).
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    [[nodiscard]] Vector3 forward() const { return rotation() * math::kForward; }
    [[nodiscard]] Vector3 right() const { return rotation() * math::kRight; }
    [[nodiscard]] Vector3 up() const { return rotation() * math::kUp; }

    [[nodiscard]] Vector3 TransformPoint(const Vector3& localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& localDirection) const {
        return rotation() * localDirection;
    }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& worldDirection) const {
        return glm::inverse(rotation()) * worldDirection;
    }
    [[nodiscard]] Matrix4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    void Translate(const Vector3& delta, Space space = Space::Self);
    // Turns by Euler angles (z, x, y order) about the local or world axes.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Turns about `axis` through the world point `point`.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Points forward (+z) at the world position, with up as close to `worldUp` as possible.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = math::kUp) {
        LookAt(target.position(), worldUp);
    }

    [[nodiscard]] Transform* parent() const { return parent_; }
    // Counts changes of the local pose and of the parent: equal counts mean nothing changed.
    [[nodiscard]] uint32_t changeCount() const { return changes_; }
    // Counts changes of the local scale and of the parent, which is all the world scale depends on.
    [[nodiscard]] uint32_t scaleChangeCount() const { return scaleChanges_; }
    [[nodiscard]] Transform& root();
    // Moves under a new parent (nullptr: a root of the object's scene). With worldPositionStays the
    // world pose is kept, else the local pose is. Refuses (returns false) to parent under itself or a
    // descendant.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    // Child by index, or nullptr when out of range.
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    // Descendant by a "/"-separated path of names ("Body/Wheel"), or nullptr.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

private:
    friend class Object;
    friend class Engine;

    Object* object_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    uint32_t changes_ = 0;
    uint32_t scaleChanges_ = 0;
    std::vector<Transform*> children_;

    // The world pose as last worked out (roots keep nothing: theirs is the local pose). Below the
    // roots a transform keeps a value only while its parent keeps one, so forgetting can stop at the
    // first transform that keeps nothing.
    static constexpr uint8_t kPositionKept = 1, kRotationKept = 2;
    mutable uint8_t kept_ = 0;
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    void Changed() {
        ++changes_;
        kept_ = 0;
        for (Transform* c : children_) c->Forget();
    }
    void Forget() {
        if (kept_ == 0) return;
        kept_ = 0;
        for (Transform* c : children_) c->Forget();
    }
};

}  // namespace rollover
