// Renders every smashable template as it stands and after one pass of a wheel rolling right over
// it, side by side in a grid, for looking at the objects and their effects together.
//
//   contact_sheet OUT.png [--content-dir DIR]
//
// Writes OUT.png (after the pass, once the pieces have settled a little) and OUT_pass.png (taken
// while the wheels are just past their objects, with the effects in the air). Offscreen: needs no
// X server. docs/contact_sheet.md lists what the grid holds.

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Screen.h"
#include "player/Player.h"

namespace rollover {
namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1500;
constexpr int kHeight = 1125;
constexpr int kPairsPerRow = 6;
constexpr float kPairWidth = 2.1f;
constexpr float kRowDepth = 1.55f;
constexpr float kReach = 2.6f;

json Wheel(const json& position) {
    return json{
        {"name", "Wheel"},
        {"tag", "Player"},
        {"position", position},
        {"components", json::array({json{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                                    json{{"type", "PanGestureRecognizer"}}, json{{"type", "Player"}}})}};
}

json LevelOf(const std::string& name, const json& wheel, const json& objects) {
    return json{{"name", name},
                {"components", json::array({json{{"type", "Level"},
                                                 {"environment", "None"},
                                                 {"player", "Wheel"},
                                                 {"leftBounds", 50},
                                                 {"rightBounds", -50}}})},
                {"children", json::array({wheel, json{{"name", "Smashables"}, {"children", objects}}})}};
}

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
}

// Renders the sheet into out (and its pass shot beside it); returns an error message, empty on success.
std::string Render(const std::string& out, const std::string& contentDir) {
    Engine engine;
    engine.log().SetEchoToStderr(true, false);
    demo::RegisterDemoTypes(Registry());
    RegisterGameTypes(Registry());
    TemplateLibrary& library = TemplateLibrary::Current();
    library.SetRoot(contentDir);

    Window window;
    std::string error;
    if (!window.OpenOffscreen(kWidth, kHeight, error)) return "no GL context: " + error;
    window.MakeCurrent();
    RenderSystem renderer(window);
    if (!renderer.ok()) return renderer.error();
    engine.State<Screen>() = Screen{kWidth, kHeight};

    std::vector<std::string> paths = library.List("Prefabs/Smashables");
    if (paths.empty()) return "no templates under " + contentDir + "/Prefabs/Smashables";
    std::sort(paths.begin(), paths.end());
    const int rows = (static_cast<int>(paths.size()) + kPairsPerRow - 1) / kPairsPerRow;
    const float width = kPairsPerRow * kPairWidth;
    const float depth = static_cast<float>(rows) * kRowDepth;

    // Camera, light and a floor for the pieces to land on.
    const float pitch = 62.0f, fov = 34.0f;
    const float distance =
        1.08f *
        std::max((width + 0.6f) / 2 / std::tan(std::atan(std::tan(fov * 0.00872665f) * kWidth / kHeight)),
                 (depth * std::sin(pitch * 0.0174533f) + 0.8f) / 2 / std::tan(fov * 0.00872665f));
    library.Define("ContactSheet/Stage", json::parse(R"({"name": "Stage", "children": [
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 0.95}]},
      {"name": "Floor", "components": [{"type": "MeshFilter", "mesh": "Meshes/Gallery/Floor"},
                                       {"type": "MeshRenderer", "material": "Materials/Smashables/Toy", "castShadows": false},
                                       {"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]}]})"));
    const Vector3 cameraPosition{0, 0.3f + distance * std::sin(pitch * 0.0174533f),
                                 -0.9f - distance * std::cos(pitch * 0.0174533f)};
    library.Define("ContactSheet/Camera",
                   json{{"name", "Main Camera"},
                        {"tag", "MainCamera"},
                        {"components", json::array({json{{"type", "Camera"},
                                                         {"fieldOfView", fov},
                                                         {"clearFlags", "SolidColor"},
                                                         {"backgroundColor", {0.86, 0.92, 1.0}}}})}});
    if (!Instantiate("ContactSheet/Stage") || !Instantiate("ContactSheet/Camera"))
        return "cannot build the stage";

    // A level places the main camera on its first frame; the sheet's view is set for each shot.
    std::string failed;
    auto Shoot = [&](const std::string& png) {
        Object* camera = Object::FindWithTag("MainCamera");
        if (!camera) {
            if (failed.empty()) failed = "the camera is gone";
            return;
        }
        camera->transform().SetPosition(cameraPosition);
        camera->transform().SetEulerAngles({pitch, 0, 0});
        renderer.RenderFrame(engine);
        if (!renderer.SaveScreenshot(png) && failed.empty()) failed = "cannot write " + png;
    };

    // Rows from the back of the picture (+z), left to right (the camera looks along +z, so -x is left).
    json before = json::array();
    std::vector<Object*> afterLevels;
    for (size_t k = 0; k < paths.size(); ++k) {
        const int row = static_cast<int>(k) / kPairsPerRow, col = static_cast<int>(k) % kPairsPerRow;
        const float x = (static_cast<float>(col) - (kPairsPerRow - 1) / 2.0f) * kPairWidth;
        const float z = ((static_cast<float>(rows) - 1) / 2.0f - static_cast<float>(row)) * kRowDepth;
        before.push_back(json{{"prefab", paths[k]}, {"position", {x - 0.5f, 0, z}}});
        const std::string name = "After" + std::to_string(k);
        library.Define("ContactSheet/" + name,
                       LevelOf(name, Wheel({0, 0.9, kReach}),
                               json::array({json{{"prefab", paths[k]}, {"position", {0, 0, 0}}}})));
        Object* level = Instantiate("ContactSheet/" + name);
        if (!level) return "cannot build " + paths[k];
        level->transform().SetPosition({x + 0.5f, 0, z});
        afterLevels.push_back(level);
    }
    // The objects as they stand belong to a level whose wheel is far below the floor.
    library.Define("ContactSheet/Before", LevelOf("Before", Wheel({0, -50, 0}), before));
    if (!Instantiate("ContactSheet/Before")) return "cannot build the standing objects";
    Frames(engine, 2);

    // One pass each, all wheels together, then the wheels go and the pieces and effects settle a little.
    std::vector<Player*> wheels;
    for (Object* level : afterLevels) wheels.push_back(level->GetComponentInChildren<Player>());
    const int steps = static_cast<int>(2 * kReach / 0.03f);
    const std::string passShot = out.substr(0, out.rfind('.')) + "_pass.png";
    for (int s = 1; s <= steps; ++s) {
        if (s == steps * 2 / 3) {
            // The wheels (which draw nothing) are just past their objects: the effects are flying.
            Shoot(passShot);
        }
        for (Player* wheel : wheels) {
            Vector3 p = wheel->transform().localPosition();
            p.z = kReach - 2 * kReach * static_cast<float>(s) / static_cast<float>(steps);
            wheel->transform().SetLocalPosition(p);
            wheel->direction = Direction::right;
        }
        Frames(engine, 1);
    }
    for (Player* wheel : wheels) wheel->object().SetActive(false);
    Frames(engine, 24);
    Shoot(out);
    return failed;
}

}  // namespace
}  // namespace rollover

int main(int argc, char** argv) {
    std::string out, contentDir = ROLLOVER_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content-dir" && i + 1 < argc) {
            contentDir = argv[++i];
        } else if (out.empty() && !arg.empty() && arg[0] != '-') {
            out = arg;
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty() || out.size() < 5 || out.substr(out.size() - 4) != ".png") {
        std::cerr << "usage: contact_sheet OUT.png [--content-dir DIR]\n";
        return 2;
    }
    const std::string error = rollover::Render(out, contentDir);
    if (!error.empty()) {
        std::cerr << "contact_sheet: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << out << " and " << out.substr(0, out.size() - 4) << "_pass.png\n";
    return 0;
}
