#pragma once
// The endless chill run. The track is built one section at a time: a straight run of road pieces
// lined with randomly chosen objects and closed by a pit stop. Rolling into the pit stop halts the
// wheel, glides the camera towards it, opens its door and a second later tells the level delegate,
// which offers the pit stop's reward and then asks for the next section (InstantiateSection) and
// sets the level back to Started. The kinds of pit stop come in a fixed cycle: smash store, wheel
// wash, wheel store.
//
// The track grows towards smaller z. Only the section the wheel is in and the one before it are
// kept: building a section removes the older ones (and the initial road), so an endless run keeps
// a flat memory and frame cost. The wheel's travel bounds follow the newest section.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "economy/Wheel.h"
#include "levels/Level.h"
#include "levels/PitStop.h"
#include "platform/content/Codecs.h"

namespace rollover {

class ChillLevel : public Level {
public:
    // One kind of object that can line the road, with its picture in the smash store.
    // Content form: {"template": "Prefabs/Smashables/Apple", "thumbnail": "ItemApple"}.
    struct SmashStoreItem {
        TemplateRef objectTemplate;
        std::string thumbnail;  // a UI sprite name
    };

    // "chill_length" is kept in this range; outside it, the nearer end is used.
    static constexpr int kMinSectionLength = 1;
    static constexpr int kMaxSectionLength = 30;
    // Sections kept alive: the one being driven and the one whose pit stop the wheel just left.
    static constexpr size_t kKeptSections = 2;

    Vector3 pitStopCameraOffset{-10, 6, 3};
    Vector3 pitStopCameraRotation{15, 115, 0};  // Euler degrees
    Ref<Object> initialRoad;
    TemplateRef wheelStoreTemplate;
    TemplateRef smashStoreTemplate;
    TemplateRef wheelWashTemplate;
    TemplateRef roadTemplate;
    std::vector<SmashStoreItem> smashStoreItems;
    Ref<PitStop> lastEnteredPitStop;
    // Road pieces per section; replaced at start by the remote integer "chill_length".
    float sectionLength = 6;
    float singleRoadLength = 21;
    float pitStopLength = 24;
    // Distance between two objects along z; below 1 it is taken as 1.
    float smashableSpacing = 3;
    Vector3 lastRoadPosition{0, 0, 0};
    int pitStopCount = 0;  // sections built so far

    [[nodiscard]] Vector3 defaultCameraOffset() const override { return {-4.5f, 0.8f, 0.8f}; }
    [[nodiscard]] Vector3 defaultCameraRotation() const override { return {15.0f, 115.0f, 0.0f}; }
    [[nodiscard]] Type type() const override { return Type::Chill; }

    // smash store, wheel wash, wheel store, by pitStopCount modulo 3.
    [[nodiscard]] PitStop::Type GetNextPitStopType() const;
    // Appends a section closed by a pit stop of `pitStopType`. Its objects are drawn from the smash
    // store items at `smashableIndices` (indices out of range skipped), or from every item when
    // none is given or none is left. A wheel store shows `wheel`, or LegendF without one.
    void InstantiateSection(PitStop::Type pitStopType, const std::vector<int>* smashableIndices,
                            std::optional<Wheel> wheel);

    // What the template lacks to run (a road piece or a pit stop kind), empty when it can run.
    [[nodiscard]] static std::string MissingContent(const Template& level);

    // The section roots alive now, oldest first.
    [[nodiscard]] const std::deque<Ref<Object>>& sections() const { return sections_; }

    void UpdateState(State newState) override;
    void TargetDidHitPlayer(Target& target) override;
    void Start() override;

private:
    [[nodiscard]] const TemplateRef* PitStopTemplate(PitStop::Type type) const;
    // The candidates of a section, as described at InstantiateSection.
    [[nodiscard]] std::vector<const Template*> Candidates(const std::vector<int>* smashableIndices) const;
    // The number of objects placed.
    int PlaceObjects(Transform& section, const std::vector<const Template*>& candidates, float start,
                     float end);
    // Removes sections beyond kKeptSections, oldest first.
    void TrimSections();
    Sequence InformDelegate(Ref<PitStop> pitStop);
    void GlideCamera(const Vector3& fromOffset, const Vector3& fromRotation, const Vector3& toOffset,
                     const Vector3& toRotation);

    Ref<Camera> camera_;
    std::deque<Ref<Object>> sections_;
};

template <>
struct FieldCodec<ChillLevel::SmashStoreItem> {
    static std::string Name() { return "SmashStoreItem"; }
    static bool Read(const json& j, ChillLevel::SmashStoreItem& out, ReadContext& ctx,
                     const std::string& path);
    static json Write(const ChillLevel::SmashStoreItem& item, const WriteContext& w);
};

void RegisterChillLevel(ComponentRegistry& registry);

}  // namespace rollover
