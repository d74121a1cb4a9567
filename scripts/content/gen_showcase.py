"""The showcase scenes, for capturing store videos and presenting materials: the store-video scene
(two smashable objects and a wheel, each chosen from a drop-down; every candidate is a child of its
container named exactly like its Item or Wheel enumerator) and the material scene (an ice block
tuned from a developer window, with a frost layer and an orbiting camera)."""

from kit import dump_scene

# Item enumerators in ascending order of their values read as unsigned (Coin, -1, last).
ITEMS = ["Apple", "EggCartoon", "IceBrick", "Lighter", "PaperCup", "SoccerBall", "SodaCan",
         "SpagettiSponge", "TidePod", "LightBulb", "Corn", "Eclair", "Jenga", "Poo", "Salami", "HotDog",
         "SoccerBall2", "Brick", "BathBomb", "IceCream", "Keyboard", "LongBalloon", "Mandarin", "MilkBox",
         "Octopus", "PiggyBank", "RubberChick", "RubberDuck", "RubikCube", "Squash", "ToothPaste", "Train",
         "Egg", "Spagetti", "Acne", "AmericanBall", "Ketchup", "Coin"]
WHEELS = ["Rare" + c for c in "ABCDEFGHI"] + ["Epic" + c for c in "ABCDEF"] + ["Legend" + c for c in "ABCDEFGHI"]
RIM = {"Rare": "Materials/Game/Wheel", "Epic": "Materials/Game/WheelBright", "Legend": "Materials/Game/WheelGlow"}

COIN_MESH = {"parts": [{"shape": "cylinder", "radius": 0.45, "height": 0.12, "segments": 32}]}


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "anchoredPosition": position, "sizeDelta": size}


def text(name, anchor, position, size, label, font=44, colour="#ffffff"):
    return {"name": name, "components": [rect(anchor, anchor, [0.5, 0.5], position, size),
                                         {"type": "Text", "text": label, "fontSize": font, "color": colour}]}


def button(name, anchor, position, size, label, operation, colour="#ff8a3d"):
    return {"name": name, "components": [
        rect(anchor, anchor, [0.5, 0.5], position, size),
        {"type": "Image", "color": colour, "sprite": "RoundedRect"},
        {"type": "Button", "onClick": [{"target": "ShopCPIManager", "component": "ShopCPIManager",
                                        "operation": operation, "args": []}]}],
        "children": [{"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                      {"type": "Text", "text": label, "fontSize": 44,
                                                       "color": "#ffffff"}]}]}


def dropdown(name, y, label):
    return [text(name + "Label", [0.5, 1], [-300, y], [320, 80], label, 44),
            {"name": name, "components": [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [140, y], [520, 90]),
                                          {"type": "Image", "color": "#ffffff", "sprite": "RoundedRect"},
                                          {"type": "Dropdown", "options": [], "fontSize": 40, "itemHeight": 70}]}]


def item_child(name, position):
    if name == "Coin":
        return {"name": "Coin", "position": [position[0], 0.45, position[2]], "rotation": [90, 0, 0],
                "components": [{"type": "MeshFilter", "mesh": "Meshes/Showcase/Coin"},
                               {"type": "MeshRenderer", "material": "Materials/Demo/Toy"}]}
    return {"prefab": "Prefabs/Smashables/" + name, "name": name, "position": position}


def wheel_child(name):
    tier = name.rstrip("ABCDEFGHI")
    return {"name": name, "children": [
        {"name": "Tire", "components": [{"type": "MeshFilter", "mesh": "Meshes/Game/Wheels/%sTire" % name},
                                        {"type": "MeshRenderer", "material": "Materials/Game/Wheel"}]},
        {"name": "Rim", "components": [{"type": "MeshFilter", "mesh": "Meshes/Game/Wheels/%sRim" % name},
                                       {"type": "MeshRenderer", "material": RIM[tier]}]}]}


def store_video_scene():
    editor_panel = {"name": "EditorPanel", "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"type": "Panel", "color": [0.08, 0.09, 0.18, 0.86], "sprite": "", "raycastTarget": True}],
        "children": [text("Title", [0.5, 1], [0, -220], [1000, 100], "Store video", 70, "#ffd23f")]
        + dropdown("SmashableA", -420, "Object A") + dropdown("SmashableB", -560, "Object B")
        + dropdown("Wheel", -700, "Wheel")
        + [button("LoadButton", [0.5, 1], [0, -900], [420, 110], "Load", "LoadButtonTapped")]}
    game_panel = {"name": "GamePanel", "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"type": "Panel", "color": "#00000000", "sprite": "", "raycastTarget": False}],
        "children": [button("EditorButton", [1, 1], [-150, -90], [240, 100], "Editor", "EditorButtonTapped"),
                     button("BackButton", [0, 1], [150, -90], [240, 100], "Game", "BackToGameButtonTapped",
                            "#3d8bff"),
                     {"name": "EmojiButton", "components": [
                         rect([0.5, 0], [0.5, 0], [0.5, 0.5], [0, 120], [240, 100]),
                         {"type": "Image", "color": "#ffd23f", "sprite": "RoundedRect"},
                         {"type": "Button", "onClick": [{"target": "Emojis", "component": "EmojiManager",
                                                         "operation": "GenerateEmoji", "args": []}]}],
                      "children": [{"name": "Label", "components": [
                          rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                          {"type": "Text", "text": "Emoji", "fontSize": 44, "color": "#1d2147"}]}]}]}
    return {
        "name": "ShopCPI",
        "settings": {"ambientLight": [0.55, 0.58, 0.66], "shadows": True, "shadowPlaneHeight": 0.0},
        "roots": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4.6, -8.5], "rotation": [22, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor",
                             "backgroundColor": [0.93, 0.86, 1.0]}, {"type": "AudioListener"}]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
            {"name": "Floor", "components": [{"type": "MeshFilter", "mesh": "Meshes/Gallery/Floor"},
                                             {"type": "MeshRenderer", "material": "Materials/Smashables/Toy",
                                              "castShadows": False}]},
            {"name": "SmashableContainerA", "position": [-1.1, 0, -0.6],
             "children": [item_child(n, [0, 0, 0]) for n in ITEMS]},
            {"name": "SmashableContainerB", "position": [1.1, 0, -0.6],
             "children": [item_child(n, [0, 0, 0]) for n in ITEMS]},
            {"name": "WheelContainer", "position": [0, 0.92, 2.2], "rotation": [0, 90, 0],
             "children": [wheel_child(n) for n in WHEELS]},
            {"name": "Emojis", "components": [{"type": "EmojiManager",
                                               "emojis": ["Prefabs/EmojiParticles/EmojiParticle0"]}]},
            {"name": "ShopCPIManager", "components": [{
                "type": "ShopCPIManager", "gamePanel": "Canvas/GamePanel", "editorPanel": "Canvas/EditorPanel",
                "smashableDropdownA": "Canvas/EditorPanel/SmashableA",
                "smashableDropdownB": "Canvas/EditorPanel/SmashableB",
                "wheelDropdown": "Canvas/EditorPanel/Wheel",
                "smashableContainerA": "SmashableContainerA", "smashableContainerB": "SmashableContainerB",
                "wheelContainer": "WheelContainer"}]},
            {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 0}],
             "children": [game_panel, editor_panel]},
        ]}


# The ice block's choices of main texture and of refraction texture, each carried by a material.
ICE_TEXTURES = [
    {"generate": "noise", "size": 64, "colors": [[0.75, 0.9, 1, 0.55], [1, 1, 1, 0.85]], "scale": 5},
    {"generate": "checker", "size": 64, "colors": [[0.7, 0.88, 1, 0.6], [0.92, 0.97, 1, 0.8]], "cells": 4},
    {"generate": "gradient", "size": 64, "colors": [[0.55, 0.8, 1, 0.5], [1, 1, 1, 0.9]]},
]
ICE_NORMALS = [
    {"generate": "noise", "size": 64, "colors": [[0.5, 0.5, 1, 1], [0.6, 0.4, 1, 1]], "scale": 9, "seed": 3},
    {"generate": "noise", "size": 64, "colors": [[0.4, 0.6, 1, 1], [0.5, 0.5, 1, 1]], "scale": 3, "seed": 5},
]


def material_scene(textures, normals):
    return {
        "name": "MaterialDemo",
        "settings": {"ambientLight": [0.6, 0.64, 0.72], "shadows": True, "shadowPlaneHeight": 0.0},
        "roots": [
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
            {"name": "Floor", "components": [{"type": "MeshFilter", "mesh": "Meshes/Gallery/Floor"},
                                             {"type": "MeshRenderer", "material": "Materials/Smashables/Toy",
                                              "castShadows": False}]},
            {"prefab": "Prefabs/Smashables/Apple", "name": "Inside", "position": [0, 0.35, 0]},
            {"name": "IceCube", "position": [0, 0.75, 0], "components": [
                {"type": "MeshFilter", "mesh": "Meshes/Showcase/IceBlock"},
                {"type": "MeshRenderer", "material": "Materials/Showcase/Ice"}]},
            {"name": "Water", "position": [0, 0.75, 0], "components": [
                {"type": "MeshFilter", "mesh": "Meshes/Showcase/WaterShell"},
                {"type": "MeshRenderer", "material": "Materials/Showcase/Water", "castShadows": False}]},
            {"name": "Orbit", "position": [0, 0.75, 0], "components": [{"type": "HoriPivot"}], "children": [
                {"name": "Tilt", "rotation": [22, 0, 0], "components": [{"type": "VertPivot"}], "children": [
                    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -8],
                     "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor",
                                     "backgroundColor": [0.16, 0.2, 0.3]},
                                    {"type": "AudioListener"}, {"type": "Zoom"}]}]}]},
            {"name": "Gui", "components": [{
                "type": "Gui", "iceCube": "IceCube", "FreezeObject": "Water", "FreezeTime": 2,
                "Textures": textures, "NRMTextures": normals, "HCamera": "Orbit", "VCamera": "Orbit/Tilt"}]},
        ]}


def generate(out, shared):
    textures = [out.content("Materials/Showcase/IceTexture%d" % i,
                            {"shader": "Transparent", "mainTexture": t}) for i, t in enumerate(ICE_TEXTURES)]
    normals = [out.content("Materials/Showcase/IceNormal%d" % i,
                           {"shader": "Unlit", "mainTexture": t}) for i, t in enumerate(ICE_NORMALS)]
    out.content("Materials/Showcase/Ice", {"shader": "Transparent", "color": [0.72, 0.9, 1, 0.55],
                                            "mainTexture": ICE_TEXTURES[0], "floats": {"_Shine": 1.0, "_Rim": 0.9}})
    # A layer of water over the ice: pixels whose alpha is below the freeze progress are not drawn,
    # so freezing eats it away in patches and shows the ice, and thawing brings it back.
    out.content("Materials/Showcase/Water", {"shader": "Cutout", "color": [0.35, 0.68, 0.95, 1],
                                              "mainTexture": {"generate": "noise", "size": 64, "scale": 7,
                                                              "colors": [[1, 1, 1, 0], [1, 1, 1, 1]]},
                                              "floats": {"_Cutoff": -1}})
    out.content("Meshes/Showcase/IceBlock", {"parts": [{"shape": "box", "size": [1.5, 1.5, 1.5]}]})
    out.content("Meshes/Showcase/WaterShell", {"parts": [{"shape": "box", "size": [1.56, 1.56, 1.56]}]})
    out.content("scenes/MaterialDemo", material_scene(textures, normals), dump_scene)
    out.content("Meshes/Showcase/Coin", COIN_MESH)
    out.content("scenes/ShopCPI", store_video_scene(), dump_scene)
