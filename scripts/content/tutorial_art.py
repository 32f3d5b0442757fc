#!/usr/bin/env python3
"""Writes the tutorial's and the guidance views' templates and SVG art under content/assets.

Run from the repository root: python3 scripts/content/tutorial_art.py
The output is committed; rerun after changing the layout or colours here.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from board_art import svg, write  # noqa: E402  (one writer for every art script)
RESOURCES = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources")
NAVY0, NAVY1 = "#0e1630", "#1c2a52"
HOME, AWAY = "#31a4df", "#d43d4f"
ELEMENTS = [("fire", "#e8573a"), ("earth", "#8bbf4a"), ("water", "#3a9be8"), ("light", "#f2d45c"), ("dark", "#8a5ad6")]
RIM = "#cfe6ff"
GOLD = "#f2d45c"
ART = "UI/Tutorial/"


def grad(gid, a, b, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}"><stop offset="0" stop-color="{a}"/>'
            f'<stop offset="1" stop-color="{b}"/></linearGradient>')


def box(w, h, accent, r=28):
    """A rounded night-navy panel with a 2 px light rim and a neon band in the side's colour."""
    return svg(w, h, f'<defs>{grad("g", NAVY1, NAVY0)}</defs>'
                     f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{r}" fill="url(#g)" fill-opacity="0.96" '
                     f'stroke="{RIM}" stroke-opacity="0.9" stroke-width="2"/>'
                     f'<rect x="{r}" y="8" width="{w-2*r}" height="6" rx="3" fill="{accent}"/>'
                     f'<rect x="{r}" y="{h-14}" width="{w-2*r}" height="3" rx="1.5" fill="{accent}" fill-opacity="0.45"/>')


def portrait(c1, c2, hair, visor):
    """A flat figure: a bust with hair, a face and a visor in the character's two colours."""
    return svg(300, 340,
               f'<defs>{grad("bg", c1, NAVY0)}</defs>'
               f'<rect x="4" y="4" width="292" height="332" rx="34" fill="url(#bg)" stroke="{RIM}" stroke-width="2"/>'
               f'<path d="M40 336 C50 250 100 226 150 226 C200 226 250 250 260 336 Z" fill="{c2}"/>'
               f'<path d="M118 226 L150 262 L182 226 Z" fill="{NAVY0}"/>'
               f'<circle cx="150" cy="150" r="66" fill="#f3d9c6"/>'
               f'<path d="{hair}" fill="{c2}"/>'
               f'<rect x="98" y="136" width="104" height="30" rx="15" fill="{visor}" fill-opacity="0.9"/>'
               f'<rect x="108" y="144" width="30" height="8" rx="4" fill="#ffffff" fill-opacity="0.8"/>'
               f'<path d="M132 192 Q150 204 168 192" fill="none" stroke="#8a4a3a" stroke-width="5" stroke-linecap="round"/>')


def art():
    write("Tutorial/Images/actor_2001.svg",
          portrait(HOME, "#1d5f9a", "M80 150 C80 70 220 70 220 150 L220 120 C200 90 100 90 80 130 Z", "#7fe0ff"))
    write("Tutorial/Images/actor_2002.svg",
          portrait(AWAY, "#6a1f3a", "M78 160 C70 60 230 60 222 160 L206 110 L188 128 L170 96 L150 124 L130 96 L112 128 "
                                    "L94 110 Z", "#ffb03a"))
    write(ART + "dialog_system.svg", box(1000, 340, GOLD))
    write(ART + "dialog_runner.svg", box(1020, 380, HOME))
    write(ART + "dialog_demon.svg", box(1020, 380, AWAY))
    write(ART + "next_arrow.svg", svg(80, 80, f'<circle cx="40" cy="40" r="36" fill="{NAVY0}" stroke="{GOLD}" '
                                              f'stroke-width="4"/><path d="M30 22 L56 40 L30 58 Z" fill="{GOLD}"/>'))
    write(ART + "focus_rim.svg", svg(200, 200, f'<rect x="5" y="5" width="190" height="190" rx="24" fill="none" '
                                               f'stroke="{GOLD}" stroke-width="6"/><rect x="12" y="12" width="176" '
                                               f'height="176" rx="18" fill="none" stroke="#ffffff" stroke-opacity="0.5" '
                                               f'stroke-width="2"/>'))
    write(ART + "touch_hint.svg", svg(160, 160,
          f'<circle cx="80" cy="80" r="70" fill="{GOLD}" fill-opacity="0.22" stroke="{GOLD}" stroke-width="5"/>'
          f'<circle cx="80" cy="80" r="40" fill="{GOLD}" fill-opacity="0.35"/>'
          f'<path d="M72 40 C72 30 88 30 88 40 L88 78 L110 84 C122 88 124 98 120 110 L110 138 L68 138 L50 104 '
          f'C46 94 58 88 66 96 L72 102 Z" fill="#ffffff" stroke="{NAVY0}" stroke-width="4"/>'))
    write(ART + "btn_exit.svg", svg(170, 90, f'<rect x="2" y="2" width="166" height="86" rx="43" fill="{AWAY}" '
                                             f'stroke="{RIM}" stroke-width="2"/><rect x="14" y="10" width="142" height="20" '
                                             f'rx="10" fill="#ffffff" fill-opacity="0.18"/>'))
    write(ART + "btn_guide.svg", svg(120, 90, f'<rect x="2" y="2" width="116" height="86" rx="43" fill="{NAVY1}" '
                                              f'stroke="{GOLD}" stroke-width="3"/><circle cx="60" cy="45" r="26" '
                                              f'fill="{GOLD}"/><rect x="55" y="40" width="10" height="24" rx="5" '
                                              f'fill="{NAVY0}"/><circle cx="60" cy="30" r="6" fill="{NAVY0}"/>'))
    for name, d in [("btn_prior", "M90 20 L40 55 L90 90"), ("btn_next", "M60 20 L110 55 L60 90")]:
        write(ART + f"{name}.svg", svg(150, 110, f'<rect x="2" y="2" width="146" height="106" rx="30" fill="{NAVY1}" '
                                                 f'stroke="{RIM}" stroke-width="2"/><path d="{d}" fill="none" '
                                                 f'stroke="{GOLD}" stroke-width="14" stroke-linecap="round"/>'))
    write(ART + "btn_skip.svg", svg(170, 90, f'<rect x="2" y="2" width="166" height="86" rx="43" fill="{NAVY1}" '
                                             f'stroke="{RIM}" stroke-width="2"/>'))
    write(ART + "btn_close.svg", svg(300, 110, f'<rect x="2" y="2" width="296" height="106" rx="34" fill="{GOLD}" '
                                               f'stroke="#ffffff" stroke-width="2"/>'))
    write(ART + "bubble.svg", svg(640, 200, f'<rect x="2" y="2" width="636" height="196" rx="28" fill="{NAVY1}" '
                                            f'fill-opacity="0.97" stroke="{RIM}" stroke-width="2"/>'
                                            f'<rect x="28" y="10" width="584" height="5" rx="2.5" fill="{HOME}"/>'))
    # Sliced, so that a bubble grown to many lines keeps its corners and its band at the top.
    write(ART + "bubble_sheet.sheet.json", json.dumps({"image": "bubble.svg", "sprites": [
        {"name": "frame", "rect": [0, 0, 640, 200], "border": [40, 40, 40, 40]}]}, indent=1) + "\n")
    write(ART + "hand_lock.svg", svg(1080, 360,
          f'<rect x="0" y="0" width="1080" height="360" fill="{NAVY0}" fill-opacity="0.55"/>'
          f'<rect x="500" y="150" width="80" height="64" rx="10" fill="{RIM}" fill-opacity="0.8"/>'
          f'<path d="M512 150 v-22 a28 28 0 0 1 56 0 v22" fill="none" stroke="{RIM}" stroke-opacity="0.8" stroke-width="10"/>'))
    for side, colour in [("runner", HOME), ("demon", AWAY)]:
        corners = "".join(
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="10" stroke-linecap="round"/>'
            for d in ["M20 160 V20 H160", "M920 20 H1060 V160", "M20 1760 V1900 H160", "M920 1900 H1060 V1760"])
        write(ART + f"field_focus_{side}.svg", svg(1080, 1920, corners +
              f'<rect x="6" y="6" width="1068" height="1908" rx="30" fill="none" stroke="{colour}" stroke-opacity="0.35" '
              f'stroke-width="4"/>'))
    write(ART + "elemental_panel.svg", box(980, 1320, GOLD, r=36))
    # The element table: each device element fits the firewall of its own element.
    rows = ""
    for i, (_, c) in enumerate(ELEMENTS):
        y = 70 + i * 150
        rows += (f'<rect x="70" y="{y-52}" width="104" height="104" rx="22" fill="{c}" stroke="#ffffff" stroke-width="4"/>'
                 f'<path d="M100 {y} L122 {y-26} L144 {y} L122 {y+26} Z" fill="#ffffff"/>'
                 f'<path d="M210 {y} H660" stroke="{c}" stroke-width="10" stroke-dasharray="26 14"/>'
                 f'<path d="M660 {y-26} L700 {y} L660 {y+26} Z" fill="{c}"/>'
                 f'<polygon points="790,{y-58} 846,{y-30} 846,{y+30} 790,{y+58} 734,{y+30} 734,{y-30}" fill="{NAVY1}" '
                 f'stroke="{c}" stroke-width="6"/><circle cx="790" cy="{y}" r="22" fill="{c}"/>')
    table = svg(900, 760, f'<rect x="2" y="2" width="896" height="756" rx="26" fill="{NAVY0}" stroke="{RIM}" '
                          f'stroke-opacity="0.6" stroke-width="2"/>' + rows)
    write("Characters/elemental_table_kor.svg", table)
    write("Characters/elemental_table_eng.svg", table)


def lobby_pages():
    """The home page's picture tutorial: the deck, the match search, the lanes (pictograms only)."""
    def page(body):
        return svg(900, 1200, f'<defs>{grad("g", NAVY1, NAVY0)}</defs><rect x="2" y="2" width="896" height="1196" '
                              f'rx="36" fill="url(#g)" stroke="{RIM}" stroke-width="2"/>' + body)
    cards = "".join(f'<rect x="{90 + i * 190}" y="{220 + (i % 2) * 30}" width="150" height="210" rx="18" '
                    f'fill="{c}" stroke="#ffffff" stroke-width="4"/><circle cx="{165 + i * 190}" cy="{300 + (i % 2) * 30}" '
                    f'r="34" fill="#ffffff" fill-opacity="0.85"/>' for i, (_, c) in enumerate(ELEMENTS[:4]))
    slots = "".join(f'<rect x="{90 + i * 190}" y="720" width="150" height="210" rx="18" fill="none" stroke="{HOME}" '
                    f'stroke-width="5" stroke-dasharray="18 12"/>' for i in range(4))
    arrow = f'<path d="M450 500 V640 M410 600 L450 650 L490 600" fill="none" stroke="{GOLD}" stroke-width="14" ' \
            f'stroke-linecap="round"/>'
    deck = page(cards + arrow + slots)
    versus = page(f'<circle cx="250" cy="520" r="150" fill="{HOME}" stroke="#ffffff" stroke-width="6"/>'
                  f'<circle cx="650" cy="520" r="150" fill="{AWAY}" stroke="#ffffff" stroke-width="6"/>'
                  f'<path d="M420 440 L480 520 L420 600 M480 440 L420 520 L480 600" stroke="{GOLD}" stroke-width="16" '
                  f'stroke-linecap="round" fill="none"/>'
                  f'<rect x="200" y="820" width="500" height="40" rx="20" fill="{NAVY0}" stroke="{RIM}" stroke-width="2"/>'
                  f'<rect x="204" y="824" width="300" height="32" rx="16" fill="{GOLD}"/>')
    lanes = "".join(f'<rect x="{70 + i * 156}" y="250" width="136" height="760" rx="22" fill="#1a2a58" stroke="{RIM}" '
                    f'stroke-opacity="0.5" stroke-width="2"/><rect x="{88 + i * 156}" y="275" width="100" height="100" '
                    f'rx="16" fill="{AWAY}" fill-opacity="0.8"/>' for i in range(5))
    runner = f'<circle cx="450" cy="900" r="44" fill="{HOME}" stroke="#ffffff" stroke-width="5"/>' \
             f'<path d="M450 840 V400" stroke="{HOME}" stroke-width="10" stroke-dasharray="26 16"/>'
    field = page(lanes + runner)
    for lang in ("kor", "eng"):
        for i, p in enumerate([deck, versus, field]):
            write(f"Cards/total_guide_{lang}_{i + 1:02d}.svg", p)


def popup_lobby_tutorial():
    return {"name": "PopupSubLobbyTutorial", "rect": rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
            "components": [{"type": "Canvas", "properties": {"sortOrder": 120}},
                           {"type": "PopupSubLobbyTutorial", "properties": {"Canvas": ".", "Tutorial": "tf_Window"}}],
            "children": [
                stretch("Dim", [image(color="#040816d8", raycast=True)]),
                node("tf_Window", 0, 40, 900, 1200, comps=[{"type": "LobbyTutorialPresenter",
                                                             "properties": {"maxHomeTutoPage": 2, "TutorialView": "."}},
                                                            {"type": "LobbyTutorialView", "properties": {}}],
                     children=[
                         node("Img_Guide", 0, 0, 900, 1200, comps=[raw("Cards/total_guide_eng_01.png")]),
                         # Each page's words, from the string table over its picture (the lanes on
                         # the pictures leave room above and below them).
                         node("Txt_Title", 0, -110, 820, 120, anchor=(0.5, 1), comps=[page_text(50, "#ffffff", True)]),
                         node("Txt_Desc", 0, 100, 820, 160, anchor=(0.5, 0), comps=[page_text(34, "#cfe3ff", False)]),
                         node("Btn_Prior", -360, -700, 150, 110, comps=[image(ART + "btn_prior.png", raycast=True),
                                                                       button()]),
                         node("Btn_Next", 360, -700, 150, 110, comps=[image(ART + "btn_next.png", raycast=True),
                                                                     button()]),
                         node("Btn_Skip", 330, 660, 170, 90, comps=[image(ART + "btn_skip.png", raycast=True), button()],
                              children=[stretch("Txt", [text("", 34, "#ffffff", bold=True), string_id("SKIP")])]),
                         node("Btn_Close", 0, -700, 300, 110, active=False,
                              comps=[image(ART + "btn_close.png", raycast=True), button()],
                              children=[stretch("Txt", [text("", 40, NAVY0, bold=True), string_id("CONFIRM")])]),
                     ]),
            ]}


def popup_guide():
    return {"name": "PopupSubLobbyGuide", "rect": rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
            "components": [{"type": "Canvas", "properties": {"sortOrder": 130}},
                           {"type": "PopupSubGuide", "properties": {"Canvas": ".", "GuideView": "Guide"}}],
            "children": [
                stretch("Guide", [{"type": "LobbyGuideView", "properties": {}}], [
                    stretch("BackGround", [image(color="#04081640", raycast=True)]),
                    node("window", 0, 0, 640, 200, pivot=(0.1, 1), comps=[{"type": "Image", "properties": {"sprite": ART + "bubble_sheet.png#frame", "type": "Sliced", "raycastTarget": False}}], children=[
                        stretch("TxT_Guide", [text("", 34, "#ffffff", "UpperLeft")], pad=-60),
                    ]),
                ]),
            ]}


# ---- templates -------------------------------------------------------------------------
def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, x=0, y=0, w=100, h=100, comps=None, children=None, active=True, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    n = {"name": name, "rect": rect(anchor, anchor, pivot, (x, y), (w, h))}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def stretch(name, comps=None, children=None, active=True, pad=0):
    n = {"name": name, "rect": rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (pad, pad))}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def image(sprite=None, raycast=False, color=None):
    p = {"raycastTarget": raycast}
    if sprite:
        p["sprite"] = sprite
    if color:
        p["color"] = color
    return {"type": "Image", "properties": p}


def raw(texture):
    return {"type": "RawImage", "properties": {"texture": texture, "raycastTarget": False}}


def text(t, size=36, color="#ffffff", align="MiddleCenter", bold=False, wrap=True):
    return {"type": "Text", "properties": {"text": t, "fontSize": size, "color": color, "alignment": align,
                                           "bold": bold, "wrap": wrap, "raycastTarget": False}}


def page_text(size, color, bold):
    return {"type": "Text", "properties": {"text": "", "fontSize": size, "color": color, "bold": bold,
                                           "alignment": "MiddleCenter", "wrap": True, "raycastTarget": False,
                                           "lineSpacing": 1.15}}


def string_id(sid):
    return {"type": "StringMetaComponent", "properties": {"Id": sid}}


def button():
    return {"type": "Button", "properties": {}}


def shade(name, amin, amax, pivot):
    # A dark panel on one side of the clear rectangle, far larger than the screen so that the
    # zoom (up to 10x) never shows its edge.
    return {"name": name, "rect": rect(amin, amax, pivot, (0, 0), (8000, 8000)),
            "components": [image(color="#060a1ad0")]}


def focus_view():
    mask = node("FocusMask", w=200, h=200, active=False, children=[
        shade("ShadeTop", (0.5, 1), (0.5, 1), (0.5, 0)),
        shade("ShadeBottom", (0.5, 0), (0.5, 0), (0.5, 1)),
        {"name": "ShadeLeft", "rect": rect((0, 0), (0, 1), (1, 0.5), (0, 0), (8000, 0)),
         "components": [image(color="#060a1ad0")]},
        {"name": "ShadeRight", "rect": rect((1, 0), (1, 1), (0, 0.5), (0, 0), (8000, 0)),
         "components": [image(color="#060a1ad0")]},
        stretch("FocusRim", [image(ART + "focus_rim.png")], pad=28),
    ])
    return stretch("FocusView", [{"type": "TutorialFocusView", "properties": {}}], [
        mask,
        node("CloseImage", w=200, h=200, active=False, comps=[image(color="#ffffff01", raycast=True), button()]),
        node("TouchImage", w=160, h=160, active=False, comps=[image(ART + "touch_hint.png")]),
    ])


def dialog_box(name, cls, y, panel, portrait=None, portrait_left=True, name_color=GOLD, close_full=False):
    box_children = []
    text_x, text_w = 0, 900
    if portrait:
        px = -380 if portrait_left else 380
        box_children.append(node("character", px, 60, 240, 272, comps=[raw(portrait)]))
        text_x, text_w = (130, 680) if portrait_left else (-130, 680)
    box_children += [
        node("Name", text_x, 120, text_w, 60, comps=[text("", 40, name_color, "MiddleLeft", bold=True)]),
        node("dialogText", text_x, -20, text_w, 210, comps=[text("", 36, "#ffffff", "UpperLeft")]),
    ]
    if portrait:
        box_children.append(node("NextObject", 440 if portrait_left else -440, -130, 64, 64, active=False,
                                 comps=[image(ART + "next_arrow.png")]))
    close = (stretch("CloseButton", [image(color="#ffffff01", raycast=True), button()], active=False) if close_full else
             node("CloseButton", 420, -110, 96, 96, active=False, comps=[image(ART + "next_arrow.png", raycast=True),
                                                                         button()]))
    box_children.append(close)
    w, h = (1020, 380) if portrait else (1000, 340)
    return stretch(name, [{"type": cls, "properties": {}}], [
        stretch("Background", [image(color="#04081699", raycast=True)], active=False),
        node("dialogBox", 0, y, w, h, comps=[image(panel, raycast=True)], children=box_children),
    ], active=False)


def tutorial_view():
    return {"name": "TutorialView", "rect": rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
            "components": [{"type": "Canvas", "properties": {"sortOrder": 160}},
                           {"type": "TutorialView", "properties": {}}],
            "children": [
                stretch("RunnerFieldFocus", [image(ART + "field_focus_runner.png")], active=False),
                stretch("EnterpriseFieldFocus", [image(ART + "field_focus_demon.png")], active=False),
                node("HandLock", 0, 0, 1080, 360, anchor=(0.5, 0), pivot=(0.5, 0),
                     comps=[image(ART + "hand_lock.png", raycast=True)]),
                focus_view(),
                dialog_box("SystemDialogView", "DialogView", -520, ART + "dialog_system.png"),
                dialog_box("RunnerDialogView", "DialogCharacterView", -480, ART + "dialog_runner.png",
                           "Tutorial/Images/actor_2001.png", True, HOME, close_full=True),
                # The Demon speaker talks about the board it sets up, so its box sits low, over
                # the locked hand, and leaves the lanes' objects in view.
                dialog_box("EnterpriseDialogView", "DialogCharacterView", -480, ART + "dialog_demon.png",
                           "Tutorial/Images/actor_2002.png", False, "#ff8a98", close_full=True),
                stretch("ElementalObject", [image(color="#040816c0", raycast=True), button()], active=False, children=[
                    node("Panel", 0, 0, 980, 1320, comps=[image(ART + "elemental_panel.png")]),
                    node("ElementalName", 0, 560, 880, 80, comps=[text("", 52, GOLD, bold=True)]),
                    node("Img_ElementalTable", 0, 120, 900, 760, comps=[raw("Characters/elemental_table_eng.png")]),
                    node("ElementalText", 0, -430, 860, 300, comps=[text("", 36, "#ffffff", "UpperCenter")]),
                ]),
                # In the match bar's own exit place (hidden in a tutorial), clear of the
                # opponent's portrait and name; the Demon's view mirrors it, as the bar.
                node("Btn_Exit", -66, -85, 116, 90, anchor=(1, 1),
                     comps=[image(ART + "btn_exit.png", raycast=True), button()],
                     children=[stretch("Txt_Exit", [text("EXIT", 32, "#ffffff", bold=True)])]),
            ]}


def guide_view():
    """The paged guide a host dialog places over itself; the host adds its pages (GuideListView)."""
    box = stretch("GuideTextBox", [{"type": "DialogView", "properties": {}}], [
        stretch("Background", [image(color="#04081699")], active=False),
        node("dialogBox", 0, 0, 760, 230, comps=[image(ART + "dialog_system.png", raycast=True)], children=[
            node("Name", 0, 80, 680, 50, comps=[text("", 36, GOLD, "MiddleLeft", bold=True)]),
            node("dialogText", 0, -10, 680, 150, comps=[text("", 34, "#ffffff", "UpperLeft")]),
            node("CloseButton", 320, -70, 80, 80, active=False,
                 comps=[image(ART + "next_arrow.png", raycast=True), button()]),
        ]),
    ], active=False)
    return {"name": "GuideView", "rect": rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
            "components": [{"type": "Canvas", "properties": {"sortOrder": 170}},
                           {"type": "GuideView", "properties": {"FocusView": "FocusView", "dialogView": "GuideTextBox"}}],
            "children": [
                focus_view(),
                box,
                node("GuideButton", -110, -90, 120, 90, anchor=(1, 1),
                     comps=[image(ART + "btn_guide.png", raycast=True), button()]),
            ]}


def templates():
    write("Tutorial/TutorialView.prefab.json", json.dumps(tutorial_view(), indent=1, ensure_ascii=False) + "\n")
    write("Tutorial/GuideView.prefab.json", json.dumps(guide_view(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    art()
    lobby_pages()
    templates()
    write("UI/Popup/PopupSubLobbyTutorial.json", json.dumps(popup_lobby_tutorial(), indent=1) + "\n", RESOURCES)
    write("UI/Popup/PopupSubLobbyGuide.json", json.dumps(popup_guide(), indent=1) + "\n", RESOURCES)
