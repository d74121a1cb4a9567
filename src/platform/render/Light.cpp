/*
 * Takes the light's direction from its transform and keeps it in the engine's RenderWorld light
 * list from OnEnable() until OnDisable().
 */
#include "platform/render/Light.h"

#include "platform/loop/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rollover {

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    RenderWorld::Add(object().engine().State<RenderWorld>().lights, this);
}

void Light::OnDisable() {
    RenderWorld::Remove(object().engine().State<RenderWorld>().lights, this);
}

}  // namespace rollover
