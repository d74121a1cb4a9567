#pragma once
// Model icons: a picture of one object of a template (with its children), drawn by our own
// rasteriser on the CPU into a square of RGBA pixels with a transparent background. It needs no
// GL context, so the same icon comes out in a window, headless and in tests. The object is lit
// by a fixed key light and drawn orthographically, fitted to the square.
//
//   ModelView view{"Prefabs/Player/Wheel", "WheelContainer/Models/EpicC", 70, 10, 1};
//   std::vector<Rgba8> pixels;  // size * size, rows from the top
//   std::string error;
//   if (!RenderModelIcon(TemplateLibrary::Current(), view, 128, pixels, error)) Log::Warning(error);

#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rollover {

class TemplateLibrary;

struct ModelView {
    std::string templatePath;  // resource path of the template
    std::string object;        // path of the object below the template's root ("" = the root)
    float yaw = 0;             // degrees about the vertical axis; 0 looks along +z
    float pitch = 0;           // degrees the camera looks down from the horizon
    float zoom = 1;            // 1 fits the object's silhouette to the square with a small margin
};

// Draws the object's meshes (MeshFilter meshes with their MeshRenderer material's colour, inactive
// children left out; the object itself is drawn even when it ships inactive) into `pixels`
// (size * size, rows from the top). False with the reason in `error` when the template or object
// is missing or has nothing to draw; `pixels` is then left transparent.
bool RenderModelIcon(TemplateLibrary& content, const ModelView& view, int size, std::vector<Rgba8>& pixels,
                     std::string& error);

}  // namespace rollover
