#pragma once
// The interface sounds' object as the game scene places it (one child per sound, each with its audio
// source), every source playing the built-in clip `clip` instead of the shipped one.

#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "ui/UiSounds.h"

namespace rollover::testing {

inline UiSounds* AddUiSoundsStandIn(std::string_view clip) {
    Object* holder = Object::Create("UiSounds");
    for (std::string_view name : kUiSoundNames) {
        Object* child = Object::Create(std::string(name));
        child->transform().SetParent(&holder->transform());
        AudioSource* source = child->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = BuiltInAudioClip(clip);
    }
    return holder->AddComponent<UiSounds>();
}

}  // namespace rollover::testing
