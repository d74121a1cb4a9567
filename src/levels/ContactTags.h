#pragma once
// Tag test on the other side of a contact, for files that draw as well as collide (the render and
// physics headers cannot meet in one file).

#include <string_view>

namespace rollover {

class Collider;

[[nodiscard]] bool ColliderHasTag(const Collider& other, std::string_view tag);

}  // namespace rollover
