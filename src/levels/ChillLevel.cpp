/*
 * Builds a road towards smaller z in sections, each lined with smashable objects and closed by a
 * pit stop. Start lays the first section, and InstantiateSection continues from lastRoadPosition
 * and pitStopCount as the section before left them, then moves the wheel's bounds and trims old
 * sections. Entering a pit stop's trigger reaches TargetDidHitPlayer, which stops the wheel's pan
 * gesture, switches to State::PitStop and tells the level delegate after a delay. UpdateState
 * glides the camera into and out of the pit stop view.
 */
#include "levels/ChillLevel.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "levels/Target.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/tween/TweenService.h"
#include "smashables/Smashable.h"

namespace rollover {

namespace {

// The trigger volume of a pit stop carries this tag.
constexpr std::string_view kPitStopTag = "PitStopTarget";
constexpr double kGlideSeconds = 1;
// Equal to kGlideSeconds, and both start in the same call, so the delegate hears of the pit stop
// about when the camera arrives.
constexpr double kInformDelay = 1;

}  // namespace

// InstantiateSection has already counted the section it built, so after the first one the count is
// 1 and a WheelWash comes next, then a WheelStore, then a SmashStore again. The double remainder
// keeps a negative count in the cycle: -1 gives 2, a WheelStore.
PitStop::Type ChillLevel::GetNextPitStopType() const {
    switch (((pitStopCount % 3) + 3) % 3) {
        case 0:
            return PitStop::Type::SmashStore;
        case 1:
            return PitStop::Type::WheelWash;
        default:
            return PitStop::Type::WheelStore;
    }
}

namespace {

// The component entry of `type` on a template's root, or nullptr.
const ComponentEntry* RootEntry(const Template& t, const std::type_info& type) {
    const TypeInfo* info = Registry().Find(type);
    for (const ComponentEntry& c : t.root.components) {
        // An unregistered type has no info and so matches no entry.
        if (info && c.type && c.Is(*info)) return &c;
    }
    return nullptr;
}

// Whether a pit-stop template can halt the wheel: a PitStop on its root naming its trigger.
bool CanHaltTheWheel(const std::string& path) {
    // Reads the template's stored fields without instantiating it. The root matters because
    // InstantiateSection looks for the PitStop there, and without a target it has nothing to
    // attach its delegate to, so the wheel would roll through.
    std::shared_ptr<const Template> stop = TemplateLibrary::Current().TryGet(path);
    const ComponentEntry* entry = stop ? RootEntry(*stop, typeid(PitStop)) : nullptr;
    const auto target = entry ? entry->fields.find("target") : json::const_iterator();
    return entry && target != entry->fields.end() && target->is_string() &&
           !target->get<std::string>().empty();
}

}  // namespace

// Returns an empty string when nothing is missing, otherwise the findings joined by commas, such
// as "no roadTemplate, no wheelWashTemplate". The road needs only a path; the three pit stops must
// also pass CanHaltTheWheel.
std::string ChillLevel::MissingContent(const Template& level) {
    const ComponentEntry* entry = RootEntry(level, typeid(ChillLevel));
    if (!entry) return "no ChillLevel on its root";
    std::string missing;
    const auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    for (const char* field :
         {"roadTemplate", "smashStoreTemplate", "wheelWashTemplate", "wheelStoreTemplate"}) {
        const auto it = entry->fields.find(field);
        if (it == entry->fields.end() || !it->is_string() || it->get<std::string>().empty()) {
            add("no " + std::string(field));
        } else if (std::string_view(field) != "roadTemplate" && !CanHaltTheWheel(it->get<std::string>())) {
            add(std::string(field) + " '" + it->get<std::string>() + "' without a PitStop and its target");
        }
    }
    return missing;
}

void ChillLevel::Start() {
    Level::Start();
    camera_ = Camera::Main();
    // Replaces any sectionLength set in content, and has to come before the first section is
    // built.
    sectionLength = static_cast<float>(RemoteConfigService::Current().GetIntInRange(
        "chill_length", 6, kMinSectionLength, kMaxSectionLength));
    // Written as a negated comparison so that NaN is caught as well.
    if (!(smashableSpacing >= 1)) {
        Log::Warning("ChillLevel '" + object().name() + "': smashableSpacing " +
                     math::FormatFloat(smashableSpacing) + " is below 1; 1 is used");
        smashableSpacing = 1;
    }
    if (!roadTemplate)
        Log::Error("ChillLevel '" + object().name() + "' has no road template; sections have no road");
    if (smashStoreItems.empty()) {
        Log::Error("ChillLevel '" + object().name() + "' has no smash store items; sections have no objects");
    }
    sections_.clear();
    // The initial road enters the queue as the oldest section, so TrimSections removes it first.
    // Its position is where the first section continues from.
    if (Object* road = initialRoad.get()) {
        lastRoadPosition = road->transform().position();
        sections_.emplace_back(road);
    }
    InstantiateSection(PitStop::Type::SmashStore, nullptr, std::nullopt);
}

// The pointer refers to a member, so it is null only for a value outside the enum; the TemplateRef
// behind it may still be empty.
const TemplateRef* ChillLevel::PitStopTemplate(PitStop::Type type) const {
    switch (type) {
        case PitStop::Type::WheelStore:
            return &wheelStoreTemplate;
        case PitStop::Type::SmashStore:
            return &smashStoreTemplate;
        case PitStop::Type::WheelWash:
            return &wheelWashTemplate;
    }
    return nullptr;
}

// A null or empty list means every item. Bad indices and items without a template are skipped, and
// all items step in if none is left. Repeated indices stay in the result and weigh the random
// pick: 2, 2, 5 makes item 2 twice as likely as item 5.
std::vector<const Template*> ChillLevel::Candidates(const std::vector<int>* smashableIndices) const {
    std::vector<const Template*> out;
    if (smashableIndices) {
        for (int i : *smashableIndices) {
            if (i < 0 || static_cast<size_t>(i) >= smashStoreItems.size()) continue;
            if (const Template* t = smashStoreItems[static_cast<size_t>(i)].objectTemplate.get())
                out.push_back(t);
        }
        if (out.empty() && !smashableIndices->empty()) {
            Log::Warning("ChillLevel: no chosen smash store item exists; every item lines the section");
        }
    }
    if (out.empty()) {
        for (const SmashStoreItem& item : smashStoreItems) {
            if (const Template* t = item.objectTemplate.get()) out.push_back(t);
        }
    }
    return out;
}

void ChillLevel::InstantiateSection(PitStop::Type pitStopType, const std::vector<int>* smashableIndices,
                                    std::optional<Wheel> wheel) {
    const Vector3 origin = lastRoadPosition;
    Object* section =
        object().engine().CreateObject("Section" + std::to_string(pitStopCount), object().scene());
    section->transform().SetParent(&transform(), false);
    section->transform().SetPosition({0, 0, 0});
    Transform& parent = section->transform();

    // Road pieces.
    float z = origin.z;
    float zLast = origin.z;
    const Template* road = roadTemplate.get();
    // Counts pieces, not distance: a sectionLength of 6 lays 6 pieces and 5.5 also lays 6, while
    // zero or less lays none. zLast moves on even without a road template, so the pit stop and
    // bounds keep their places.
    for (int placed = 0; placed == 0 || sectionLength > static_cast<float>(placed); ++placed) {
        if (sectionLength <= 0) break;
        z -= singleRoadLength;
        zLast = z;
        if (road) Instantiate(*road, &parent, {origin.x, origin.y, z});
    }

    // The pit stop, at the end of the road, keeping the x and y of its template.
    float pitZ = zLast - singleRoadLength * 0.5f + pitStopLength * 0.5f;
    const TemplateRef* pitTemplate = PitStopTemplate(pitStopType);
    const Template* pit = pitTemplate ? pitTemplate->get() : nullptr;
    if (!pit) {
        // A kind without a template: any other kind that has one closes the section instead.
        for (PitStop::Type other :
             {PitStop::Type::SmashStore, PitStop::Type::WheelWash, PitStop::Type::WheelStore}) {
            // Safe to dereference because PitStopTemplate has a case for each kind in this list.
            if ((pit = PitStopTemplate(other)->get())) break;
        }
        Log::Error(std::string("ChillLevel '") + object().name() + "' has no " +
                   PitStopTypeName(pitStopType) + " template" +
                   (pit ? "; another pit stop closes the section" : " and no other pit stop"));
    }
    std::optional<PitStop::Type> closedBy;
    if (pit) {
        Object* stop = Instantiate(*pit, &parent);
        PitStop* pitStop = stop ? stop->GetComponent<PitStop>() : nullptr;
        if (stop) {
            Vector3 p = stop->transform().position();
            p.z = pitZ;
            stop->transform().SetPosition(p);
        }
        if (pitStop) {
            // Taken from the component, since a fallback may have closed the section with another
            // kind than the one requested.
            closedBy = pitStop->type;
            if (pitStop->type == PitStop::Type::WheelStore)
                pitStop->UpdateWheel(wheel.value_or(Wheel::LegendF));
            // This link is what makes the trigger call TargetDidHitPlayer on this level.
            if (Target* target = pitStop->target.get()) target->targetDelegate = static_cast<ITarget*>(this);
        } else if (stop) {
            Log::Error("ChillLevel: the pit stop template has no PitStop on its root");
        }
    }

    // Objects, from the beginning of the road to the end of the pit stop.
    const float start = origin.z - singleRoadLength * 0.5f;
    // The pit stop's near edge, -45 in the example above, so the objects run from -5 to -45.
    const float end = pitZ + pitStopLength * 0.5f;
    const int objects = PlaceObjects(parent, Candidates(smashableIndices), start, end);

    lastRoadPosition = {origin.x, origin.y, zLast};
    ++pitStopCount;

    // The wheel may roll back to the end of the pit stop it came from, and on up to the far end
    // of the new one.
    if (pitStopCount > 1) leftBounds = origin.z - singleRoadLength * 0.5f + pitStopLength;
    // One unit short of the road's end: -64 in the example.
    rightBounds = pitZ - pitStopLength * 0.5f + 1;

    sections_.emplace_back(section);
    TrimSections();
    object().engine().TraceEvent("chill_section", {{"index", pitStopCount - 1},
                                                   {"pit_stop", closedBy ? PitStopTypeName(*closedBy) : ""},
                                                   {"objects", objects}});
}

int ChillLevel::PlaceObjects(Transform& section, const std::vector<const Template*>& candidates, float start,
                             float end) {
    if (candidates.empty()) return 0;
    const auto spacing = static_cast<long>(std::floor(smashableSpacing));
    // The extra 1 puts an object at both ends: from -5 to -45 with a spacing of 4, 40 / 4 + 1 = 11
    // objects. The lower limit of 1 keeps the divisor from being zero.
    const long count = static_cast<long>(std::floor(std::fabs(start - end))) / std::max(1L, spacing) + 1;
    const int n = static_cast<int>(candidates.size());
    int placed = 0;
    for (long i = 0; i < count; ++i) {
        const Template* pick = candidates[static_cast<size_t>(Random::Range(0, n))];
        Object* instance = Instantiate(*pick, &section);
        if (!instance) continue;
        for (Smashable* smashable : instance->GetComponentsInChildren<Smashable>()) {
            smashable->smashDelegate = static_cast<ISmashable*>(this);
            smashable->level = this;
        }
        Vector3 p = instance->transform().position();
        // Placed by i rather than by placed, so an object that failed to instantiate leaves a gap
        // and the others keep their spots.
        p.z = start - static_cast<float>(i) * smashableSpacing;
        instance->transform().SetPosition(p);
        ++placed;
    }
    return placed;
}

// The oldest sections are at the front. An entry whose object is already gone is just dropped.
void ChillLevel::TrimSections() {
    while (sections_.size() > kKeptSections) {
        if (Object* old = sections_.front().get()) Object::Destroy(old);
        sections_.pop_front();
    }
}

void ChillLevel::TargetDidHitPlayer(Target& target) {
    Level::TargetDidHitPlayer(target);
    // Other targets can report here too; for them the base class call is all that happens.
    if (!target.object().CompareTag(kPitStopTag)) return;
    PitStop* pitStop = target.GetComponentInParent<PitStop>();
    if (!pitStop) {
        Log::Error("ChillLevel: a PitStopTarget outside a pit stop was entered");
        return;
    }
    pitStop->PlayAnimation();
    if (Player* wheel = player.get()) {
        if (PanGestureRecognizer* pan = wheel->horizontalPanGesture.get()) pan->ForceStop();
    }
    lastEnteredPitStop = pitStop;
    UpdateState(State::PitStop);
    // The pit stop cannot be entered twice.
    target.targetDelegate.reset();
    Object::Destroy(&target);
    // Hands over a Ref instead of the raw pointer, because the pit stop may be gone when the delay
    // ends; InformDelegate looks up both it and the delegate only after waiting.
    StartSequence(InformDelegate(Ref<PitStop>(pitStop)));
}

Sequence ChillLevel::InformDelegate(Ref<PitStop> pitStop) {
    co_await Wait(kInformDelay);
    PitStop* stop = pitStop.get();
    ILevel* d = levelDelegate.get();
    if (stop && d) d->LevelDidEnterPitStop(*this, *stop);
}

void ChillLevel::UpdateState(State newState) {
    // Read before the base call, which may change state. It tells leaving a pit stop from the
    // first start, which needs no glide.
    const State old = state;
    Level::UpdateState(newState);
    if (newState == State::Started && old == State::PitStop) {
        GlideCamera(pitStopCameraOffset, pitStopCameraRotation, defaultCameraOffset(),
                    defaultCameraRotation());
    } else if (newState == State::PitStop) {
        GlideCamera(defaultCameraOffset(), defaultCameraRotation(), pitStopCameraOffset,
                    pitStopCameraRotation);
    }
}

// Runs between the given values, not from where the camera is now. Offset and rotation get
// separate tweens, and one whose ends are equal is left out. The callbacks hold their own Ref
// copies and check them at each step, so a camera destroyed in mid-glide is skipped.
void ChillLevel::GlideCamera(const Vector3& fromOffset, const Vector3& fromRotation, const Vector3& toOffset,
                             const Vector3& toRotation) {
    TweenService& tweens = object().engine().tweens();
    if (fromOffset != toOffset) {
        tweens
            .ValueVector(object(), fromOffset, toOffset, kGlideSeconds,
                         [follow = cameraFollow](Vector3 v) {
                             if (CameraFollow* f = follow.get()) f->offset = v;
                         })
            .SetEase(Ease::Linear);
    }
    if (fromRotation != toRotation) {
        tweens
            .ValueVector(object(), fromRotation, toRotation, kGlideSeconds,
                         [cam = camera_](Vector3 v) {
                             if (Camera* c = cam.get()) c->transform().SetEulerAngles(v);
                         })
            .SetEase(Ease::Linear);
    }
}

// The template is required and the thumbnail optional; an unknown key fails, which catches
// misspellings. Values are gathered in a local item and moved to out at the end, so a failed read
// leaves out untouched.
bool FieldCodec<ChillLevel::SmashStoreItem>::Read(const json& j, ChillLevel::SmashStoreItem& out,
                                                  ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected {\"template\": ..., \"thumbnail\": ...}");
    for (const auto& [key, value] : j.items()) {
        if (key != "template" && key != "thumbnail") return ctx.Fail(JoinPath(path, key), "unknown key");
    }
    const auto t = j.find("template");
    if (t == j.end()) return ctx.Fail(path, "missing \"template\"");
    ChillLevel::SmashStoreItem item;
    if (!FieldCodec<TemplateRef>::Read(*t, item.objectTemplate, ctx, JoinPath(path, "template")))
        return false;
    if (const auto s = j.find("thumbnail"); s != j.end()) {
        if (!FieldCodec<std::string>::Read(*s, item.thumbnail, ctx, JoinPath(path, "thumbnail")))
            return false;
    }
    out = std::move(item);
    return true;
}

// Writes both keys even when the thumbnail is empty; Read accepts exactly these two.
json FieldCodec<ChillLevel::SmashStoreItem>::Write(const ChillLevel::SmashStoreItem& item,
                                                   const WriteContext& w) {
    return {{"template", FieldCodec<TemplateRef>::Write(item.objectTemplate, w)},
            {"thumbnail", item.thumbnail}};
}

// A pitStopCount set in content shifts the cycle of GetNextPitStopType and the section numbers,
// but Start still asks for a SmashStore first.
void RegisterChillLevel(ComponentRegistry& registry) {
    RegisterPitStop(registry);
    registry.Add<ChillLevel, Level>("ChillLevel")
        .Field("pitStopCameraOffset", &ChillLevel::pitStopCameraOffset)
        .Field("pitStopCameraRotation", &ChillLevel::pitStopCameraRotation)
        .Field("initialRoad", &ChillLevel::initialRoad)
        .Field("wheelStoreTemplate", &ChillLevel::wheelStoreTemplate)
        .Field("smashStoreTemplate", &ChillLevel::smashStoreTemplate)
        .Field("wheelWashTemplate", &ChillLevel::wheelWashTemplate)
        .Field("roadTemplate", &ChillLevel::roadTemplate)
        .Field("smashStoreItems", &ChillLevel::smashStoreItems)
        .Field("sectionLength", &ChillLevel::sectionLength)
        .Field("singleRoadLength", &ChillLevel::singleRoadLength)
        .Field("pitStopLength", &ChillLevel::pitStopLength)
        .Field("smashableSpacing", &ChillLevel::smashableSpacing)
        .Field("pitStopCount", &ChillLevel::pitStopCount);
}

}  // namespace rollover
