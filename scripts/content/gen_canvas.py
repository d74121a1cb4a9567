"""The game's UI canvas, content/Prefabs/UI/GameCanvas.json: the menu manager on its root and each
panel's component on its panel.

The canvas has many similar buttons and cards, so it is generated from the small helpers below
rather than written by hand; `python3 scripts/content/build.py` writes it.

Sizes are pixels of the 1080 x 1920 reference canvas. Panel backgrounds that should let a drag reach
the wheel are not hit-test targets; modal panels dim the screen and take every press.
"""

import gen_levels
import kit
from track_kit import ENVIRONMENTS

WHITE = "#ffffff"
INK = "#2b2d42"
DIM = "#161a36b8"
CARD = "#fff8ec"
TRACK = "#1d2147a0"
GREEN = "#3ccf4e"
ORANGE = "#ff9f1c"
BLUE = "#2d9cdb"
PURPLE = "#9b51e0"
TEAL = "#19c3b1"
PINK = "#ff5d8f"
YELLOW = "#ffd23f"
GREY = "#7d84a3"
RED = "#ff3b3b"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    return {
        "type": "RectTransform",
        "anchorMin": list(anchor),
        "anchorMax": list(anchor_max or anchor),
        "pivot": list(pivot or anchor),
        "anchoredPosition": list(pos),
        "sizeDelta": list(size),
    }


def fill_parent(inset=(0, 0), pos=(0, 0)):
    return rect((0, 0), pos, (-inset[0], -inset[1]), (0.5, 0.5), (1, 1))


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, sprite="RoundedRect", target=False, **extra):
    c = {"type": "Image", "color": color, "sprite": sprite, "raycastTarget": target}
    c.update(extra)
    return c


def panel(color="#00000000", target=False, sprite=""):
    return {"type": "Panel", "color": color, "sprite": sprite, "raycastTarget": target}


def text(value, size=56, color=WHITE, align="Center"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


def bind(operation, *args):
    return {"target": "", "component": "MenuManager", "operation": operation, "args": list(args)}


def label(value, size=60, color=WHITE, name="Label"):
    return node(name, [fill_parent((20, 0), (0, 4)), text(value, size, color)])


def shade():
    # A darker lip along the bottom edge gives buttons a toy-like depth.
    return node("Shade", [rect((0, 0), (0, 0), (-24, 14), (0.5, 0), (1, 0)), image("#00000040")])


def button(name, rt, color, caption, binding, size=60, children=(), active=True, caption_color=WHITE):
    kids = [shade()]
    if caption:
        kids.append(label(caption, size, caption_color))
    kids.extend(children)
    on_click = [binding] if binding else []
    return node(name, [rt, image(color, target=True), {"type": "Button", "onClick": on_click}], kids, active)


def video_button(name, rt, color, caption, binding, size=60):
    """A button that plays a rewarded video: the play icon at its left, the caption in the room beside it."""
    play = icon("Video", "Video", rect((0, 0.5), (30, 6), (92, 92), (0, 0.5)))
    caption_rect = rect((0, 0), (60, 4), (-150, 0), (0.5, 0.5), (1, 1))
    return button(name, rt, color, None, binding, children=[play, node("Label", [caption_rect, text(caption, size)])])


def icon(name, sprite, rt, color=WHITE):
    return node(name, [rt, image(color, sprite)])


def bar(name, rt, fill_color, children=()):
    """A track with a horizontal fill named Fill (fillAmount 0)."""
    fill = node("Fill", [fill_parent((16, 16)), image(fill_color, fillAmount=0.0, fillMethod="Horizontal")])
    return node(name, [rt, image(TRACK)], [fill, *children])


def title(value, pos, size=96, color=INK, name="Title", width=820):
    return node(name, [rect((0.5, 0.5), pos, (width, size * 1.5)), text(value, size, color)])


def modal(name, card_height, children, active=False, card_color=CARD):
    """A full-screen dimmed panel that takes every press, with a card in the middle. Its buttons are
    direct children of the panel, so their paths read "<Panel>/<Button>"."""
    card = node("Card", [rect((0.5, 0.5), (0, 0), (880, card_height)), image(card_color)])
    return node(name, [fill_parent(), panel(DIM, target=True)], [card, *children], active)


def coin_counter(name, rt, value="0", size=64):
    return node(name, [rt, image(TRACK)], [
        icon("Icon", "Coin", rect((0, 0.5), (14, 0), (84, 84), (0, 0.5))),
        node("Count", [rect((0, 0), (110, 0), (-130, 0), (0, 0), (1, 1)), text(value, size, WHITE, "Left")]),
    ])


def counter_button(name, rt, color, caption, binding, stride):
    """A main-menu mode button with its counter: a fill bar and "n/stride"."""
    return button(name, rt, color, None, binding, children=[
        node("Label", [rect((0.5, 1), (0, -30), (280, 80), (0.5, 1)), text(caption, 64)]),
        bar("Bar", rect((0.5, 0), (0, 96), (240, 44), (0.5, 0)), YELLOW),
        node("Count", [rect((0.5, 0), (0, 26), (240, 64), (0.5, 0)), text("0/%d" % stride, 50)]),
    ])


def main_menu():
    sound_on = button("SoundOnButton", rect((0.5, 1), (0, -20), (130, 130), (0.5, 1)), GREEN, None,
                      bind("MainMenuVolumeButtonTapped", True),
                      children=[icon("Icon", "Speaker", fill_parent((36, 36)))])
    sound_off = button("SoundOffButton", rect((0.5, 1), (0, -20), (130, 130), (0.5, 1)), GREY, None,
                       bind("MainMenuVolumeButtonTapped", True), active=False,
                       children=[icon("Icon", "Speaker", fill_parent((36, 36)), "#ffffff90"),
                                 node("Off", [rect((0.5, 0), (0, 6), (130, 40), (0.5, 0)), text("OFF", 30)])])
    # Full motion shows the plain icon; reduced motion (no camera shake) shows it dimmed with OFF.
    motion_on = button("MotionOnButton", rect((0.5, 1), (0, -170), (130, 130), (0.5, 1)), GREEN, None,
                       bind("MainMenuMotionButtonTapped"),
                       children=[icon("Icon", "Motion", fill_parent((34, 34)))])
    motion_off = button("MotionOffButton", rect((0.5, 1), (0, -170), (130, 130), (0.5, 1)), GREY, None,
                        bind("MainMenuMotionButtonTapped"), active=False,
                        children=[icon("Icon", "Motion", fill_parent((34, 34)), "#ffffff90"),
                                  node("Off", [rect((0.5, 0), (0, 6), (130, 40), (0.5, 0)), text("OFF", 30)])])
    language = button("LanguageButton", rect((0.5, 1), (0, -320), (130, 130), (0.5, 1)), BLUE, None,
                      bind("DisplayLanguagePanel", True),
                      children=[icon("Icon", "Globe", fill_parent((30, 30)))])
    drawer = node("SettingsPanel", [rect((0, 1), (30, -190), (170, 470), (0, 1)), panel(TRACK, sprite="RoundedRect"),
                                    ], [sound_on, sound_off, motion_on, motion_off, language], active=False)
    badge = node("Badge", [rect((1, 1), (14, 14), (64, 64), (1, 1)), image(RED, "Circle")],
                 [node("Mark", [fill_parent(), text("!", 48)])], active=False)
    modes_y = 130
    return node("MainMenuPanel", [fill_parent(), panel()], [
        node("TitleShadow", [rect((0.5, 1), (0, -172), (1000, 240)), text("Rollover", 170, "#d9480f")]),
        node("Title", [rect((0.5, 1), (0, -160), (1000, 240)), text("Rollover", 170, YELLOW)]),
        node("Subtitle", [rect((0.5, 1), (0, -410), (680, 90)), image(TRACK), text("Drag to roll and smash!", 50)]),
        button("SettingsButton", rect((0, 1), (30, -30), (150, 150), (0, 1)), "#5c6bc0", None,
               bind("MainMenuSettingsButtonTapped", True),
               children=[icon("Icon", "Gear", fill_parent((34, 34)))]),
        drawer,
        button("LevelsButton", rect((0, 1), (210, -30), (230, 150), (0, 1)), PINK, "Levels",
               bind("DisplayLevelSelectionPanel", True), 56),
        button("ShopButton", rect((1, 1), (-30, -30), (230, 150), (1, 1)), ORANGE, "Shop",
               bind("MainMenuStoreButtonTapped"), 60, children=[badge]),
        counter_button("RaceButton", rect((0.5, 0), (-340, modes_y), (300, 290), (0.5, 0)), BLUE, "Race",
                       bind("MainMenuWRButtonTapped"), 5),
        button("ChillButton", rect((0.5, 0), (0, modes_y), (300, 290), (0.5, 0)), TEAL, "Chill",
               bind("MainMenuChillButtonTapped"), 64),
        counter_button("ArenaButton", rect((0.5, 0), (340, modes_y), (300, 290), (0.5, 0)), PURPLE, "Arena",
                       bind("MainMenuSAButtonTapped"), 8),
    ])


def level_select():
    """A button for every normal level of the level table, five a row."""
    count = gen_levels.level_count()
    rows = (count + 4) // 5
    cell, gap = 140, 16
    height = rows * cell + (rows - 1) * gap
    levels = [button("Level%d" % (i + 1), rect(), BLUE if i % 5 else PURPLE, str(i + 1),
                     bind("LoadLevelButtonTapped", i), 52) for i in range(count)]
    grid = node("Grid", [rect((0.5, 0.5), (0, -10), (5 * cell + 4 * gap, height)),
                         {"type": "GridLayoutGroup", "cellSize": [cell, cell], "spacing": [gap, gap],
                          "padding": [0, 0, 0, 0], "constraintCount": 5}], levels)
    return modal("LevelSelectPanel", height + 380, [
        title("Levels", (0, height / 2 + 90)),
        grid,
        button("CloseButton", rect((0.5, 0.5), (0, -height / 2 - 110), (420, 130)), GREY, "Close",
               bind("DisplayLevelSelectionPanel", False)),
    ])


# The languages the game ships, in the localization table's order (the editor's drop-down shows
# these names; the language list has one button each, which code captions with each language's
# own name).
LANGUAGES = ["English", "Afrikaans", "Turkish", "Greek", "Chinese", "Italian", "German", "Hebrew", "Norwegian",
             "Spanish", "Finnish", "Estonian", "Russian", "Czech", "Lithuanian", "Arabic", "Latvian", "Portuguese",
             "French", "Vietnamese", "Hungarian", "Japanese", "Ukrainian", "Polish", "Indonesian", "Danish",
             "Swedish", "Dutch", "Korean"]
LANGUAGE_COUNT = len(LANGUAGES)


def language_panel():
    def choice(i):
        mark = node("Selected", [rect((1, 0.5), (-14, 0), (46, 46), (1, 0.5)), image(WHITE, "Circle")],
                    [icon("Dot", "Circle", fill_parent((16, 16)), GREEN)], active=False)
        return button("Language%d" % (i + 1), rect(), BLUE, None, bind("LanguageButtonTapped", i), children=[
            node("Label", [fill_parent((70, 0), (-14, 4)), text("", 44)]), mark])
    grid = node("Grid", [rect((0.5, 0.5), (0, 10), (840, 1180)),
                         {"type": "GridLayoutGroup", "cellSize": [270, 104], "spacing": [15, 16],
                          "padding": [0, 0, 0, 0], "constraintCount": 3}],
                [choice(i) for i in range(LANGUAGE_COUNT)])
    return modal("LanguagePanel", 1560, [
        title("Language", (0, 680), 84),
        grid,
        button("CloseButton", rect((0.5, 0.5), (0, -680), (420, 130)), GREY, "Close",
               bind("DisplayLanguagePanel", False)),
    ])


DECORATIONS = ["None", "Stickman", "Hamster", "Truck", "Jeep", "Roller"]


def editor_build_panel():
    """The developer's panel (shown only in --editor runs): a level in an environment, both wheels'
    decorations, the language, another scene, and six camera sliders. English only."""
    level_count = gen_levels.level_count()
    def caption(name, value, y):
        return node(name, [rect((0.5, 0.5), (-250, y), (360, 80)), text(value, 44, INK, "Left")])

    def dropdown(name, options, y, operation=None):
        dd = {"type": "Dropdown", "options": options, "fontSize": 40, "itemHeight": 70}
        if operation:
            dd["onValueChanged"] = [bind(operation)]
        return node(name, [rect((0.5, 0.5), (160, y), (460, 90)), image(WHITE, target=True), dd])

    def slider(name, title_value, y):
        base = "EditorBuildPanel/Camera/" + name
        return node(name, [rect((0.5, 0.5), (0, y), (860, 90)),
                           {"type": "EditorSlider", "titleText": base + "/Title", "slider": base + "/Slider",
                            "valueText": base + "/Value", "title": title_value}], [
            node("Title", [rect((0, 0.5), (0, 0), (180, 80), (0, 0.5)), text("", 40, INK, "Left")]),
            node("Slider", [rect((0.5, 0.5), (10, 0), (480, 60)),
                            {"type": "Slider", "minValue": -1, "maxValue": 1, "onValueChanged": [
                                {"target": base, "component": "EditorSlider", "operation": "OnSliderValueChanged",
                                 "args": []}]}]),
            node("Value", [rect((1, 0.5), (0, 0), (140, 80), (1, 0.5)), text("0.00", 40, INK, "Right")]),
        ])

    sliders = [slider(n, t, 150 - 100 * i) for i, (n, t) in enumerate(
        [("PosX", "Pos X"), ("PosY", "Pos Y"), ("PosZ", "Pos Z"), ("RotX", "Rot X"), ("RotY", "Rot Y"),
         ("RotZ", "Rot Z")])]
    return modal("EditorBuildPanel", 1780, [
        title("Editor", (0, 800), 80),
        caption("LevelLabel", "Level", 690), dropdown("Levels", ["Level%d" % i for i in range(level_count)], 690),
        caption("EnvironmentLabel", "Environment", 590), dropdown("Environments", ["None"] + ENVIRONMENTS, 590),
        button("LoadButton", rect((0.5, 0.5), (0, 480), (420, 100)), GREEN, "Load", bind("EditorBuildLoadButtonTapped"), 50),
        caption("PlayerLabel", "Player", 370),
        dropdown("PlayerDecoration", DECORATIONS, 370, "EditorPlayerDecorationChanged"),
        caption("OpponentLabel", "Opponent", 270),
        dropdown("AIPlayerDecoration", DECORATIONS, 270, "EditorAIPlayerDecorationChanged"),
        caption("LanguageLabel", "Language", 170), dropdown("Language", LANGUAGES, 170, "EditorLanguageChanged"),
        node("Camera", [rect((0.5, 0.5), (0, -260), (860, 660))], [
            node("Heading", [rect((0.5, 0.5), (0, 250), (860, 80)), text("Camera", 44, INK, "Left")]), *sliders]),
        button("GarageButton", rect((0.5, 0.5), (-220, -770), (400, 110)), PURPLE, "Garage",
               bind("GarrageButtonTapped"), 50),
        button("CloseButton", rect((0.5, 0.5), (220, -770), (400, 110)), GREY, "Close",
               bind("EditorBuildButtonTapped"), 50),
    ])


def progress_bar(fill_color, children=()):
    return bar("ProgressBar", rect((0.5, 1), (0, -70), (760, 60), (0.5, 1)), fill_color, children)


def game_panel():
    slots = [node("Slot%d" % (i + 1), [rect((0, 0.5), (i * 100, 0), (88, 88), (0, 0.5)), image(TRACK, "Circle")],
                  [icon("Key", "Key", fill_parent((8, 8)))]) for i in range(3)]
    return node("GamePanel", [fill_parent(), panel()], [
        progress_bar(GREEN),
        node("LevelText", [rect((0.5, 1), (0, -150), (340, 90), (0.5, 1)), image(TRACK), text("LEVEL 1", 56)]),
        node("Keys", [rect((0, 1), (40, -150), (300, 88), (0, 1))], slots),
        coin_counter("Coins", rect((1, 1), (-30, -150), (300, 110), (1, 1))),
        # Opens the editor build panel once that exists; hidden when the menu manager starts.
        button("EditorBuildButton", rect((0, 0), (30, 30), (200, 110), (0, 0)), GREY, "Editor",
               bind("EditorBuildButtonTapped"), 44),
    ], active=False)


def race_panel():
    marker = node("OpponentMarker", [rect((0.5, 0.5), (-250, 0), (76, 76)), image(RED, "Circle")],
                  [node("Label", [fill_parent(), text("AI", 34)])])
    player = node("You", [rect((0, 0.5), (-150, 0), (130, 60), (0, 0.5)), image(BLUE), text("YOU", 40)])
    return node("RaceGamePanel", [fill_parent(), panel()], [
        bar("ProgressBar", rect((0.5, 1), (40, -70), (548, 60), (0.5, 1)), BLUE, [marker, player]),
        node("Countdown", [rect((0.5, 0.5), (0, 200), (340, 340)), image(TRACK, "Circle"), text("3", 220, YELLOW)],
             active=False),
    ], active=False)


def arena_panel():
    return node("ArenaGamePanel", [fill_parent(), panel()], [
        progress_bar(PURPLE),
        node("Countdown", [rect((0.5, 1), (0, -150), (300, 110), (0.5, 1)), image(TRACK), text("00:30", 72)]),
    ], active=False)


def chill_panel():
    return node("ChillGamePanel", [fill_parent(), panel()], [
        button("BackButton", rect((0, 1), (30, -30), (230, 130), (0, 1)), GREY, "Back",
               bind("ChillGamePanelBackButtonTapped"), 56),
        node("Title", [rect((0.5, 1), (0, -40), (400, 110), (0.5, 1)), image(TRACK), text("Chill ride", 60)]),
    ], active=False)


def tutorial_panel():
    return node("TutorialPanel", [fill_parent(), panel(),
                                  {"type": "Animator", "states": [{"name": "Swipe", "clip": "Animations/UI/TutorialSwipe"}]}], [
        node("Text", [rect((0.5, 0), (0, 620), (760, 120)), image(TRACK), text("Swipe to move", 72)]),
        node("Line", [rect((0.5, 0), (0, 470), (620, 26)), image("#2b2d4270")]),
        node("Hand", [rect((0.5, 0), (0, 330), (210, 210)), image(WHITE, "Hand")]),
    ], active=False)


def swipe_to_finish_panel():
    return node("SwipeToFinishPanel", [fill_parent(), panel()], [
        node("Text", [rect((0.5, 0), (0, 620), (760, 120)), image(TRACK), text("Swipe to finish!", 72, YELLOW)]),
        icon("Arrow", "Arrow", rect((0.5, 0), (0, 470), (220, 160)), YELLOW),
    ], active=False)


def offer(name, heading, caption, accept, accept_op, decline_op, color):
    return modal(name, 820, [
        title(heading, (0, 270)),
        node("Caption", [rect((0.5, 0.5), (0, 110), (760, 180)), text(caption, 54, INK)]),
        button("AcceptButton", rect((0.5, 0.5), (0, -90), (560, 160)), color, accept, bind(accept_op), 70),
        button("NoThanksButton", rect((0.5, 0.5), (0, -270), (420, 110)), GREY, "No thanks", bind(decline_op), 50),
    ])


# Lighter than the other modal panels' dim, so the confetti bursting in the world shows through.
SUCCESS_DIM = "#161a3660"


def success_panel():
    return modal("SuccessPanel", 1000, [
        title("Level complete!", (0, 380), 92),
        node("Stars", [rect((0.5, 0.5), (0, 230), (420, 130))], [
            icon("Star%d" % (i + 1), "Star", rect((0.5, 0.5), ((i - 1) * 140, 14 if i == 1 else 0), (130, 130)))
            for i in range(3)]),
        node("Earned", [rect((0.5, 0.5), (0, 70), (500, 130))], [
            icon("Icon", "Coin", rect((0, 0.5), (40, 0), (110, 110), (0, 0.5))),
            node("Count", [rect((0, 0), (170, 0), (-170, 0), (0, 0), (1, 1)), text("0", 96, ORANGE, "Left")]),
        ]),
        node("Total", [rect((0.5, 0.5), (0, -40), (600, 70))], [
            node("Label", [rect((0, 0), (0, 0), (-300, 0), (0, 0), (1, 1)), text("Total", 50, GREY, "Right")]),
            node("Count", [rect((0.5, 0), (20, 0), (-20, 0), (0, 0), (1, 1)), text("0", 50, INK, "Left")]),
        ]),
        button("ClaimButton", rect((0.5, 0.5), (0, -190), (560, 150)), ORANGE, "Claim x3",
               bind("SuccessPanelAdButtonTapped"), 66),
        button("ContinueButton", rect((0.5, 0.5), (0, -370), (560, 150)), GREEN, "Continue",
               bind("SuccessPanelContinueButtonTapped"), 66),
    ]) | {"components": [fill_parent(), panel(SUCCESS_DIM, target=True),
                         {"type": "AudioSource", "clip": "builtin:CoinChime", "playOnAwake": False}]}


# The map: two pages of 25 level dots each, laid along a winding road from the bottom of the page
# to its top, five dots a row, every fifth dot large where the road turns.
MAP_PAGES = 2
MAP_PER_PAGE = 25
MAP_COLUMNS = 5
MAP_DOT, MAP_LARGE_DOT = 132, 176
MAP_PAGE_SIZE = (1000, 1380)
MAP_PAGE_COLOURS = ["#9be07a", "#ffd98a"]


def map_dot_position(i):
    """Where the i-th dot of a page sits (from the page's centre): rows from the bottom, each row
    running the other way than the one below it, bowed a little so the road sways."""
    row, col = divmod(i, MAP_COLUMNS)
    if row % 2:
        col = MAP_COLUMNS - 1 - col
    x = (col - (MAP_COLUMNS - 1) / 2) * 190
    bow = (1 - abs(col - 2) / 2) * 40
    y = -540 + row * 270 + (bow if row % 2 else -bow)
    return x, y


def map_road(page_positions):
    """Stepping stones between consecutive dots."""
    stones = []
    for n, ((x0, y0), (x1, y1)) in enumerate(zip(page_positions, page_positions[1:])):
        for k, t in enumerate((0.3, 0.5, 0.7)):
            pos = (round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t))
            stones.append(icon("Stone%d_%d" % (n + 1, k + 1), "Circle", rect((0.5, 0.5), pos, (26, 26)), "#ffffffc0"))
    return node("Road", [rect((0.5, 0.5), (0, 0), MAP_PAGE_SIZE)], stones)


def map_level_item(level, environment, pos):
    large = level % 5 == 0
    size = MAP_LARGE_DOT if large else MAP_DOT
    number = node("Number", [rect((0.5, 0), (0, -18), (78, 48), (0.5, 0)), image(INK)], [
        node("Label", [fill_parent((0, 0), (0, 2)), text(str(level), 34)])])
    here = node("Current", [rect((0.5, 1), (0, 76), (76, 92), (0.5, 1)),
                            {"type": "Animator", "states": [{"name": "Bob", "clip": "Animations/UI/MapPinBob"}]}],
                [node("Pin", [rect((0, 0), (0, 0), (0, 0), (0.5, 0), (1, 1)), image(WHITE, "MapPin")])], active=False)
    return node("Level%d" % level, [rect((0.5, 0.5), pos, (size, size)), image(WHITE, "MapLevelItemEmpty"),
                                    {"type": "MapLevelItem", "environment": environment, "isLarge": large}],
                [number, here])


def map_page(page, environments):
    positions = [map_dot_position(i) for i in range(MAP_PER_PAGE)]
    first = page * MAP_PER_PAGE
    colour = MAP_PAGE_COLOURS[page]
    # A few soft patches of a darker shade so the land is not flat.
    patches = [icon("Patch%d" % (n + 1), "Circle", rect((0.5, 0.5), pos, size), "#00000012")
               for n, (pos, size) in enumerate([((-300, -380), (260, 180)), ((310, -110), (220, 160)),
                                                 ((-290, 170), (240, 170)), ((300, 420), (260, 190))])]
    dots = [map_level_item(first + i + 1, environments[first + i], positions[i]) for i in range(MAP_PER_PAGE)]
    return node("Page%d" % (page + 1), [rect((0.5, 0.5), (0, 0), MAP_PAGE_SIZE), image(colour)],
                [*patches, map_road(positions), *dots], active=page == 0)


def map_panel():
    import gen_map
    environments = gen_map.dot_environments(MAP_PAGES * MAP_PER_PAGE)
    badge = node("Badge", [rect((1, 1), (14, 14), (64, 64), (1, 1)), image(RED, "Circle")],
                 [node("Mark", [fill_parent(), text("!", 48)])], active=False)
    pages = node("Pages", [rect((0.5, 0.5), (0, 20), MAP_PAGE_SIZE)],
                 [map_page(p, environments) for p in range(MAP_PAGES)])
    panel_node = node("MapPanel", [fill_parent(), panel("#6cc7ff", target=True),
                                   {"type": "Map", "pages": ["MapPanel/Pages/Page%d" % (p + 1) for p in range(MAP_PAGES)]}],
                      [pages,
                       node("Title", [rect((0, 1), (30, -36), (520, 120), (0, 1)), image(TRACK), text("LEVEL 1", 72)]),
                       coin_counter("Coins", rect((1, 1), (-30, -40), (320, 110), (1, 1))),
                       button("ShopButton", rect((0, 0), (40, 70), (260, 160), (0, 0)), ORANGE, "Shop",
                              bind("MapShopButtonTapped"), 60, children=[badge]),
                       button("NextLevelButton", rect((1, 0), (-40, 70), (620, 160), (1, 0)), GREEN, "Next level",
                              bind("MapNextLevelButtonTapped"), 70)],
                      active=False)
    return panel_node


def box_bind(operation):
    # The mystery box's canvas sits in its own rig; its buttons reach the menu manager through the
    # rig's MysteryBoxPanel.
    return {"target": "", "component": "MysteryBoxPanel", "operation": operation, "args": []}


def mystery_box_panel():
    """The mystery box's panel, on a canvas of its own (scripts/content/gen_mystery_box.py) over the
    3D box: the gift's picture and caption, the tap-to-open button, the coin gift and the epic-wheel
    offer. The middle of the screen stays clear for the box."""
    coins = node("CoinPanel", [rect((0.5, 0), (0, 250), (440, 170)), image(TRACK)], [
        icon("Icon", "Coin", rect((0, 0.5), (40, 0), (130, 130), (0, 0.5))),
        node("Count", [rect((0, 0), (190, 0), (-210, 0), (0, 0), (1, 1)), text("50", 110, YELLOW, "Left")]),
    ], active=False)
    popup = modal("PopupPanel", 1180, [
        title("Epic wheel!", (0, 440), 100, PURPLE),
        node("Glow", [rect((0.5, 0.5), (0, 140), (460, 460)), image("#ffd23f55", "Circle")]),
        node("WheelImage", [rect((0.5, 0.5), (0, 140), (400, 400)), image(WHITE, "")]),
        node("Caption", [rect((0.5, 0.5), (0, -150), (780, 120)), text("Watch a video to unlock it", 54, INK)]),
        button("RewardButton", rect((0.5, 0.5), (0, -310), (600, 170)), ORANGE, "Unlock",
               box_bind("PopupRewardButtonTapped"), 72),
        button("LoseButton", rect((0.5, 0.5), (0, -490), (420, 110)), GREY, "No thanks",
               box_bind("PopupLoseButtonTapped"), 50),
    ])
    return node("MysteryBoxPanel", [fill_parent(), panel()], [
        node("TitleShadow", [rect((0.5, 1), (0, -142), (1000, 200)), text("Mystery box", 120, "#3d2c9e")]),
        node("Title", [rect((0.5, 1), (0, -130), (1000, 200)), text("Mystery box", 120, YELLOW)]),
        node("GiftImage", [rect((0.5, 1), (0, -330), (210, 210), (0.5, 1)), image(WHITE, "")]),
        node("GiftText", [rect((0.5, 1), (0, -570), (900, 110), (0.5, 1)), image(TRACK), text("", 62)]),
        button("TapToOpenButton", rect((0.5, 0), (0, 240), (640, 180)), GREEN, "Tap to open",
               box_bind("TapToOpenButtonTapped"), 74),
        coins,
        popup,
    ])


CHEST_COUNT = 9


def chest_item(i):
    """One chest of the grid: its background and button on the chest's object, the closed chest, the
    wheel of an opened best chest and the coins of an opened coin chest below it."""
    name = "Chest%d" % (i + 1)
    tap = {"target": "ChestPanel/Grid/" + name, "component": "ChestItem", "operation": "OnButtonTapped",
           "args": []}
    amount = node("Amount", [fill_parent()], [
        icon("Icon", "Coin", rect((0.5, 0.5), (-62, 52), (68, 68))),
        node("Count", [rect((0.5, 0.5), (30, 52), (130, 76)), text("+100", 52, INK)]),
    ], active=False)
    return node(name, [
        rect(), image(WHITE, "ChestTile", target=True),
        # An opened chest stays bright: it is no longer a button but shows what it held.
        {"type": "Button", "onClick": [tap], "disabledTint": [1, 1, 1, 1]},
        {"type": "ChestItem", "openedSprite": "ChestOpen", "closedSprite": "ChestTile"},
    ], [
        icon("Chest", "Chest", fill_parent((56, 56), (0, -6))),
        node("Wheel", [rect((0.5, 0.5), (0, 48), (116, 116)), image(WHITE, "", preserveAspect=True)], active=False),
        amount,
    ])


def chest_keys():
    slots = [node("Slot%d" % (i + 1), [rect((0.5, 0.5), ((i - 1) * 128, 0), (108, 108)), image(TRACK, "Circle")],
                  [icon("Key", "Key", fill_parent((14, 14)))]) for i in range(3)]
    return node("Keys", [rect((0.5, 0.5), (0, 530), (400, 108))], slots)


def chest_panel():
    grid = node("Grid", [rect((0.5, 0.5), (0, -40), (750, 750)),
                         {"type": "GridLayoutGroup", "cellSize": [230, 230], "spacing": [30, 30],
                          "padding": [0, 0, 0, 0], "constraintCount": 3}],
                [chest_item(i) for i in range(CHEST_COUNT)])
    best = node("BestReward", [rect((0.5, 0.5), (0, 408), (560, 116)), image("#ffe9a8")], [
        node("Label", [rect((0, 0), (24, 0), (-170, 0), (0, 0.5), (1, 1)), text("Best prize", 50, "#b5520b", "Left")]),
        node("Wheel", [rect((1, 0.5), (-22, 0), (100, 100), (1, 0.5)), image(WHITE, "", preserveAspect=True)]),
    ])
    reward = video_button("RewardButton", rect((0.5, 0.5), (0, -525), (620, 140)), ORANGE, "6 more keys",
                          bind("ChestRewardButtonTapped"))
    return modal("ChestPanel", 1500, [
        title("Treasure chest", (0, 652), 84),
        chest_keys(),
        best,
        grid,
        reward,
        # The prominent continue takes the offer's place once the video has paid.
        button("ContinueImageButton", rect((0.5, 0.5), (0, -525), (560, 140)), GREEN, "Continue",
               bind("ChestContinueButtonTapped"), 66, active=False),
        button("ContinueButton", rect((0.5, 0.5), (0, -680), (380, 96)), GREY, "Continue",
               bind("ChestContinueButtonTapped"), 48),
    ])


SHOP_TABS = [("Rare", 9, BLUE), ("Epic", 6, PURPLE), ("Legend", 9, ORANGE)]
SHOP_CELL, SHOP_GAP = 270, 28


def shop_cell(wheel, column, row, tab_path):
    """A wheel's cell: its button (the background), the wheel's picture and the locked mark."""
    x = (column - 1) * (SHOP_CELL + SHOP_GAP)
    y = -row * (SHOP_CELL + SHOP_GAP)
    path = tab_path + "/" + wheel
    cell = button(wheel, rect((0.5, 1), (x, y), (SHOP_CELL, SHOP_CELL), (0.5, 1)), WHITE, None,
                  {"target": path, "component": "ShopWheelItem", "operation": "OnButtonTapped", "args": []},
                  children=[icon("Wheel", "", fill_parent((40, 40))),
                            node("QuestionMark", [fill_parent((70, 70)), image(GREY, "Circle")],
                                 [node("Mark", [fill_parent(), text("?", 110)])])])
    cell["components"].append({
        "type": "ShopWheelItem", "wheel": wheel, "deselectedSprite": "RoundedRect", "selectedSprite": "RoundedRect",
        "deselectedColor": "#e9ecf7", "selectedColor": YELLOW, "button": path,
        "wheelImage": path + "/Wheel", "questionMarkImage": path + "/QuestionMark"})
    return cell


def shop_tab(index, name, colour):
    x = (index - 1) * 330
    highlight = node("Highlight", [rect((0, 0), (0, -30), (-60, 16), (0.5, 0), (1, 0)), image(YELLOW)],
                     active=index == 0)
    tab = button(name + "Tab", rect((0.5, 1), (x, -520), (300, 120), (0.5, 1)), colour, name,
                 bind("ShopWheelTabDidTap", index), 56)
    tab["children"].append(highlight)
    return tab


def shop_page(index, name, count):
    path = "ShopPanel/Pages/" + name
    first = sum(c for _, c, _ in SHOP_TABS[:index])
    wheels = ["%s%s" % (name, chr(ord("A") + i)) for i in range(count)]
    assert first + count <= 24
    cells = [shop_cell(w, i % 3, i // 3, path) for i, w in enumerate(wheels)]
    return node(name, [rect((0.5, 1), (0, -680), (3 * SHOP_CELL + 2 * SHOP_GAP, 3 * SHOP_CELL + 2 * SHOP_GAP),
                            (0.5, 1))], cells, active=index == 0)


def shop_offer(name, x, colour, caption, operation, children=()):
    return button(name, rect((0.5, 0), (x, 120), (320, 190), (0.5, 0)), colour, None, bind(operation),
                  children=[node("Label", [rect((0.5, 0), (0, 18), (300, 70), (0.5, 0)), text(caption, 44)]),
                            *children])


def shop_panel():
    """The shop fills the screen: the back button, title and balance on top, the selected wheel,
    the tabs and their pages of cells, and the three offers along the bottom."""
    video = icon("Video", "Star", rect((0.5, 1), (0, -18), (90, 90), (0.5, 1)))
    offers = [
        shop_offer("RareUnlockButton", -340, GREEN, "1000", "ShopRareUnlockRandomButtonTapped",
                   [icon("Coin", "Coin", rect((0.5, 1), (0, -18), (90, 90), (0.5, 1)))]),
        shop_offer("CoinsVideoButton", 0, ORANGE, "+500", "ShopRareRewardButtonTapped", [video]),
        shop_offer("EpicVideoButton", 340, PURPLE, "Epic", "ShopEpicUnlockRandomButtonTapped", [dict(video)]),
    ]
    return node("ShopPanel", [fill_parent(), panel("#7fd3f7", target=True)], [
        node("Top", [rect((0, 1), (0, 0), (0, 200), (0.5, 1), (1, 1)), image("#2d9cdbd0", "")]),
        button("BackButton", rect((0, 1), (40, -40), (220, 120), (0, 1)), GREY, "Back",
               bind("ShopBackButtonTapped"), 54),
        node("Title", [rect((0.5, 1), (0, -40), (420, 120), (0.5, 1)), text("Shop", 90)]),
        coin_counter("Coins", rect((1, 1), (-40, -45), (300, 110), (1, 1)), "0", 60),
        node("Selected", [rect((0.5, 1), (0, -230), (280, 280), (0.5, 1)), image("#ffffff90", "Circle")],
             [icon("Wheel", "", fill_parent((20, 20)))]),
        node("Tabs", [rect((0.5, 1), (0, 0), (1000, 0), (0.5, 1))], [
            shop_tab(i, name, colour) for i, (name, _, colour) in enumerate(SHOP_TABS)]),
        node("Pages", [fill_parent()], [shop_page(i, name, count) for i, (name, count, _) in enumerate(SHOP_TABS)]),
        *offers,
    ], active=False)


def fail_panel():
    return modal("FailPanel", 620, [
        title("Level failed", (0, 160), 100),
        button("RestartButton", rect((0.5, 0.5), (0, -110), (560, 160)), ORANGE, "Restart",
               bind("RestartLevelButtonTapped"), 70),
    ])


def second_chance_panel():
    return modal("SecondChancePanel", 820, [
        title("Second chance?", (0, 270)),
        node("Caption", [rect((0.5, 0.5), (0, 110), (760, 150)), text("Watch a video and keep rolling", 54, INK)]),
        button("VideoButton", rect((0.5, 0.5), (0, -90), (560, 160)), GREEN, "Keep rolling",
               bind("SecondChanceAdButtonTapped"), 66),
        button("NoThanksButton", rect((0.5, 0.5), (0, -270), (420, 110)), GREY, "No thanks",
               bind("SecondChanceNoButtonTapped"), 50),
    ])


def confetti():
    # Played when the success panel opens: it bursts in the world, where the menu manager moves it in
    # front of the camera, fast enough to rise past the panel's card.
    return node("SuccessConfetti", [{
        "type": "ParticleSystem", "loop": False, "duration": 2, "playOnAwake": True, "emissionRate": 0,
        "bursts": [{"time": 0, "count": 140}], "shapeAngle": 50, "startSpeed": 8, "startLifetime": 2.4,
        "startSize": 0.14, "variation": 0.4, "gravityModifier": 0.6, "startColor": [1, 0.82, 0.25],
        "randomColor": True, "startColor2": [0.3, 0.75, 1], "colorOverLifetime": True}], active=False) | {
        "position": [0, 1, 0], "rotation": [-90, 0, 0]}


def banner():
    return node("BannerAdPanel", [rect((0.5, 0), (0, 0), (0, 150), (0.5, 0), (1, 0)), panel("#20243f")], active=False)


# --- the chill run's pit stops: the wheel store and wheel wash offers, the smash store and its cell ---

SMASH_CELL, SMASH_GAP, SMASH_PAD = 250, 30, 120


def pit_stop_offer(name, heading, caption, accept, prefix, color):
    """A low card along the bottom, so the pit stop and the wheel stay in view above it. The panel
    takes every press (without dimming), so the HUD's back button waits for the offer's answer."""
    card = node("Card", [rect((0.5, 0), (0, 40), (960, 470), (0.5, 0)), image(CARD)])
    return node(name, [fill_parent(), panel(target=True)], [
        card,
        node("Title", [rect((0.5, 0), (0, 380), (820, 110), (0.5, 0)), text(heading, 80, INK)]),
        node("Caption", [rect((0.5, 0), (0, 280), (860, 90), (0.5, 0)), text(caption, 48, INK)]),
        video_button("RewardButton", rect((0.5, 0), (-165, 90), (520, 150), (0.5, 0)), color, accept,
                     bind(prefix + "RewardButtonTapped"), 62),
        button("NoThanksButton", rect((0.5, 0), (280, 100), (330, 130), (0.5, 0)), GREY, "No thanks",
               bind(prefix + "NoThanksButtonTapped"), 48),
    ], active=False)


def pit_stop_ss_panel():
    grid = {"type": "GridLayoutGroup", "padding": [SMASH_PAD, SMASH_PAD, 0, 0], "cellSize": [SMASH_CELL, SMASH_CELL],
            "spacing": [SMASH_GAP, SMASH_GAP], "centerCells": True}
    return modal("PitStopSSPanel", 1560, [
        title("Smash store", (0, 640), 96),
        node("Caption", [rect((0.5, 0.5), (0, 520), (800, 100)), text("Pick what to smash next", 52, INK)]),
        node("Grid", [rect((0.5, 0.5), (0, 40), (1080, 3 * SMASH_CELL + 2 * SMASH_GAP)), grid]),
        video_button("RewardButton", rect((0.5, 0.5), (0, -520), (620, 160)), PINK, "Smash these",
                     bind("PitStopSSRewardButtonTapped"), 62),
        button("NoThanksButton", rect((0.5, 0.5), (0, -680), (420, 110)), GREY, "No thanks",
               bind("PitStopSSNoThanksButtonTapped"), 50),
    ])


def smash_store_cell():
    """One cell of the smash store's grid (Prefabs/UI/SmashStoreCell); the grid sizes and places it."""
    # The picture stays visible under the lock, with the level that unlocks it in a corner badge.
    lock = node("Locked", [fill_parent(), image("#2b2d4270")], [
        node("Badge", [rect((1, 0), (-8, 8), (130, 130), (1, 0)), image("#2b2d42e0", "Circle")], [
            icon("Lock", "Lock", rect((0.5, 1), (0, -8), (70, 70), (0.5, 1)))]),
        node("Level", [rect((1, 0), (-8, 8), (130, 60), (1, 0)), text("1", 44)]),
    ], active=False)
    return node("SmashStoreCell", [
        rect((0, 1), (0, 0), (SMASH_CELL, SMASH_CELL), (0, 1)), image("#e9ecf7", target=True),
        {"type": "Button", "onClick": [{"target": "", "component": "SmashStoreCell", "operation": "OnButtonTapped",
                                        "args": []}]},
        {"type": "SmashStoreCell", "thumbnailImage": "Thumbnail", "selectedImage": "Selected", "locked": "Locked",
         "unlockLevelText": "Locked/Level"}], [
        node("Selected", [fill_parent(), image(YELLOW)], active=False),
        node("Thumbnail", [fill_parent((36, 36)), image(WHITE, "", preserveAspect=True)]),
        lock,
    ])


def pit_stop_panels():
    return [
        pit_stop_offer("PitStopWSPanel", "Wheel store", "Watch a video to drive this wheel", "Get it",
                       "PitStopWS", GREEN),
        pit_stop_offer("PitStopWWPanel", "Wheel wash", "Watch a video to wash your wheel", "Wash it",
                       "PitStopWW", TEAL),
        pit_stop_ss_panel(),
    ]


# Texts that stay as they are in every language: the game's name, and what code writes (level
# numbers, counters, countdowns) or is not a word.
UNLOCALIZED = {"Rollover", "!"}
# Texts localized under another key, with the rest of the text as the format ("{0}" is the key's
# text); code rewrites the format when the number changes.
LOCALIZED_AS = {"LEVEL 1": ("ID_LEVEL", "{0} 1")}
# Labels whose text code writes in full, localizing it itself.
CODE_WRITTEN = {"MysteryBoxPanel/GiftText"}


# Panels for developers only, left in English.
ENGLISH_ONLY = {"EditorBuildPanel"}


def localize(tree, path=""):
    """Puts a localized label, keyed by its English text, next to every text that is words."""
    if path in ENGLISH_ONLY:
        return tree
    for c in list(tree.get("components", [])):
        value = c.get("text") if c.get("type") == "Text" else None
        if value in LOCALIZED_AS:
            key, fmt = LOCALIZED_AS[value]
            tree["components"].append({"type": "UILocalize", "key": key, "format": fmt})
        elif value and value not in UNLOCALIZED and path not in CODE_WRITTEN and any(ch.isalpha() for ch in value):
            tree["components"].append({"type": "UILocalize", "key": value})
    for child in tree.get("children", []):
        localize(child, (path + "/" if path else "") + child["name"])
    return tree


def localized_keys(tree=None):
    """Every key of the canvas's localized labels, in canvas order, once each."""
    keys = []
    for c in (tree or canvas())["components"]:
        if c.get("type") == "UILocalize" and c["key"] not in keys:
            keys.append(c["key"])
    for child in (tree or canvas()).get("children", []):
        keys.extend(k for k in localized_keys(child) if k not in keys)
    return keys


def canvas():
    # Later children draw on top: the HUDs first, then the main menu, then the modal panels.
    children = [
        game_panel(), race_panel(), arena_panel(), chill_panel(), tutorial_panel(), swipe_to_finish_panel(),
        main_menu(),
        offer("WannaRacePanel", "Race time!", "Race a rival wheel to the finish", "Race!",
              "WannaRaceAcceptedButtonTapped", "WannaRaceNoThanksButtonTapped", BLUE),
        offer("WannaSmashPanel", "Smash arena!", "Smash all you can before the clock runs out", "Smash!",
              "WannaSmashAcceptedButtonTapped", "WannaSmashNoThanksButtonTapped", PURPLE),
        offer("WannaChillPanel", "Chill ride", "An endless easy ride with pit stops", "Let's roll",
              "WannaChillAcceptedButtonTapped", "WannaChillNoThanksButtonTapped", TEAL),
        *pit_stop_panels(),
        second_chance_panel(), fail_panel(), success_panel(), map_panel(), chest_panel(),
        shop_panel(), level_select(), language_panel(), editor_build_panel(), banner(), confetti(),
    ]
    # Each panel is run by the component named after it, which finds its own parts below it; the menu
    # manager finds the panels by their components.
    for panel in children:
        panel["components"].append({"type": panel["name"]})
    # The localization table wakes with the canvas, before any label starts.
    return localize({"name": "GameCanvas",
                     "components": [{"type": "Canvas", "sortOrder": 0}, {"type": "Localization"}, {"type": "MenuManager"}],
                     "children": children})


def generate(out, shared):
    out.content("Prefabs/UI/GameCanvas", canvas(), kit.dump_fitted)
    out.content("Prefabs/UI/SmashStoreCell", smash_store_cell(), kit.dump_fitted)
