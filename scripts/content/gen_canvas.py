"""The game's UI canvas, content/Prefabs/UI/GameCanvas.json: the menu manager on its root and each
panel's component on its panel.

The canvas has many similar buttons and cards, so it is generated from the small helpers below
rather than written by hand; `python3 scripts/content/build.py` writes it.

Sizes are pixels of the 1080 x 1920 reference canvas. Panel backgrounds that should let a drag reach
the wheel are not hit-test targets; modal panels dim the screen and take every press.
"""

import kit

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
    language = button("LanguageButton", rect((0.5, 1), (0, -170), (130, 130), (0.5, 1)), BLUE, None,
                      bind("DisplayLanguagePanel", True),
                      children=[icon("Icon", "Globe", fill_parent((30, 30)))])
    drawer = node("SettingsPanel", [rect((0, 1), (30, -190), (170, 320), (0, 1)), panel(TRACK, sprite="RoundedRect"),
                                    ], [sound_on, sound_off, language], active=False)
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
    levels = [button("Level%d" % (i + 1), rect(), BLUE if i % 5 else PURPLE, str(i + 1),
                     bind("LoadLevelButtonTapped", i), 56) for i in range(30)]
    grid = node("Grid", [rect((0.5, 0.5), (0, -20), (830, 1000)),
                         {"type": "GridLayoutGroup", "cellSize": [150, 150], "spacing": [20, 20],
                          "padding": [0, 0, 0, 0], "constraintCount": 5}], levels)
    return modal("LevelSelectPanel", 1380, [
        title("Levels", (0, 570)),
        grid,
        button("CloseButton", rect((0.5, 0.5), (0, -600), (420, 130)), GREY, "Close",
               bind("DisplayLevelSelectionPanel", False)),
    ])


# One button for each language the game ships (the localization table's list); code captions them
# with each language's own name, in the table's order.
LANGUAGE_COUNT = 29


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
        button("EditorBuildButton", rect((0, 0), (30, 30), (200, 110), (0, 0)), GREY, "Editor", None, 44),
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
    ]) | {"components": [fill_parent(), panel(DIM, target=True),
                         {"type": "AudioSource", "clip": "builtin:CoinChime", "playOnAwake": False}]}


def map_panel():
    badge = node("Badge", [rect((1, 1), (14, 14), (64, 64), (1, 1)), image(RED, "Circle")],
                 [node("Mark", [fill_parent(), text("!", 48)])], active=False)
    return modal("MapPanel", 900, [
        node("Heading", [rect((0.5, 0.5), (0, 350), (760, 80)), text("Up next", 56, GREY)]),
        title("LEVEL 1", (0, 260), 110),
        coin_counter("Coins", rect((0.5, 0.5), (0, 90), (340, 110))),
        button("ShopButton", rect((0.5, 0.5), (0, -80), (420, 130)), ORANGE, "Shop", bind("MapShopButtonTapped"),
               60, children=[badge]),
        button("NextLevelButton", rect((0.5, 0.5), (0, -270), (560, 160)), GREEN, "Next level",
               bind("MapNextLevelButtonTapped"), 70),
    ])


def mystery_box_panel():
    return modal("MysteryBoxPanel", 860, [
        title("Mystery box", (0, 300)),
        icon("Gift", "Star", rect((0.5, 0.5), (0, 110), (240, 240))),
        node("Caption", [rect((0.5, 0.5), (0, -70), (760, 100)), text("New item!", 60, INK)]),
        button("ContinueButton", rect((0.5, 0.5), (0, -260), (560, 150)), GREEN, "Continue",
               bind("MysteryBoxPopupLoseButtonTapped"), 66),
    ])


def chest_panel():
    return modal("ChestPanel", 860, [
        title("Treasure chest", (0, 300)),
        icon("Chest", "Chest", rect((0.5, 0.5), (0, 110), (260, 260))),
        node("Caption", [rect((0.5, 0.5), (0, -70), (760, 100)), text("Three keys collected!", 56, INK)]),
        button("ContinueButton", rect((0.5, 0.5), (0, -260), (560, 150)), GREEN, "Continue",
               bind("ChestContinueButtonTapped"), 66),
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
    # Played when the success panel opens (it bursts in the world at the canvas's position).
    return node("SuccessConfetti", [{
        "type": "ParticleSystem", "loop": False, "duration": 2, "playOnAwake": True, "emissionRate": 0,
        "bursts": [{"time": 0, "count": 80}], "shapeAngle": 40, "startSpeed": 6, "startLifetime": 1.8,
        "startSize": 0.18, "variation": 0.4, "gravityModifier": 0.6, "startColor": [1, 0.82, 0.25],
        "randomColor": True, "startColor2": [0.3, 0.75, 1], "colorOverLifetime": True}], active=False) | {
        "position": [0, 1, 0], "rotation": [-90, 0, 0]}


def banner():
    return node("BannerAdPanel", [rect((0.5, 0), (0, 0), (0, 150), (0.5, 0), (1, 0)), panel("#20243f")], active=False)


# Texts that stay as they are in every language: the game's name, and what code writes (level
# numbers, counters, countdowns) or is not a word.
UNLOCALIZED = {"Rollover", "!"}
# Texts localized under another key, with the rest of the text as the format ("{0}" is the key's
# text); code rewrites the format when the number changes.
LOCALIZED_AS = {"LEVEL 1": ("ID_LEVEL", "{0} 1")}
# Labels whose text code writes in full, localizing it itself.
CODE_WRITTEN = {"MysteryBoxPanel/Caption"}


def localize(tree, path=""):
    """Puts a localized label, keyed by its English text, next to every text that is words."""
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
        second_chance_panel(), fail_panel(), success_panel(), map_panel(), mystery_box_panel(), chest_panel(),
        shop_panel(), level_select(), language_panel(), banner(), confetti(),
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
