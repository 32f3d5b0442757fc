#!/usr/bin/env python3
"""Writes the match screen's own templates and SVG art: the match root with the HUD (top bar,
castle card panel, draw mini-game, hand deck), the card-use view and their pictures.

Run from the repository root: python3 scripts/content/match_art.py
The output is committed; rerun after changing the layout or colours here.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from board_art import ELEMENTS, HOME, AWAY, NAVY0, NAVY1, RIM, node, stretch, image, text, svg, write  # noqa: E402

RES = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources")
ART = "UI/Ingame/MatchFlow/"
GOLD = "#f2d45c"


def write_resource(rel, obj):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(obj, indent=1, ensure_ascii=False) + "\n")


def panel(w, h, fill, rim=RIM, r=24, opacity=0.94):
    return svg(w, h, f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{r}" fill="{fill}" fill-opacity="{opacity}" '
                     f'stroke="{rim}" stroke-opacity="0.85" stroke-width="2"/>')


def bold(t, size=40, color="#ffffff", align="MiddleCenter"):
    c = text(t, size, color, align)
    c["properties"]["bold"] = True
    return c


def string_text(sid, size=36, color="#ffffff", align="MiddleCenter", is_bold=False):
    """A text whose content is a string-table id; the HUD fills it (see InGameUIPresenter::Awake)."""
    del sid
    return [bold("", size, color, align) if is_bold else text("", size, color, align)]


def button():
    return {"type": "Button", "properties": {"pressedColor": "#b8c4dcff", "disabledColor": "#6b7088ff"}}


# ---- art -------------------------------------------------------------------------------
def art():
    # The hand cards' tooltip: a box with a gold rim and an arrow that points at the card.
    write(ART + "help_box.svg", svg(560, 220,
          f'<rect x="3" y="3" width="554" height="214" rx="24" fill="{NAVY0}" fill-opacity="0.96" stroke="{GOLD}" '
          f'stroke-width="3"/><rect x="14" y="14" width="532" height="62" rx="14" fill="{NAVY1}"/>'))
    write(ART + "help_arrow.svg", svg(60, 40, f'<path d="M2 2 L58 2 L30 38 Z" fill="{NAVY0}" stroke="{GOLD}" '
          f'stroke-width="3" stroke-linejoin="round"/><path d="M4 1 L56 1" stroke="{NAVY0}" stroke-width="4"/>'))
    write(ART + "top_bar.svg", svg(1080, 170,
          f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NAVY0}"/>'
          f'<stop offset="1" stop-color="{NAVY1}"/></linearGradient></defs>'
          f'<rect x="0" y="0" width="1080" height="168" fill="url(#g)" fill-opacity="0.96"/>'
          f'<line x1="0" y1="167" x2="1080" y2="167" stroke="{RIM}" stroke-opacity="0.8" stroke-width="2"/>'
          f'<line x1="0" y1="162" x2="1080" y2="162" stroke="{HOME}" stroke-opacity="0.6" stroke-width="3"/>'))
    write(ART + "portrait_frame.svg", svg(128, 128,
          f'<rect x="3" y="3" width="122" height="122" rx="26" fill="{NAVY1}" stroke="{AWAY}" stroke-width="4"/>'))
    write(ART + "clock_badge.svg", svg(260, 110,
          f'<rect x="3" y="3" width="254" height="104" rx="52" fill="#0b1228" stroke="{RIM}" stroke-opacity="0.85" '
          f'stroke-width="2"/><circle cx="42" cy="55" r="20" fill="none" stroke="{GOLD}" stroke-width="4"/>'
          f'<path d="M42 42 L42 56 L52 62" stroke="{GOLD}" stroke-width="4" fill="none" stroke-linecap="round"/>'))
    # One neutral box for both scores: the digits take the side's colour (home blue, away red).
    write(ART + "score_box.svg", svg(120, 110,
          f'<rect x="3" y="3" width="114" height="104" rx="22" fill="#0b1228" stroke="{RIM}" stroke-opacity="0.85" '
          f'stroke-width="2"/><polygon points="60,12 72,26 60,40 48,26" fill="{GOLD}"/>'))
    write(ART + "exit_button.svg", svg(110, 110,
          f'<rect x="3" y="3" width="104" height="104" rx="26" fill="#2a1f4f" stroke="{AWAY}" stroke-width="4"/>'
          f'<path d="M36 36 L74 74 M74 36 L36 74" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'))
    write(ART + "mini_bar.svg", panel(360, 56, "#16224a", HOME, 28))
    write(ART + "castle_panel.svg", panel(1000, 760, "#111a3a", RIM, 34))
    write(ART + "castle_title.svg", svg(620, 90,
          f'<rect x="3" y="3" width="614" height="84" rx="42" fill="{HOME}" fill-opacity="0.3" stroke="{HOME}" '
          f'stroke-width="3"/>'))
    write(ART + "castle_back.svg", svg(260, 340,
          f'<rect x="4" y="4" width="252" height="332" rx="26" fill="#3a2466" stroke="{RIM}" stroke-width="3"/>'
          f'<rect x="26" y="26" width="208" height="288" rx="18" fill="none" stroke="{AWAY}" stroke-width="4" '
          f'stroke-dasharray="14 10"/><path d="M130 110 L175 170 L130 230 L85 170 Z" fill="{AWAY}" fill-opacity="0.8"/>'))
    write(ART + "castle_face.svg", svg(260, 340,
          f'<rect x="4" y="4" width="252" height="332" rx="26" fill="#f4f1e6" stroke="{GOLD}" stroke-width="5"/>'))
    write(ART + "castle_pick.svg", svg(280, 360,
          f'<rect x="5" y="5" width="270" height="350" rx="30" fill="none" stroke="{GOLD}" stroke-width="9"/>'))
    write(ART + "dim.svg", svg(16, 16, '<rect width="16" height="16" fill="#05081a"/>'))
    write(ART + "draw_panel.svg", panel(960, 300, "#111a3a", RIM, 30))
    write(ART + "draw_card_back.svg", svg(300, 420,
          f'<rect x="5" y="5" width="290" height="410" rx="30" fill="#25356b" stroke="{RIM}" stroke-width="3"/>'
          f'<circle cx="150" cy="210" r="70" fill="none" stroke="{HOME}" stroke-width="8"/>'))
    write(ART + "draw_mark.svg", svg(320, 440,
          f'<rect x="5" y="5" width="310" height="430" rx="34" fill="none" stroke="#ffffff" stroke-width="10"/>'))
    write(ART + "draw_line.svg", svg(600, 600, f'<line x1="40" y1="560" x2="560" y2="40" stroke="{GOLD}" stroke-width="10"/>'))
    write(ART + "timer_ring.svg", svg(200, 200,
          f'<circle cx="100" cy="100" r="86" fill="none" stroke="{GOLD}" stroke-width="16"/>'))
    write(ART + "timer_back.svg", svg(200, 200,
          f'<circle cx="100" cy="100" r="92" fill="#0b1228" stroke="{RIM}" stroke-opacity="0.6" stroke-width="3"/>'))
    write("Cards/draw_sun.svg", svg(280, 400,
          f'<rect width="280" height="400" rx="26" fill="#3a1d12"/><circle cx="140" cy="200" r="70" fill="{ELEMENTS["fire"]}"/>'
          + "".join(f'<rect x="134" y="60" width="12" height="40" rx="6" fill="{GOLD}" transform="rotate({a} 140 200)"/>'
                    for a in range(0, 360, 45))))
    write("Cards/draw_moon.svg", svg(280, 400,
          f'<rect width="280" height="400" rx="26" fill="#101a3e"/><circle cx="140" cy="200" r="80" fill="{GOLD}"/>'
          f'<circle cx="172" cy="178" r="70" fill="#101a3e"/>'
          + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#ffffff"/>' for x, y in [(60, 90), (220, 300), (90, 320), (210, 80)])))
    # The card-use view: the card frame, the description box and one effect and burst per element.
    write(ART + "use_card_frame.svg", svg(420, 560,
          f'<rect x="5" y="5" width="410" height="550" rx="34" fill="#16224a" stroke="{GOLD}" stroke-width="6"/>'))
    write(ART + "use_card_desc.svg", panel(600, 220, "#0b1228", RIM, 26, 0.92))
    for i, (name, col) in enumerate([("none", "#cfe6ff")] + list(ELEMENTS.items())):
        write(ART + f"effect_{name}.svg", svg(160, 160,
              f'<defs><radialGradient id="r"><stop offset="0" stop-color="#ffffff"/><stop offset="0.45" stop-color="{col}"/>'
              f'<stop offset="1" stop-color="{col}" stop-opacity="0"/></radialGradient></defs>'
              f'<circle cx="80" cy="80" r="78" fill="url(#r)"/>'))
        write(ART + f"burst_{name}.svg", svg(240, 240,
              "".join(f'<polygon points="120,120 {120+110*c:.0f},{120+110*s:.0f} {120+60*c2:.0f},{120+60*s2:.0f}" '
                      f'fill="{col}" fill-opacity="0.85"/>'
                      for c, s, c2, s2 in [(__import__("math").cos(a), __import__("math").sin(a),
                                            __import__("math").cos(a + 0.3), __import__("math").sin(a + 0.3))
                                           for a in [k * 0.785 for k in range(8)]])))


# ---- templates -------------------------------------------------------------------------
def top_bar():
    return node("TopBar", 0, 875, 1080, 170, [image(ART + "top_bar.png"), {"type": "InGameUITopView", "properties": {
        "MirrorTargets": ["HUD/TopBar/" + n for n in ("Opponent", "MenuExit", "Clock", "RunnerScoreBox", "DemonScoreBox", "FocusScore")]}}], [
        node("Opponent", -310, 0, 440, 150, [], [
            node("Portrait", -130, 0, 120, 120, [image(ART + "portrait_frame.png")], [
                node("CharacterImage", 0, 0, 104, 104, [image("Characters/character_rian.png")])]),
            node("NameText", 80, 20, 260, 56, [bold("", 40, "#ffffff", "MiddleLeft")]),
            node("GuildText", 80, -30, 260, 44, [text("", 32, "#9fb4dc", "MiddleLeft")]),
        ]),
        node("Clock", 40, 0, 260, 110, [image(ART + "clock_badge.png")], [
            node("TimerText", 22, 0, 200, 90, [bold("0:00", 52, "#ffffff")])]),
        node("RunnerScoreBox", 230, 0, 120, 110, [image(ART + "score_box.png")], [
            node("RunnerScore", 0, -14, 110, 70, [bold("00", 48)])]),
        node("DemonScoreBox", 350, 0, 120, 110, [image(ART + "score_box.png")], [
            node("DemonScore", 0, -14, 110, 70, [bold("00", 48)])]),
        node("FocusScore", 290, 0, 60, 60),
        node("MenuExit", 475, 0, 96, 96, [image(ART + "exit_button.png", True), button()]),
        node("EmoticonHandler", -330, -190, 150, 150, [], [node("Emoticon", 0, 0, 140, 140, [image(ART + "dim.png")])],
             active=False),
        node("MatchingMiniBar", 300, -120, 360, 56, [image(ART + "mini_bar.png")],
             [node("Text", 0, 0, 340, 50, string_text("MATCHING_MINI_BAR", 32))], active=False),
    ])


def castle_card(i):
    x, y = [-320, 0, 320][i % 3], [130, -250][i // 3]
    return node(f"Card{i}", x, y, 260, 340, [{"type": "AccessHandCardView", "properties": {}}], [
        node("GameObjectOff", 0, 0, 260, 340, [], [
            node("OffCardImage", 0, 0, 260, 340, [{"type": "RawImage", "properties": {"texture": ART + "castle_back.png",
                                                                                       "raycastTarget": False}}])]),
        node("GameObjectOn", 0, 0, 260, 340, [], [
            node("OnCardImage", 0, 0, 260, 340, [{"type": "RawImage", "properties": {"texture": ART + "castle_face.png",
                                                                                     "raycastTarget": False}}])],
             active=False),
        node("SelectToggle", 0, 0, 280, 360, [image(ART + "castle_pick.png")], active=False),
        node("SelectButton", 0, 0, 260, 340, [image(ART + "dim.png", True, "#ffffff01"), button()]),
    ])


def castle_panel():
    return stretch("CastleCardView", [{"type": "CastleCardView", "properties": {}}], [
        stretch("Cards", [], [
            stretch("Dim", [image(ART + "dim.png", True, "#05081ab0")]),
            node("Panel", 0, -20, 1000, 900, [image(ART + "castle_panel.png")]),
            node("Title", 0, 340, 620, 90, [image(ART + "castle_title.png")], [
                node("TitleText", 0, 0, 600, 80, string_text("CASTLE_PICK_TITLE", 40, "#ffffff", "MiddleCenter", True))]),
            stretch("contents", [], [castle_card(i) for i in range(6)]),
        ]),
    ])


def draw_card(i, pick):
    return node(f"DrawCard{i}", [-200, 200][i], -40, 300, 420, [
        image(ART + "dim.png", True, "#ffffff01"), button(), {"type": "CanvasGroup", "properties": {}},
        {"type": "DrawGameCardView", "properties": {"pickName": pick}}], [
        node("go_Off", 0, 0, 300, 420, [image(ART + "draw_card_back.png")], active=False),
        node("go_On", 0, 0, 300, 420, [], [node("Img_On", 0, 0, 280, 400, [{"type": "RawImage", "properties": {
            "texture": f"Cards/{pick}.png", "raycastTarget": False}}])]),
        node("SelectMark", 0, 0, 320, 440, [image(ART + "draw_mark.png"), {"type": "EaseBlinkComponent", "properties": {
            "BoxImage": "."}}], active=False),
    ])


def draw_game():
    return stretch("DrawGame", [{"type": "DrawGamePresenter", "properties": {}},
                                {"type": "DrawGameView", "properties": {
                                    "DrawCards": ["HUD/DrawGame/go_Window/Cards/DrawCard0",
                                                  "HUD/DrawGame/go_Window/Cards/DrawCard1"],
                                    "Groups": ["HUD/DrawGame/go_Window/RuleGroup"]}}], [
        stretch("go_Window", [], [
            stretch("BG", [image(ART + "dim.png", True, "#05081a00")]),
            node("RuleGroup", 0, 560, 960, 300, [{"type": "CanvasGroup", "properties": {}}, image(ART + "draw_panel.png")], [
                node("Title", 0, 90, 900, 70, string_text("DRAW_GAME_TITLE", 48, GOLD, "MiddleCenter", True)),
                node("txt_Rule", 0, -30, 900, 140, [{"type": "Text", "properties": {
                    "text": "", "fontSize": 34, "color": "#ffffff", "alignment": "MiddleCenter", "wrap": True}}]),
            ]),
            node("Timer", 0, -420, 200, 200, [image(ART + "timer_back.png"), {"type": "CircleTimer", "properties": {}}], [
                node("Circle", 0, 0, 200, 200, [{"type": "Image", "properties": {
                    "sprite": ART + "timer_ring.png", "raycastTarget": False, "type": "Filled",
                    "fillMethod": "Radial360", "fillAmount": 0}}]),
                node("TxT_Timer", 0, 0, 160, 100, [bold("10", 64)]),
            ]),
            node("DiagonalLine", 0, -40, 600, 600, [image(ART + "draw_line.png", False, "#ffffff00")]),
            stretch("Cards", [], [draw_card(0, "draw_sun"), draw_card(1, "draw_moon")]),
            node("tf_MyDestPos", -220, -80, 10, 10),
            node("tf_OtherStartPos", 420, -80, 10, 10),
            node("tf_OtherDestPos", 220, -80, 10, 10),
        ]),
    ])


def hand_card_help():
    # The box is the tooltip's close button; 45 units on each side of it are empty, as the
    # tooltip's shift to stay on the screen counts on. The shift sets the box's whole local
    # position, so the box sits at the popup's origin and the popup carries the lift above the
    # card; the bottom arrow's tip is the point placed over the card. Arrows: top, bottom, left,
    # right.
    lift = 148
    arrows = [node("ArrowTop", 0, 268 - lift, 60, 40, [image(ART + "help_arrow.png")], active=False, ),
              node("ArrowBottom", 0, 20 - lift, 60, 40, [image(ART + "help_arrow.png")], active=False),
              node("ArrowLeft", -300, 140 - lift, 60, 40, [image(ART + "help_arrow.png")], active=False),
              node("ArrowRight", 300, 140 - lift, 60, 40, [image(ART + "help_arrow.png")], active=False)]
    arrows[0]["rotation"] = [0, 0, 180]
    arrows[2]["rotation"] = [0, 0, -90]
    arrows[3]["rotation"] = [0, 0, 90]
    box = node("Box", 0, 0, 650, 220, [image(ART + "dim.png", True, "#ffffff00"), button()], [
        node("Panel", 0, 0, 560, 220, [image(ART + "help_box.png")]),
        node("TextName", 0, 64, 520, 56, [bold("", 34, GOLD)]),
        node("TextDesc", 0, -38, 520, 130, [{"type": "Text", "properties": {
            "text": "", "fontSize": 32, "color": "#ffffff", "alignment": "MiddleCenter", "wrap": True,
            "raycastTarget": False}}])])
    return node("HandCardHelpView", 0, 0, 10, 10, [{"type": "HelpTextView", "properties": {
        "Popup": "HUD/HandCardHelpView/Popup", "CloseButton": "HUD/HandCardHelpView/Popup/Box",
        "TextName": "HUD/HandCardHelpView/Popup/Box/TextName", "TextDesc": "HUD/HandCardHelpView/Popup/Box/TextDesc",
        "Arrow": ["HUD/HandCardHelpView/Popup/" + a["name"] for a in arrows], "parent": "HUD"}}], [
        node("Popup", 0, lift, 10, 10, [], [box] + arrows, active=False)])


def debug_buttons():
    return [node(n, 0, 0, 10, 10, [image(ART + "dim.png", True), button()], active=False)
            for n in ("LogoutButton", "APButton", "CPButton", "ResultButton")]


def main_game():
    hud = stretch("HUD", [{"type": "Canvas", "properties": {"sortOrder": 20}}], [
        stretch("PlayerHandDeck"),
        # The emoticon picker's place: the right end of the hand's SP bar row, above the hand.
        node("EmoticonPlace", 465, -470, 10, 10),
        top_bar(),
        castle_panel(),
        draw_game(),
        stretch("Widgets"),
        # Over everything of the HUD but the debug controls: a held card's tooltip.
        hand_card_help(),
    ] + debug_buttons())
    return stretch("MainGame", [{"type": "Canvas", "properties": {"sortOrder": 0}}, {"type": "InGameUIPresenter", "properties": {
        "PlayerHandDeck": "HUD/PlayerHandDeck", "TopView": "HUD/TopBar", "CastleView": "HUD/CastleCardView",
        "DrawGame": "HUD/DrawGame", "LogoutButton": "HUD/LogoutButton", "APButton": "HUD/APButton",
        "CPButton": "HUD/CPButton", "ResultButton": "HUD/ResultButton", "widgetParent": "HUD/Widgets"}}], [hud])


def card_use_view():
    effects = [("none", None)] + [(k, k) for k in ELEMENTS]
    return stretch("ActionCardUseView", [{"type": "ActionUseCardPresenter", "properties": {}},
                                         {"type": "ActionCardUseView", "properties": {
                                             "ps_elements": [f"ActionCardUseView/go_Window/Effects/effect_{n}" for n, _ in effects],
                                             "ps_explosions": [f"ActionCardUseView/go_Window/Effects/burst_{n}" for n, _ in effects]}}], [
        stretch("go_Window", [], [
            node("SplashHolder", 0, 0, 200, 1000, [image(ART + "dim.png", False, "#ffffff30")], active=False),
            node("tf_OtherCardAppear", 0, 760, 10, 10),
            node("tf_OtherCardAppearDest", 0, 120, 10, 10),
            node("CardHolder", 0, 120, 420, 560, [{"type": "CanvasGroup", "properties": {}}], [
                # The frame is a raw picture, so the card's dissolve breaks it up with the art.
                stretch("Frame", [{"type": "RawImage", "properties": {"texture": ART + "use_card_frame.png",
                                                                      "raycastTarget": False}}]),
                node("Img_Card", 0, 60, 380, 300, [{"type": "RawImage", "properties": {"raycastTarget": False}},
                                                   {"type": "EffectDissolve", "properties": {
                                                       "Image": ".", "applyList": [
                                                           "ActionCardUseView/go_Window/CardHolder/Frame",
                                                           "ActionCardUseView/go_Window/CardHolder/TxT_Name"]}}]),
                node("TxT_Mana", -160, 230, 80, 80, [bold("", 44, GOLD)]),
                node("TxT_Power", 160, 230, 80, 80, [bold("", 44)]),
                node("PowerHolder", 150, -60, 90, 90, [], [node("Img_Power", 0, 0, 90, 90, [image("UI/Ingame/ingame_sheet.png#ingame_icon80_core")])]),
                node("TxT_Name", 0, -140, 400, 70, [bold("", 40)]),
            ]),
            node("Desc_Container", 0, -330, 600, 220, [image(ART + "use_card_desc.png")], [
                node("TxT_Desc", 0, 0, 560, 190, [{"type": "Text", "properties": {
                    "text": "", "fontSize": 32, "color": "#ffffff", "alignment": "MiddleCenter", "wrap": True}}])]),
            stretch("Effects", [], [node(f"effect_{n}", 0, 0, 160, 160, [image(ART + f"effect_{n}.png")], active=False)
                                    for n, _ in effects] +
                    [node(f"burst_{n}", 0, 0, 240, 240, [image(ART + f"burst_{n}.png")], active=False) for n, _ in effects]),
        ]),
    ])


def templates():
    write_resource("InGame/MainGame.json", main_game())
    write("InGame/ActionCardUseView.prefab.json", json.dumps(card_use_view(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    art()
    templates()
