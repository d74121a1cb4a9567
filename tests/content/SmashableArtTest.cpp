// The art of the smashable objects: meshes stand on the ground and stay above it at any weight,
// effects burst once and end, juice effects can lay a splash, and every clip array has sounds.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "core/GameTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/DecalSpawner.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

// Loads the shipped meshes, effect prefabs and sound clips of the smashable objects and measures
// them against limits on resting height, size, particle lifetime, splashes, clip length and
// loudness. Each load fills a ContentError, whose text is shown when the result is null. The
// effect tests also instantiate the prefabs, destroying each one before the next is created.
// Minimum counts keep a listing that comes back too short from passing unnoticed.
class SmashableArtTest : public EngineFixture {
protected:
    SmashableArtTest() {
        RegisterGameTypes(Registry());
        library.SetRoot(SourceDir() + "/content");
    }
    // Goes by folder alone, so a piece stored outside a Pieces folder would be held to the
    // whole-object rules.
    static bool IsPiece(const std::string& path) { return path.find("Pieces/") != std::string::npos; }
    // Needs at least one position: calling front() on an empty vector is undefined behaviour.
    static float LowestY(const std::vector<Vector3>& positions) {
        float y = positions.front().y;
        for (const Vector3& p : positions) y = std::min(y, p.y);
        return y;
    }
    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(SmashableArtTest, WholeObjectsStandOnTheGroundAndNoWeightSinksThemBelowIt) {
    const auto paths = library.List("Meshes/Smashables");
    ASSERT_GE(paths.size(), 40u);
    int wholes = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ContentError error;
        auto mesh = LoadMesh(path, error);
        ASSERT_NE(mesh, nullptr) << error.ToString();
        ASSERT_TRUE(mesh->Validate().empty()) << mesh->Validate();
        EXPECT_LE(mesh->vertexCount(), 2500) << "too heavy for levels of thousands of objects";
        EXPECT_LE(mesh->blendShapeCount(), Mesh::kMaxBlendShapes);
        std::set<std::string> names;
        for (int s = 0; s < mesh->blendShapeCount(); ++s) {
            EXPECT_TRUE(names.insert(mesh->blendShape(s).name).second)
                << "repeated " << mesh->blendShape(s).name;
        }
        if (IsPiece(path)) continue;
        ++wholes;

        // At rest on y = 0, and of a size the wheel (about 1 unit across) can roll over.
        std::vector<Vector3> positions, normals;
        mesh->Evaluate({}, positions, normals);
        // The tolerance is two-sided, so a mesh floating 0.05 above the ground fails like one sunk
        // into it. The weighted check below is one-sided: a deformed object may lift off.
        EXPECT_NEAR(LowestY(positions), 0.0f, 0.03f);
        const Vector3 size = mesh->bounds().size();
        // Only the longest side counts, so a flat object passes if it is 0.8 long.
        EXPECT_GE(std::max({size.x, size.y, size.z}), 0.3f);
        EXPECT_LE(std::max({size.x, size.y, size.z}), 1.3f);

        // Shapes add up: each one alone and all of them together keep the object above ground.
        std::vector<float> all(static_cast<size_t>(mesh->blendShapeCount()), 100.0f);
        // Runs one step past the last shape. With 3 shapes, s = 0, 1 and 2 each set one weight to
        // 100 and s = 3 sets all three; a mesh without shapes gets a single pass with empty
        // weights.
        for (int s = 0; s <= mesh->blendShapeCount(); ++s) {
            std::vector<float> weights(all.size(), 0.0f);
            if (s < mesh->blendShapeCount())
                weights[static_cast<size_t>(s)] = 100.0f;
            else
                weights = all;
            mesh->Evaluate(weights, positions, normals);
            EXPECT_GE(LowestY(positions), -0.03f) << "weights of shape " << s;
        }
    }
    // The count at the top includes pieces, so whole objects need a minimum of their own.
    EXPECT_GE(wholes, 40);
}

TEST_F(SmashableArtTest, EffectsBurstOnceAndEndOnTheirOwn) {
    const auto paths = library.List("Prefabs/Effects");
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ContentError error;
        auto t = library.Load(path, error);
        ASSERT_NE(t, nullptr) << error.ToString();
        Object* effect = Instantiate(*t);
        Frames(2);
        auto systems = effect->GetComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        // Summed over the systems, so one may still be empty after two frames as long as another
        // has emitted.
        int alive = 0;
        for (ParticleSystem* ps : systems) {
            EXPECT_FALSE(ps->loop);
            alive += ps->particleCount();
        }
        EXPECT_GT(alive, 0) << "nothing was emitted at once";
        // After these 240 frames, a system that has stopped but still holds live particles fails
        // too.
        Frames(4 * 60);
        for (ParticleSystem* ps : systems) {
            EXPECT_FALSE(ps->isPlaying());
            EXPECT_EQ(ps->particleCount(), 0);
        }
        Object::Destroy(effect);
        Frames(1);
    }
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(SmashableArtTest, JuiceEffectsLayASplashOnTheGroundBelowThem) {
    Object* ground = Object::Create("Ground");
    ground->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(shapes::Plane({6, 6}, 4));
    ground->AddComponent<MeshRenderer>();
    ground->AddComponent<DecalReceiver>();
    int juices = 0;
    for (const std::string& path : library.List("Prefabs/Effects")) {
        if (path.find("/Juice") == std::string::npos) continue;
        SCOPED_TRACE(path);
        ++juices;
        ContentError error;
        auto t = library.Load(path, error);
        ASSERT_NE(t, nullptr) << error.ToString();
        // Spawned where a smashed object stood: a little above the ground.
        Object* effect = Instantiate(*t, nullptr, {0, 0.3f, 0}, math::kIdentity);
        auto* spawner = effect->GetComponent<DecalSpawner>();
        ASSERT_NE(spawner, nullptr);
        // Called directly, with no frame run since the effect was created; null means no splash
        // was laid.
        EXPECT_NE(spawner->Spawn(), nullptr);
        Object::Destroy(effect);
        Frames(1);
    }
    // Without this, renaming the prefabs would leave the loop nothing to check.
    EXPECT_GE(juices, 6);
}

TEST_F(SmashableArtTest, EveryClipArrayHasAudibleVariants) {
    for (const char* kind :
         {"Plastic", "Wood", "Duck", "Fruit", "Stuck", "Glass", "Carton", "Squizy", "Cola", "Cream"}) {
        for (int n = 0; n < 3; ++n) {
            const std::string path = "Sounds/Smash/" + std::string(kind) + std::to_string(n);
            SCOPED_TRACE(path);
            ContentError error;
            auto clip = AudioClipLibrary::Current().Get(path, error);
            ASSERT_NE(clip, nullptr) << error.ToString();
            EXPECT_GT(clip->length(), 0.05);
            EXPECT_LT(clip->length(), 1.5) << "a smash sound should be short";
            // The largest absolute sample: above 0.1 rules out a silent or very faint clip, and
            // 1.0 is full scale for float samples, so nothing may exceed it.
            float peak = 0;
            for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
            EXPECT_GT(peak, 0.1f);
            EXPECT_LE(peak, 1.0f);
        }
    }
}

}  // namespace
}  // namespace rollover::testing
