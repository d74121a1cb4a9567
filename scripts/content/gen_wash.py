"""The wheel-wash bay, content/scenes/WashScene.json, loaded on top of the game scene for the wash
pit stop, and the developer scene WashPreview that opens it without a chill run. Also the bay's
meshes and materials (content/Meshes/Wash, content/Materials/Wash).

The bay stands far below the track (BAY) so its camera never sees the level around it. Its wheel
copy is the game's wheel template with its body made kinematic and its steering off; the nozzle
carries the spray, whose brush paints the copy's paint coat; the canvas holds the hint, the panel
with the next button and the panel with the done button.
"""

import gen_canvas as ui
import kit

BAY = (0.0, -300.0, 0.0)
WHEEL_AT = (0.0, 1.05, 0.0)
NOZZLE_AT = (0.0, 0.55, -1.9)
FOAM = [1.0, 0.42, 0.72, 1.0]

# The wash panels' texts (the English text is the key), in every language the game ships.
TEXTS = {
    "Drag to spray the tyre": {
        "Afrikaans": "Sleep om die band te spuit", "Arabic": "اسحب لرش الإطار", "Chinese": "拖动来喷洒轮胎",
        "Czech": "Táhni a postříkej pneumatiku", "Danish": "Træk for at sprøjte dækket",
        "Dutch": "Sleep om de band te spuiten", "English": "Drag to spray the tyre",
        "Estonian": "Lohista, et rehvi pritsida", "Finnish": "Vedä ja suihkuta rengasta",
        "French": "Glisse pour arroser le pneu", "German": "Ziehen, um den Reifen einzusprühen",
        "Greek": "Σύρε για να ψεκάσεις το λάστιχο", "Hebrew": "גרור כדי לרסס את הצמיג",
        "Hungarian": "Húzd, hogy befújd a gumit", "Indonesian": "Geser untuk menyemprot ban",
        "Italian": "Trascina per spruzzare la gomma", "Japanese": "ドラッグしてタイヤに吹きかけよう",
        "Korean": "드래그해서 타이어에 뿌리세요", "Latvian": "Velc, lai apsmidzinātu riepu",
        "Lithuanian": "Vilk, kad apipurkštum padangą", "Norwegian": "Dra for å spraye dekket",
        "Polish": "Przeciągnij, by spryskać oponę", "Portuguese": "Arraste para borrifar o pneu",
        "Russian": "Проведи, чтобы обрызгать шину", "Spanish": "Arrastra para rociar el neumático",
        "Swedish": "Dra för att spraya däcket", "Turkish": "Lastiği püskürtmek için sürükle",
        "Ukrainian": "Проведи, щоб обприскати шину", "Vietnamese": "Kéo để phun lốp xe",
    },
    "All soapy! Now rinse it": {
        "Afrikaans": "Vol seep! Spoel dit nou af", "Arabic": "مليء بالصابون! اشطفه الآن", "Chinese": "满是泡沫！现在冲洗干净",
        "Czech": "Samá pěna! Teď ji opláchni", "Danish": "Fuld af sæbe! Skyl det nu",
        "Dutch": "Lekker zeepsop! Spoel het nu af", "English": "All soapy! Now rinse it",
        "Estonian": "Kõik vahune! Nüüd loputa", "Finnish": "Kaikki vaahdossa! Huuhtele nyt",
        "French": "Tout savonneux ! Rince-le", "German": "Alles eingeseift! Jetzt abspülen",
        "Greek": "Γεμάτο σαπούνι! Ξέπλυνέ το", "Hebrew": "הכול בסבון! עכשיו שטוף",
        "Hungarian": "Csupa hab! Most öblítsd le", "Indonesian": "Penuh sabun! Sekarang bilas",
        "Italian": "Tutto insaponato! Ora sciacqua", "Japanese": "泡だらけ！すすいでね",
        "Korean": "거품 가득! 이제 헹구세요", "Latvian": "Viss ziepēs! Tagad noskalo",
        "Lithuanian": "Visa putota! Dabar nuplauk", "Norwegian": "Full av såpe! Skyll det nå",
        "Polish": "Cała w pianie! Teraz spłucz", "Portuguese": "Tudo ensaboado! Agora enxágue",
        "Russian": "Всё в пене! Теперь смой", "Spanish": "¡Todo enjabonado! Ahora enjuaga",
        "Swedish": "Helt löddrigt! Skölj nu", "Turkish": "Köpük köpük! Şimdi durula",
        "Ukrainian": "Усе в піні! Тепер змий", "Vietnamese": "Đầy xà phòng! Giờ rửa sạch",
    },
    "Next": {
        "Afrikaans": "Volgende", "Arabic": "التالي", "Chinese": "下一步", "Czech": "Další", "Danish": "Næste",
        "Dutch": "Volgende", "English": "Next", "Estonian": "Edasi", "Finnish": "Seuraava", "French": "Suivant",
        "German": "Weiter", "Greek": "Επόμενο", "Hebrew": "הבא", "Hungarian": "Tovább", "Indonesian": "Lanjut",
        "Italian": "Avanti", "Japanese": "次へ", "Korean": "다음", "Latvian": "Tālāk", "Lithuanian": "Toliau",
        "Norwegian": "Neste", "Polish": "Dalej", "Portuguese": "Próximo", "Russian": "Далее", "Spanish": "Siguiente",
        "Swedish": "Nästa", "Turkish": "İleri", "Ukrainian": "Далі", "Vietnamese": "Tiếp",
    },
    "Sparkling clean!": {
        "Afrikaans": "Blink skoon!", "Arabic": "نظيف ولامع!", "Chinese": "闪闪发亮！", "Czech": "Čistá jako nová!",
        "Danish": "Skinnende ren!", "Dutch": "Brandschoon!", "English": "Sparkling clean!", "Estonian": "Säravalt puhas!",
        "Finnish": "Kiiltävän puhdas!", "French": "Propre et brillant !", "German": "Blitzsauber!",
        "Greek": "Πεντακάθαρο!", "Hebrew": "נקי ומבריק!", "Hungarian": "Ragyogóan tiszta!",
        "Indonesian": "Bersih berkilau!", "Italian": "Pulito e splendente!", "Japanese": "ピカピカ！",
        "Korean": "반짝반짝 깨끗해요!", "Latvian": "Mirdzoši tīrs!", "Lithuanian": "Švarutėlė!",
        "Norwegian": "Skinnende ren!", "Polish": "Lśniąco czysta!", "Portuguese": "Limpinho e brilhante!",
        "Russian": "Сияет чистотой!", "Spanish": "¡Reluciente!", "Swedish": "Skinande ren!",
        "Turkish": "Pırıl pırıl!", "Ukrainian": "Сяє чистотою!", "Vietnamese": "Sạch bóng!",
    },
    "Done": {
        "Afrikaans": "Klaar", "Arabic": "تم", "Chinese": "完成", "Czech": "Hotovo", "Danish": "Færdig", "Dutch": "Klaar",
        "English": "Done", "Estonian": "Valmis", "Finnish": "Valmis", "French": "Terminé", "German": "Fertig",
        "Greek": "Τέλος", "Hebrew": "סיום", "Hungarian": "Kész", "Indonesian": "Selesai", "Italian": "Fatto",
        "Japanese": "完了", "Korean": "완료", "Latvian": "Gatavs", "Lithuanian": "Baigta", "Norwegian": "Ferdig",
        "Polish": "Gotowe", "Portuguese": "Concluído", "Russian": "Готово", "Spanish": "Listo", "Swedish": "Klar",
        "Turkish": "Tamam", "Ukrainian": "Готово", "Vietnamese": "Xong",
    },
}


def at(offset):
    return [round(BAY[i] + offset[i], 4) for i in range(3)]


def meshes():
    return {
        "Meshes/Wash/Floor": {"parts": [{"shape": "box", "size": [7, 0.2, 6], "color": [0.82, 0.88, 0.93]}]},
        "Meshes/Wash/Walls": {"parts": [
            {"name": "back", "shape": "box", "size": [7, 4, 0.2], "position": [0, 2, 2.4], "color": [0.36, 0.72, 0.9]},
            {"name": "left", "shape": "box", "size": [0.2, 4, 6], "position": [-3.4, 2, -0.6], "color": [0.3, 0.62, 0.84]},
            {"name": "right", "shape": "box", "size": [0.2, 4, 6], "position": [3.4, 2, -0.6], "color": [0.3, 0.62, 0.84]},
            {"name": "stripe", "shape": "box", "size": [6.8, 0.3, 0.05], "position": [0, 2.6, 2.28], "color": [1, 0.82, 0.25]},
        ]},
        "Meshes/Wash/Stand": {"parts": [
            {"name": "base", "shape": "box", "size": [1.2, 0.16, 1.4], "position": [0, -1.02, 0], "color": [0.95, 0.55, 0.2]},
            {"name": "rollerA", "shape": "cylinder", "radius": 0.09, "height": 0.9, "position": [0, -0.88, -0.35],
             "rotation": [0, 0, 90], "color": [0.25, 0.27, 0.32]},
            {"name": "rollerB", "shape": "cylinder", "radius": 0.09, "height": 0.9, "position": [0, -0.88, 0.35],
             "rotation": [0, 0, 90], "color": [0.25, 0.27, 0.32]},
        ]},
        "Meshes/Wash/Nozzle": {"parts": [
            {"name": "grip", "shape": "cylinder", "radius": 0.07, "height": 0.28, "segments": 12, "position": [0, -0.12, -0.12],
             "rotation": [-25, 0, 0], "color": [0.95, 0.3, 0.3]},
            {"name": "barrel", "shape": "cylinder", "radius": 0.05, "height": 0.36, "segments": 12, "position": [0, 0, 0],
             "rotation": [90, 0, 0], "color": [0.85, 0.85, 0.9]},
            {"name": "tip", "shape": "cone", "radius": 0.07, "height": 0.1, "segments": 12, "position": [0, 0, 0.22],
             "rotation": [90, 0, 0], "color": [0.3, 0.3, 0.35]},
        ]},
    }


def materials():
    return {
        "Materials/Wash/Bay": {"shader": "Standard"},
        "Materials/Wash/PostProcessing": {"shader": "ImageEffect", "floats": {"_BlurSize": 0.6, "_Saturation": 1.12,
                                                                              "_Vignette": 0.3},
                                          "colors": {"_Tint": [1.0, 0.99, 0.97]}},
    }


def shown(path, mesh):
    return [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": "Materials/Wash/Bay"}]


def spray():
    return {"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 260, "shapeAngle": 7, "startSpeed": 5,
            "startLifetime": 0.32, "startSize": 0.09, "variation": 0.4, "startColor": FOAM,
            "colorOverLifetime": True, "endSizeScale": 2.2, "maxParticles": 800, "simulationSpace": "World"}


def sparkles(size, rate):
    return {"type": "ParticleSystem", "emissionRate": rate, "shapeAngle": 80, "shapeRadius": 0.75, "startSpeed": 0.4,
            "startLifetime": 0.7, "startSize": size, "variation": 0.5, "startColor": [1, 1, 1, 0],
            "colorOverLifetime": True, "endSizeScale": 0.2}


def wash_canvas():
    def caption(value, y, size=72):
        return ui.node("Caption", [ui.rect((0.5, 0.5), (0, y), (860, 150)), ui.text(value, size, ui.INK)])

    def card(name, height, children, y):
        return ui.node(name, [ui.rect((0.5, 0), (0, y), (900, height), (0.5, 0)), ui.image(ui.CARD)], children)

    def wash_bind(operation):
        return {"target": "WashManager", "component": "WashManager", "operation": operation, "args": []}

    tutorial = ui.node("TutorialPanel", [ui.fill_parent(), ui.panel()], [
        card("Hint", 180, [caption("Drag to spray the tyre", 0)], 160)], active=False)
    washed = ui.node("WashedPanel", [ui.fill_parent(), ui.panel()], [
        card("Card", 330, [caption("All soapy! Now rinse it", 70)], 120),
        ui.button("NextButton", ui.rect((0.5, 0), (0, 150), (420, 150), (0.5, 0)), ui.GREEN, "Next",
                  wash_bind("NextButtonTapped"), 72),
    ], active=False)
    cleaned = ui.node("CleanedPanel", [ui.fill_parent(), ui.panel()], [
        card("Card", 330, [caption("Sparkling clean!", 70)], 120),
        ui.button("DoneButton", ui.rect((0.5, 0), (0, 150), (420, 150), (0.5, 0)), ui.BLUE, "Done",
                  wash_bind("DoneButtonTapped"), 72),
    ], active=False)
    tree = {"name": "WashCanvas", "components": [{"type": "Canvas", "sortOrder": 20}],
            "children": [tutorial, washed, cleaned]}
    return ui.localize(tree)


def bay_roots():
    wheel_path = "PlayerContainer/PaintablePlayer/Wheel"
    return [
        {"name": "WashCamera", "position": at((0, 1.5, -5.0)), "rotation": [6, 0, 0],
         "components": [{"type": "Camera", "depth": 5, "clearFlags": "SolidColor", "backgroundColor": [0.55, 0.8, 0.95],
                         "fieldOfView": 46},
                        {"type": "PostProcessing", "material": "Materials/Wash/PostProcessing"}]},
        {"name": "Bay", "position": at((0, 0, 0)), "children": [
            {"name": "Floor", "position": [0, -0.1, 0], "components": shown("Floor", "Meshes/Wash/Floor")},
            {"name": "Walls", "components": shown("Walls", "Meshes/Wash/Walls")},
        ]},
        {"name": "PlayerContainer", "position": at(WHEEL_AT), "children": [
            {"name": "Stand", "components": shown("Stand", "Meshes/Wash/Stand")},
            {"name": "PaintablePlayer",
             "components": [{"type": "PaintablePlayer", "player": wheel_path, "wheel": "RareA", "spinSpeed": 35},
                            {"type": "PaintChannelCounter"}],
             "children": [{"prefab": "Prefabs/Player/Wheel", "name": "Wheel", "position": [0, 0, 0],
                           "overrides": {"": {"components": {"Rigidbody": {"isKinematic": True, "useGravity": False},
                                                             "PanGestureRecognizer": {"enabled": False}}}}}]},
        ]},
        {"name": "Sparkles", "active": False, "position": at((0, WHEEL_AT[1], -0.7)), "components": [sparkles(0.16, 24)]},
        {"name": "TinySparkles", "position": at((0, WHEEL_AT[1], -0.7)), "components": [sparkles(0.07, 50)]},
        {"name": "Nozzle", "position": at(NOZZLE_AT),
         "components": [{"type": "MeshFilter", "mesh": "Meshes/Wash/Nozzle"},
                        {"type": "MeshRenderer", "material": "Materials/Wash/Bay"},
                        {"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.5}],
         "children": [{"name": "Spray", "position": [0, 0, 0.26],
                       "components": [spray(),
                                      {"type": "PaintBrush", "particles": "Nozzle/Spray", "color": FOAM, "radius": 0.42,
                                       "strength": 12, "maxDistance": 4}]}]},
        {"name": "WashManager",
         "components": [{"type": "WashManager", "tutorialPanel": "WashCanvas/TutorialPanel",
                         "washedPanel": "WashCanvas/WashedPanel", "cleanedPanel": "WashCanvas/CleanedPanel",
                         "player": "PlayerContainer/PaintablePlayer", "paintSphere": "Nozzle/Spray",
                         "counter": "PlayerContainer/PaintablePlayer", "sparkleParticle": "Sparkles",
                         "tinySparkleParticle": "TinySparkles", "washPartice": "Nozzle/Spray", "washAudio": "Nozzle",
                         "washObject": "Nozzle", "playerContainer": "PlayerContainer"}]},
        wash_canvas(),
    ]


def preview_roots():
    """A wheel with a few stains on a plain floor, washed as soon as the scene starts."""
    stains = [{"name": "Stain%d" % i, "position": p, "rotation": r,
               "components": [{"type": "Decal", "color": c, "size": [0.55, 0.55, 0.6]}]}
              for i, (p, r, c) in enumerate([
                  ([0, 0.1, -0.75], [0, 0, 0], [0.55, 0.32, 0.12, 1]),
                  ([0.15, 0.72, -0.3], [70, 0, 0], [0.9, 0.2, 0.15, 1]),
                  ([-0.1, -0.4, -0.65], [-30, 0, 40], [0.35, 0.7, 0.15, 1])])]
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.2, -5], "rotation": [14, 0, 0],
         "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.7, 0.85, 0.7],
                         "fieldOfView": 45}, {"type": "AudioListener"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.05}]},
        {"prefab": "Prefabs/Player/Wheel", "name": "Wheel", "position": [0, 0.9, 0],
         "overrides": {"": {"components": {"Rigidbody": {"isKinematic": True, "useGravity": False},
                                           "PanGestureRecognizer": {"enabled": False}}}},
         "children": stains},
        {"name": "WashPreview", "components": [{"type": "WashPreview", "player": "Wheel", "wheel": "RareC"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 0}, {"type": "Localization"}]},
    ]


def localization_lines(language):
    return ["%s = %s" % (key, texts[language]) for key, texts in TEXTS.items()]


def generate(out, shared):
    for path, mesh in meshes().items():
        out.content(path, mesh)
    for path, material in materials().items():
        out.content(path, material)
    out.content("scenes/WashScene", {"name": "WashScene", "settings": {}, "roots": bay_roots()}, kit.dump_scene)
    out.content("scenes/WashPreview", {"name": "WashPreview", "settings": {}, "roots": preview_roots()},
                kit.dump_scene)
