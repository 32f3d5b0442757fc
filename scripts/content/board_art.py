#!/usr/bin/env python3
"""Writes the battle board's templates and SVG art under content/assets.

Run from the repository root: python3 scripts/content/board_art.py
The output is committed; rerun after changing the layout or colours here.
"""
import json
import os
import zlib

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "assets")
NAVY0, NAVY1 = "#0e1630", "#1c2a52"
HOME, AWAY = "#31a4df", "#d43d4f"
ELEMENTS = {"fire": "#e8573a", "earth": "#8bbf4a", "water": "#3a9be8", "light": "#f2d45c", "dark": "#8a5ad6"}
# One white glyph per element in a 100 x 100 box, so an element reads by its shape as well as its colour.
ELEMENT_GLYPHS = {
    "fire": '<path d="M50 4 C60 24 80 36 80 62 A30 30 0 0 1 20 62 C20 46 30 36 34 24 C40 36 44 40 48 42 C52 28 46 16 50 4 Z" '
            'fill="#fff"/><path d="M50 54 C57 62 64 67 64 76 A14 14 0 0 1 36 76 C36 67 43 62 50 54 Z" fill="#000" '
            'fill-opacity="0.28"/>',
    "water": '<path d="M50 8 C70 34 82 48 82 64 A32 32 0 0 1 18 64 C18 48 30 34 50 8 Z" fill="#fff"/>',
    "earth": '<path d="M14 86 C14 38 42 14 88 12 C86 58 62 86 14 86 Z" fill="#fff"/><path d="M22 78 L68 32" stroke="#000" '
             'stroke-opacity="0.3" stroke-width="6" stroke-linecap="round"/>',
    "light": '<circle cx="50" cy="50" r="21" fill="#fff"/>' + "".join(
        f'<rect x="45" y="4" width="10" height="20" rx="5" fill="#fff" transform="rotate({a} 50 50)"/>' for a in range(0, 360, 45)),
    "dark": '<path d="M60 6 A44 44 0 1 0 94 68 A36 36 0 1 1 60 6 Z" fill="#fff"/>',
}
RIM = "#cfe6ff"


def write(rel, text, root=ROOT):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'


def panel(w, h, fill, rim=RIM, r=22, opacity=1.0):
    return svg(w, h, f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{r}" fill="{fill}" fill-opacity="{opacity}" '
                     f'stroke="{rim}" stroke-opacity="0.85" stroke-width="2"/>')


# ---- art -------------------------------------------------------------------------------
def art():
    write("UI/Ingame/Board/board_backdrop.svg", svg(1080, 1920,
          f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NAVY0}"/>'
          f'<stop offset="1" stop-color="{NAVY1}"/></linearGradient></defs><rect width="1080" height="1920" fill="url(#g)"/>'
          + "".join(f'<rect x="{x}" y="{1920-h}" width="{w}" height="{h}" fill="#16224a" opacity="0.9"/>'
                    f'<rect x="{x+12}" y="{1920-h+20}" width="10" height="14" fill="#f2d45c" opacity="0.35"/>'
                    for x, w, h in [(0, 120, 300), (140, 90, 420), (250, 150, 260), (420, 110, 380), (560, 160, 300),
                                    (740, 100, 460), (860, 220, 330)])))
    write("UI/Ingame/Board/lane_bg.svg", svg(200, 1180,
          f'<rect x="4" y="4" width="192" height="1172" rx="26" fill="#1a2a58" fill-opacity="0.78" stroke="{RIM}" '
          f'stroke-opacity="0.35" stroke-width="2"/><line x1="100" y1="60" x2="100" y2="1120" stroke="{HOME}" '
          f'stroke-opacity="0.35" stroke-width="4" stroke-dasharray="18 16"/>'))
    write("UI/Ingame/Board/server_pad.svg", svg(190, 190,
          f'<rect x="6" y="6" width="178" height="178" rx="30" fill="#2a1f4f" stroke="{AWAY}" stroke-width="4"/>'
          f'<rect x="30" y="30" width="130" height="130" rx="20" fill="none" stroke="{AWAY}" stroke-opacity="0.5" '
          f'stroke-width="3" stroke-dasharray="10 8"/>'))
    write("UI/Ingame/Board/firewall_pad.svg", svg(190, 170,
          f'<polygon points="95,8 182,52 182,128 95,162 8,128 8,52" fill="#23305e" stroke="{RIM}" stroke-opacity="0.6" '
          f'stroke-width="3"/>'))
    write("UI/Ingame/Board/entry_pad.svg", svg(190, 120,
          f'<rect x="6" y="6" width="178" height="108" rx="54" fill="{HOME}" fill-opacity="0.25" stroke="{HOME}" '
          f'stroke-width="4"/><path d="M95 30 L125 75 L65 75 Z" fill="{HOME}"/>'))
    write("UI/Ingame/Board/touch_box.svg", panel(200, 240, "#ffffff", rim="#ffffff", r=28, opacity=0.35))
    write("UI/Ingame/Board/lock.svg", svg(200, 1180,
          f'<rect x="4" y="4" width="192" height="1172" rx="26" fill="{AWAY}" fill-opacity="0.28" stroke="{AWAY}" '
          f'stroke-width="4"/><rect x="60" y="560" width="80" height="64" rx="10" fill="{AWAY}"/>'
          f'<path d="M72 560 v-22 a28 28 0 0 1 56 0 v22" fill="none" stroke="{AWAY}" stroke-width="10"/>'))
    write("UI/Ingame/Board/run_arrow.svg", svg(120, 140,
          f'<path d="M60 6 L114 70 L80 70 L80 134 L40 134 L40 70 L6 70 Z" fill="{HOME}" stroke="#ffffff" stroke-width="3"/>'))
    write("UI/Ingame/Board/guide_ring.svg", svg(200, 200,
          f'<circle cx="100" cy="100" r="90" fill="none" stroke="#f2d45c" stroke-width="8" stroke-dasharray="20 12"/>'))
    write("UI/Ingame/Board/object_frame_demon.svg", panel(180, 180, "#3a1630", rim=AWAY, r=26, opacity=0.92))
    write("UI/Ingame/Board/object_frame_runner.svg", panel(180, 180, "#14294f", rim=RIM, r=26, opacity=0.92))
    write("UI/Ingame/Board/deactive.svg", svg(180, 180, '<rect x="2" y="2" width="176" height="176" rx="26" fill="#0a1024" '
                                                     'fill-opacity="0.45"/>'))
    write("UI/Ingame/Board/badge.svg", svg(80, 80, f'<circle cx="40" cy="40" r="36" fill="{NAVY0}" stroke="#f2d45c" '
                                                   f'stroke-width="4"/>'))
    write("UI/Ingame/Board/power_badge.svg", svg(80, 80, f'<circle cx="40" cy="40" r="36" fill="{NAVY0}" stroke="{RIM}" '
                                                         f'stroke-width="4"/>'))
    for name, colour, glyph in [("btn_active", "#3fbf7f", '<path d="M22 42 L36 56 L62 26" fill="none" stroke="#fff" '
                                                          'stroke-width="9" stroke-linecap="round"/>'),
                                ("btn_raise", "#f29f3a", '<path d="M42 18 L66 48 L50 48 L50 66 L34 66 L34 48 L18 48 Z" '
                                                         'fill="#fff"/>'),
                                ("btn_complete", "#f2d45c", '<path d="M42 14 L51 34 L72 36 L56 50 L61 71 L42 60 L23 71 '
                                                            'L28 50 L12 36 L33 34 Z" fill="#fff"/>')]:
        write(f"UI/Ingame/Board/{name}.svg", svg(84, 84, f'<circle cx="42" cy="42" r="38" fill="{colour}" stroke="#fff" '
                                                           f'stroke-width="3"/>{glyph}'))
    write("UI/Ingame/Board/active_mark.svg", svg(84, 84, f'<circle cx="42" cy="42" r="38" fill="none" stroke="#3fbf7f" '
                                                         f'stroke-width="6"/><circle cx="42" cy="42" r="12" fill="#3fbf7f"/>'))
    write("UI/Ingame/Board/submenu.svg", panel(200, 200, "#ffffff", rim="#f2d45c", r=30, opacity=0.12))
    write("UI/Ingame/Board/timer_back.svg", panel(160, 22, NAVY0, r=10))
    write("UI/Ingame/Board/timer_fill.svg", svg(160, 22, f'<rect x="2" y="2" width="156" height="18" rx="9" fill="{AWAY}"/>'))
    # Models: one picture per kind of object.
    pict = {
        "creature": '<circle cx="85" cy="92" r="58" fill="{c}"/><circle cx="64" cy="80" r="12" fill="#fff"/>'
                    '<circle cx="106" cy="80" r="12" fill="#fff"/><circle cx="64" cy="82" r="5" fill="#111"/>'
                    '<circle cx="106" cy="82" r="5" fill="#111"/><path d="M40 50 L58 20 L70 48 Z M130 50 L112 20 L100 48 Z" fill="{c}"/>',
        "core": '<polygon points="85,14 150,85 85,156 20,85" fill="{c}" stroke="#fff" stroke-width="4"/>'
                '<circle cx="85" cy="85" r="22" fill="#fff" fill-opacity="0.8"/>',
        "treasure": '<rect x="24" y="60" width="122" height="80" rx="12" fill="{c}" stroke="#fff" stroke-width="4"/>'
                    '<path d="M24 78 Q85 20 146 78" fill="{c}" stroke="#fff" stroke-width="4"/><rect x="74" y="84" width="22" height="26" rx="4" fill="#fff"/>',
        "trap": '<polygon points="85,20 150,140 20,140" fill="{c}" stroke="#fff" stroke-width="4"/>'
                '<rect x="79" y="60" width="12" height="44" fill="#fff"/><circle cx="85" cy="120" r="7" fill="#fff"/>',
        "activetrap": '<circle cx="85" cy="85" r="62" fill="{c}" stroke="#fff" stroke-width="4"/>'
                      '<circle cx="85" cy="85" r="30" fill="none" stroke="#fff" stroke-width="6"/><circle cx="85" cy="85" r="8" fill="#fff"/>',
    }
    for kind, body in pict.items():
        write(f"Modeling/Character/Art/model_{kind}.svg", svg(170, 170, body.format(c="#ffffff")))
    write("Modeling/Character/Art/cover_treasure.svg", svg(170, 170,
          f'<rect x="20" y="50" width="130" height="100" rx="16" fill="#6b4a2a" stroke="#f2d45c" stroke-width="5"/>'
          f'<path d="M20 78 Q85 10 150 78" fill="#8a6236" stroke="#f2d45c" stroke-width="5"/>'
          f'<text x="85" y="128" font-family="NanumGothic" font-size="56" font-weight="bold" fill="#f2d45c" text-anchor="middle">?</text>'))
    write("Modeling/Character/Art/cover_dice.svg", svg(170, 170,
          f'<rect x="22" y="22" width="126" height="126" rx="24" fill="#eef2ff" stroke="{AWAY}" stroke-width="5"/>'
          + "".join(f'<circle cx="{x}" cy="{y}" r="12" fill="{AWAY}"/>' for x, y in [(55, 55), (115, 55), (85, 85), (55, 115), (115, 115)])))
    # The covers' parts: the firewall's two rings (dashed, so their turning shows), the server's
    # eye, the toad's eyes and the void eye open.
    write("Modeling/Character/Art/cover_ring_outer.svg", svg(264, 112,
          f'<ellipse cx="132" cy="56" rx="126" ry="50" fill="none" stroke="{AWAY}" stroke-width="7" '
          f'stroke-dasharray="30 14"/>'))
    write("Modeling/Character/Art/cover_ring_inner.svg", svg(200, 84,
          f'<ellipse cx="100" cy="42" rx="94" ry="36" fill="{AWAY}" fill-opacity="0.25" stroke="#f2d45c" '
          f'stroke-width="5" stroke-dasharray="10 10"/>'))
    eye = ('<path d="M4 {m} Q{c} -{q} {e} {m} Q{c} {b} 4 {m} Z" fill="#fff" stroke="#1a0b18" stroke-width="3"/>'
           '<circle cx="{c}" cy="{m}" r="{p}" fill="{AWAY}"/><circle cx="{c}" cy="{m}" r="{pp}" fill="#1a0b18"/>')
    write("Modeling/Character/Art/server_eye.svg", svg(88, 52, eye.format(m=26, c=44, q=2, e=84, b=54, p=13, pp=6,
                                                                           AWAY=AWAY)))
    write("Modeling/Character/Art/void_eye_open.svg", svg(152, 88, eye.format(m=44, c=76, q=4, e=148, b=92, p=24, pp=11,
                                                                               AWAY="#8a5ad6")))
    write("Modeling/Character/Art/toad_eyes.svg", svg(160, 80,
          "".join(f'<circle cx="{x}" cy="44" r="32" fill="#6fae5a" stroke="#fff" stroke-width="3"/>'
                  f'<circle cx="{x}" cy="40" r="18" fill="#fff"/><circle cx="{x + 3}" cy="42" r="9" fill="#14210e"/>'
                  for x in (42, 118))))
    # The in-match sheet: element and core icons.
    icons = [("ingame_icon80_core", "#f2d45c")] + [("ingame_runner_slot_element_" + k, v) for k, v in ELEMENTS.items()]
    body, sprites = "", []
    for i, (name, colour) in enumerate(icons):
        x = i * 80
        if name.endswith("core"):
            body += f'<polygon points="{x+40},4 {x+76},40 {x+40},76 {x+4},40" fill="{colour}" stroke="#fff" stroke-width="3"/>'
        else:
            glyph = ELEMENT_GLYPHS[name.rsplit("_", 1)[1]]
            body += f'<circle cx="{x+40}" cy="40" r="35" fill="{colour}" stroke="#fff" stroke-width="3"/>' \
                    f'<g transform="translate({x+16},16) scale(0.48)" opacity="0.9">{glyph}</g>'
        sprites.append({"name": name, "rect": [x, 0, 80, 80]})
    from hand_art import sheet_icons  # the hands' category icons share the sheet
    extra_body, extra = sheet_icons(80 * len(icons))
    body, sprites = body + extra_body, sprites + extra
    # The core notice's holders: the local side's panel (back2) and the opponent's (back1).
    x = max(r["rect"][0] + r["rect"][2] for r in sprites)
    for name, rim, top in [("ingame_core_back2", HOME, "#1d4f78"), ("ingame_core_back1", AWAY, "#6e2235")]:
        body += (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
                 f'<stop offset="1" stop-color="{NAVY0}"/></linearGradient></defs>'
                 f'<rect x="{x + 2}" y="2" width="316" height="76" rx="38" fill="url(#{name})" fill-opacity="0.95" '
                 f'stroke="{rim}" stroke-width="3"/>')
        sprites.append({"name": name, "rect": [x, 0, 320, 80]})
        x += 320
    write("UI/Ingame/ingame_sheet.svg", svg(max(r["rect"][0] + r["rect"][2] for r in sprites), 80, body))
    write("UI/Ingame/ingame_sheet.sheet.json", json.dumps({"image": "ingame_sheet.svg", "sprites": sprites}, indent=1) + "\n")


# ---- templates -------------------------------------------------------------------------
def node(name, x=0, y=0, w=100, h=100, comps=None, children=None, active=True, anchor=(0.5, 0.5)):
    n = {"name": name, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                                "anchoredPosition": [x, y], "sizeDelta": [w, h]}}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def stretch(name, comps=None, children=None):
    n = {"name": name, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def image(sprite, raycast=False, color=None):
    p = {"sprite": sprite, "raycastTarget": raycast}
    if color:
        p["color"] = color
    return {"type": "Image", "properties": p}


def text(t, size=36, color="#ffffff", align="MiddleCenter"):
    return {"type": "Text", "properties": {"text": t, "fontSize": size, "color": color, "alignment": align}}


ART = "UI/Ingame/Board/"
# Lane geometry on the 1080 x 1920 reference (y up from the centre).
LANE_X = [-432, -216, 0, 216, 432]
SERVER_Y, STAGE_Y, ENTRY_Y = 560, [360, 170, -20], -210
ACCESS_Y = [ENTRY_Y, SERVER_Y] + STAGE_Y + [ENTRY_Y - 60]


def guide_arrow():
    # The in-match guide's arrow of a lane: placed on the right edge of the area it marks, it
    # points left into that area from its tail, clear of the object standing there.
    n = node("guideArrow", 0, 0, 56, 48, [image(ART + "run_arrow.png")], active=False)
    n["rect"]["pivot"] = [0.5, 0]
    n["rotation"] = [0, 0, 90]
    return n


def board_object(cls, frame):
    buttons = []
    if cls == "EnterpriseFieldDummy":
        from hand_art import button  # pressed and disabled tints shared with the hands
        buttons = [node("ActiveButton", 62, -62, 76, 76, [image(ART + "btn_active.png", True), button()], active=False),
                   node("RaiseUpButton", 62, -62, 76, 76, [image(ART + "btn_raise.png", True), button()], active=False),
                   node("CompleteButton", 62, -62, 76, 76, [image(ART + "btn_complete.png", True), button()],
                        active=False),
                   node("Active", 58, 60, 70, 70, [image(ART + "active_mark.png", True), button()], active=False)]
    # Two buff icon places flank the model, clear of the badges in the corners.
    icons = [node(f"BuffIcon{k}", x, 0, 46, 46, [image(ART + "badge.png"), {"type": "BuffIconView"}], active=False)
             for k, x in enumerate((-68, 68))]
    binds = {"TouchToggle": "TouchBox", "BuffIcons": [f"GameObjectUI/BuffIcons/BuffIcon{k}" for k in range(len(icons))]}
    comps = [{"type": cls, "properties": binds}]
    ui = node("GameObjectUI", 0, 0, 180, 180, [image(ART + frame)], [
        node("TouchBox", 0, 0, 180, 180, [image(ART + "deactive.png", True, "#ffffff01"),
                                          {"type": "Toggle", "properties": {"isOn": False}}]),
        node("DeActive", 0, 0, 180, 180, [image(ART + "deactive.png")]),
        node("SelectedImage", 0, 0, 196, 196, [image(ART + "submenu.png")], active=False),
        node("Power", -58, 60, 60, 60, [image("UI/Ingame/ingame_sheet.png#ingame_icon80_core")], [
            node("PowerBadge", 0, -122, 60, 60, [image(ART + "power_badge.png")], [
                node("PowerCount", 0, 0, 60, 60, [text("0", 36)])])]),
        node("Cost", 58, 60, 60, 60, [image(ART + "badge.png")], [node("CostCount", 0, 0, 60, 60, [text("0", 34, "#f2d45c")])],
             active=cls == "EnterpriseFieldDummy"),
        node("CrashTimerSlide", 0, -104, 160, 22, [image(ART + "timer_back.png"),
                                                   {"type": "Slider", "properties": {"minValue": 0, "maxValue": 1, "value": 0,
                                                                                     "interactable": False}}],
             [stretch("Fill", [image(ART + "timer_fill.png")]), node("TimerText", 0, 0, 160, 40, [text("", 30)])], active=False),
        node("DummyNameObject", 0, 104, 200, 40, [], [node("DummyName", 0, 0, 200, 40, [text("", 30)])], active=False),
        # How far a server is raised: a count between the power badge and the action button,
        # shown from the first raise.
        node("RaiseUpSlider", 0, -62, 48, 48, [image(ART + "badge.png"), {"type": "FillMoonComponent", "properties": {
            "Text": "GameObjectUI/RaiseUpSlider/RaiseUpCount"}}],
             [node("RaiseUpCount", 0, 0, 48, 48, [text("", 32, "#8fe3ff")])], active=False),
    ] + buttons + [node("BuffIcons", 0, 0, 180, 46, [], icons)])
    return node(cls, 0, 0, 180, 180, comps, [ui])


# The creature states a board model plays, each one timeline (model name + "_" + state) moving
# its own copy of the figure: (length, looping, tracks). The idles carry a marker near their end,
# where the character view picks the next idle of the pair at random.
ASLEEP = (0.72, 0.76, 0.86)
IDLE_STATES = ("NoAct_Idle", "NoAct_Idle2", "Act_Idle", "Act_Idle2")


def model_tracks(state, colour):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    lit = [round(r, 3), round(g, 3), round(b, 3), 1]
    dim = [round(r * ASLEEP[0], 3), round(g * ASLEEP[1], 3), round(b * ASLEEP[2], 3), 1]
    hurt = [round(r, 3), round(g * 0.55, 3), round(b * 0.55, 3), 1]
    still = ("color", [[0, lit]])
    if state == "NoAct_Idle":
        return 2.0, True, [("color", [[0, dim]]), ("scale", [[0, [1, 1, 1]], [1.0, [1.03, 0.97, 1]], [2.0, [1, 1, 1]]])]
    if state == "NoAct_Idle2":
        return 2.0, True, [("color", [[0, dim]]), ("rotation", [[0, [0, 0, 0]], [0.6, [0, 0, 5]], [1.4, [0, 0, -5]],
                                                                [2.0, [0, 0, 0]]])]
    if state == "Act_Idle":
        return 1.6, True, [still, ("position", [[0, [0, 0, 0]], [0.8, [0, 6, 0]], [1.6, [0, 0, 0]]])]
    if state == "Act_Idle2":
        return 1.6, True, [still, ("scale", [[0, [1, 1, 1]], [0.4, [1.08, 1.08, 1]], [0.8, [1, 1, 1]], [1.2, [1.08, 1.08, 1]],
                                             [1.6, [1, 1, 1]]])]
    if state == "Summon":
        return 0.8, False, [still, ("scale", [[0, [0.2, 0.2, 1]], [0.5, [1.2, 1.2, 1]], [0.8, [1, 1, 1]]]),
                            ("alpha", [[0, 0], [0.3, 1]])]
    if state == "Active":
        return 0.8, False, [still, ("scale", [[0, [1, 1, 1]], [0.3, [1.25, 1.25, 1]], [0.8, [1, 1, 1]]]),
                            ("rotation", [[0, [0, 0, 0]], [0.2, [0, 0, -8]], [0.4, [0, 0, 8]], [0.6, [0, 0, 0]]])]
    if state == "Grow":
        return 0.6, False, [still, ("scale", [[0, [1, 1, 1]], [0.3, [1.4, 1.4, 1]], [0.6, [1, 1, 1]]])]
    if state == "Bat_Idle":
        return 0.8, True, [still, ("rotation", [[0, [0, 0, -6]], [0.4, [0, 0, 6]], [0.8, [0, 0, -6]]])]
    if state == "Def_Succ":  # the creature beat the Runner: a lunge and back
        return 1.0, False, [still, ("position", [[0, [0, 0, 0]], [0.25, [0, -34, 0]], [0.5, [0, 0, 0]]]),
                            ("scale", [[0, [1, 1, 1]], [0.25, [1.2, 1.2, 1]], [0.5, [1, 1, 1]]])]
    if state == "Def_Fail":  # broken through: it reddens, topples and fades
        return 1.2, False, [("color", [[0, lit], [0.3, hurt]]), ("rotation", [[0, [0, 0, 0]], [0.8, [0, 0, 80]],
                                                                             [1.2, [0, 0, 90]]]),
                            ("alpha", [[0, 1], [1.2, 0.35]])]
    if state in ("Act_Bypass", "NoAct_Bypass"):  # the Runner slips past: a shake
        tint = still if state == "Act_Bypass" else ("color", [[0, dim]])
        return 1.0, False, [tint, ("position", [[0, [0, 0, 0]], [0.15, [-12, 0, 0]], [0.3, [12, 0, 0]], [0.45, [-8, 0, 0]],
                                                [0.6, [0, 0, 0]]])]
    if state in ("Run_Get", "Ma_Get", "Run_Approach", "Def_Run"):  # a server opened, a trap sprung
        jump = 30 if state != "Run_Approach" else 14
        return 1.0, False, [still, ("position", [[0, [0, 0, 0]], [0.3, [0, jump, 0]], [0.7, [0, 0, 0]]]),
                            ("scale", [[0, [1, 1, 1]], [0.3, [1.15, 1.15, 1]], [1.0, [1, 1, 1]]])]
    return 0.5, False, [still]


MODEL_STATES = ["Summon", "NoAct_Idle", "NoAct_Idle2", "Act_Idle", "Act_Idle2", "Bat_Idle", "Active", "Def_Succ", "Def_Run",
                "Def_Fail", "Act_Bypass", "NoAct_Bypass", "Grow", "Run_Get", "Ma_Get", "Run_Approach"]


def character(name, picture, colour, states=MODEL_STATES):
    """A model's character view: one timeline object per state, each with its own figure."""
    timelines = []
    for state in states:
        length, looping, tracks = model_tracks(state, colour)
        c = {"name": f"{name}_{state}", "length": length, "loop": looping,
             "tracks": [{"path": "Figure", "property": prop, "keys": keys} for prop, keys in tracks]}
        if state in IDLE_STATES:
            c["events"] = [{"time": round(length - 0.05, 2), "name": "Next"}]
        timelines.append(stretch(f"{name}_{state}", [{"type": "Animation", "properties": {"clips": [c]}}],
                                 [stretch("Figure", [image(picture, False, colour)])]))
    return stretch(name, [{"type": "CharacterView"}], timelines)


# Two creatures wear their own sprite in place of the firewall's rings: the toad's eyes dive
# into the mire and bob up again; the void eye opens only for a blink.
SPRITE_CREATURES = {"crt_mire_toad": "Creature2DOrwideuView", "crt_void_eye": "Creature2DMayntiView"}


def model(kind, colour, name):
    art = f"Modeling/Character/Art/model_{kind}.png"
    figure = character(name, art, colour)
    holder = {"type": "CreatureCharacterView", "properties": {"ModelPlace": "Cover/Float/ModelPlace"}}
    float_ = stretch("Float", [], [stretch("ModelPlace", [], [figure])])
    if kind == "creature" and name in SPRITE_CREATURES:
        cls = SPRITE_CREATURES[name]
        if cls == "Creature2DOrwideuView":
            face = node("Face", 0, 40, 80, 40, [image("Modeling/Character/Art/toad_eyes.png")])
            cover = stretch("Cover", [{"type": cls, "properties": {"CoverObject": "Float", "Face": "Face", "MovingY": 8}}],
                            [float_, face])
        else:
            eye = node("Eye", 0, 6, 76, 44, [image("Modeling/Character/Art/void_eye_open.png")], active=False)
            cover = stretch("Cover", [{"type": cls, "properties": {"CoverObject": "Float", "Eye": "Eye"}}], [float_, eye])
    elif kind == "creature":
        rings = [node("Ring1", 0, -30, 132, 56, [image("Modeling/Character/Art/cover_ring_outer.png")]),
                 node("Ring2", 0, -30, 100, 42, [image("Modeling/Character/Art/cover_ring_inner.png")])]
        cover = stretch("Cover", [{"type": "Cover2DFirewallView", "properties": {
            "CoverObject": "Float", "Circle1": "Ring1", "Circle2": "Ring2", "MovingY": 8}}], rings + [float_])
    else:
        eye = node("Eye", 0, 4, 44, 26, [image("Modeling/Character/Art/server_eye.png")])
        cover = stretch("Cover", [{"type": "Cover2DServerView", "properties": {"CoverObject": "Float", "Eye": "Eye"}}],
                        [float_, eye])
    return stretch("Model", [holder], [cover])


def cover_model(name, picture):
    """The Runner's cover over an object it may not see yet: asleep idles only."""
    return stretch(name, [{"type": "CreatureCharacterView", "properties": {"ModelPlace": "ModelPlace"}}],
                   [stretch("ModelPlace", [], [character(name + "Figure", picture, "#ffffff",
                                                         ["NoAct_Idle", "NoAct_Idle2"])])])


def tower_field(race):
    # The run banner on both boards; the slot list and the lane card list on the Demon's.
    from hand_art import info_popup, lane_card_list, slot_tooltip, warning_banner
    lanes, uilines, events, art_lanes = [], [], [], []
    for i, x in enumerate(LANE_X):
        pads = [node("LaneBack", 0, 175, 200, 1180, [image(ART + "lane_bg.png")]),
                node("ServerPad", 0, SERVER_Y, 190, 190, [image(ART + "server_pad.png")]),
                node("EntryPad", 0, ENTRY_Y, 190, 120, [image(ART + "entry_pad.png")])]
        pads += [node(f"FirewallPad{k}", 0, y, 190, 170, [image(ART + "firewall_pad.png")]) for k, y in enumerate(STAGE_Y)]
        art_lanes.append(node(f"LaneArt{i}", x, 0, 216, 1400, [], pads))
        lane_children = [node("ServerModelPlace", 0, SERVER_Y + 8, 118, 118)]
        lane_children += [node(f"FirewallModelPlace{k}", 0, y + 8, 118, 118) for k, y in enumerate(STAGE_Y)]
        lane_children += [node(f"AccessPlace{k}", 0, y, 10, 10) for k, y in enumerate(ACCESS_Y)]
        lane_children += [node("RunnerPlace", 0, ENTRY_Y, 120, 120)]
        base = f"Lanes/Line{i}/"
        lanes.append(node(f"Line{i}", x, 0, 216, 1400, [{"type": "TowerFieldLineObjectView", "properties": {
            "FirewallModelPlaces": [base + f"FirewallModelPlace{k}" for k in range(3)],
            "AccessPlace": [base + f"AccessPlace{k}" for k in range(6)]}}], lane_children))
        ub = f"UILines/UILine{i}/"
        uilines.append(node(f"UILine{i}", x, 0, 216, 1400, [{"type": "FieldLineUIView", "properties": {
            "FirewallUIPlaces": [ub + f"FirewallUIPlace{k}" for k in range(3)],
            "FirewallGuide": [ub + f"FirewallGuide{k}" for k in range(3)]}}], [
            node("LineLock", 0, 175, 200, 1180, [image(ART + "lock.png")], active=False),
            node("TouchServer", 0, SERVER_Y, 200, 220, [image(ART + "touch_box.png", True)], [
                node("TouchServerText", 0, 84, 80, 50, [text(str(i + 1), 40)])]),
            node("TouchFirewall", 0, 170, 200, 580, [image(ART + "touch_box.png", True)], [
                node("TouchFirewallText", 0, -250, 200, 50, [text("", 32)])]),
            node("ServerGuide", 0, SERVER_Y, 200, 200, [image(ART + "guide_ring.png")], active=False),
        ] + [node(f"FirewallGuide{k}", 0, y, 200, 200, [image(ART + "guide_ring.png")], active=False) for k, y in enumerate(STAGE_Y)]
          + [node("RunnerGuide", 0, ENTRY_Y, 100, 100, [], active=False),
             node("LineArrow", 0, ENTRY_Y + 90, 100, 116, [image(ART + "run_arrow.png", True)], active=False),
             node("ServerUIPlace", 0, SERVER_Y, 180, 180)]
          + [node(f"FirewallUIPlace{k}", 0, y, 180, 180) for k, y in enumerate(STAGE_Y)]))
        eb = f"EventLines/EventLine{i}/"
        events.append(node(f"EventLine{i}", x, 0, 216, 1400, [{"type": "FieldEventLineView", "properties": {
            "TouchSlotList": [eb + f"TouchSlot{k}" for k in range(3)], "viewPrefab": eb + "BuffIcon",
            "viewParent": eb + "BuffIcons"}}], [
            node("BackGround", 0, 175, 216, 1180, [image(ART + "touch_box.png", True, "#31a4df40")], active=False),
            node("TouchLine", 0, 175, 200, 1160, [image(ART + "touch_box.png", True, "#31a4df80")], active=False),
            node("TouchKeep", 0, SERVER_Y, 200, 200, [image(ART + "touch_box.png", True, "#f2d45c90")], active=False),
        ] + [node(f"TouchSlot{k}", 0, y, 200, 180, [image(ART + "touch_box.png", True, "#f2d45c90")], active=False)
             for k, y in enumerate(STAGE_Y)] + [
            node("BuffIcons", 0, ENTRY_Y - 100, 200, 60),
            node("BuffIcon", 0, 0, 56, 56, [image(ART + "badge.png"), {"type": "BuffIconView"}], active=False),
            guide_arrow()]))
    root = stretch(f"{race}TowerFieldView", [
        {"type": "Canvas", "properties": {"sortOrder": 10}},
        {"type": "TowerFieldView", "properties": {
            "CanvasUI": ".", "SelectFieldGroup": "SelectFieldGroup", "SelectSlotGroup": "SelectSlotGroup",
            "ObjectLines": [f"Lanes/Line{i}" for i in range(5)], "UILines": [f"UILines/UILine{i}" for i in range(5)],
            "FieldEventViewList": [f"EventLines/EventLine{i}" for i in range(5)],
            "SubHandView": "SubHandView", "Go_ThemaMapLocation": "ThemaMap", "RunnerWarningView": "RunnerWarningView",
            "SelectCardInfoView": "InfoRoot/SelectCardInfoView",
            "FocusHall": "FocusHall", "FocusGarden": "FocusGarden", "FocusCastle": "FocusCastle",
            **({"SlotToolTipView": "SlotToolTipView"} if race == "Demon" else {})}}], [
        stretch("ThemaMap"),
        stretch("LaneArt", [], art_lanes),
        stretch("UILines", [], uilines),
        stretch("Lanes", [], lanes),
        stretch("EventLines", [], events),
        # The tutorial's focus anchors over the board's rows (no graphic).
        node("FocusHall", 0, SERVER_Y, 1080, 230), node("FocusGarden", 0, 170, 1080, 590),
        node("FocusCastle", 0, ENTRY_Y, 1080, 140),
        node("SelectFieldGroup", 0, 0, 10, 10, [{"type": "ToggleGroup", "properties": {"allowSwitchOff": True}}]),
        node("SelectSlotGroup", 0, 0, 10, 10, [{"type": "ToggleGroup", "properties": {"allowSwitchOff": True}}]),
        lane_card_list() if race == "Demon" else node("SubHandView", 0, 0, 10, 10),
        warning_banner(),
    ] + ([slot_tooltip()] if race == "Demon" else []) + [
        # The card info popup of the board's objects, over everything else of the board.
        stretch("InfoRoot", [], [info_popup("SelectCardInfoView", "InfoRoot/SelectCardInfoView/", "InfoRoot")])])
    return root


def templates():
    def dump(rel, n):
        write(rel, json.dumps(n, indent=1, ensure_ascii=False) + "\n")
    dump("InGame/FieldObject/EnterpriseFieldDummy.prefab.json", board_object("EnterpriseFieldDummy", "object_frame_demon.png"))
    dump("InGame/FieldObject/RunnerFieldDummy.prefab.json", board_object("RunnerFieldDummy", "object_frame_runner.png"))
    for race in ("Runner", "Demon"):
        dump(f"InGame/{race}TowerFieldView.prefab.json", tower_field(race))
    # The close-up camera rig of the accessed stage: the background camera clears the battle
    # zone, the close-up films the board's stage into it, and its Background shows the zone in
    # the battle dialog's creature frame (over the HUD, shown only while the dialog is open).
    object_camera = node("ObjectCameraView", 0, 0, 1080, 1920, [{"type": "Canvas", "properties": {"sortOrder": 25}},
                                                                 {"type": "ObjectCameraView"}], [
        node("ObjectCamera", 0, 0, 10, 10, [], [node("ParticleCamera", 0, 0, 10, 10)], active=False),
        node("Background", -340, 420, 168, 168, [{"type": "RawImage", "properties": {"raycastTarget": False}}],
             active=False)])
    dump("InGame/BattleGround.prefab.json", stretch("BattleGround", [{"type": "InGameBattleGround", "properties": {
        "BGCam": "BGCam", "ObjectCameraView": "ObjectCameraView", "ParticleCamera": "ObjectCameraView/ObjectCamera/ParticleCamera"}}],
        [stretch("Backdrop", [image(ART + "board_backdrop.png")]), node("BGCam", 0, 0, 10, 10, active=False), object_camera]))
    write("Modeling/Map/BattleZoneRender.renderTexture.json", json.dumps({"width": 256, "height": 256}) + "\n")
    for n in (2, 3, 4):
        tint = {2: "#1c2a52", 3: "#232052", 4: "#1a3049"}[n]
        dump(f"Modeling/Map/Thema{n}.prefab.json", stretch(f"Thema{n}", [], [
            stretch("Backdrop", [image(ART + "board_backdrop.png", False, tint)])]))
        dump(f"Thema{n}/Prefabs/CoverTresure2D.prefab.json",
             cover_model("CoverTresure2D", "Modeling/Character/Art/cover_treasure.png"))
        dump(f"Thema{n}/Prefabs/CoverDice2D.prefab.json", cover_model("CoverDice2D", "Modeling/Character/Art/cover_dice.png"))
    # One model template per model path of the card chart, tinted by a colour of its name.
    charts = os.path.join(ROOT, "..", "charts", "CardMetaEng.json")
    rows = json.load(open(charts))["rows"]
    palette = list(ELEMENTS.values()) + ["#c9d3ea"]
    for path in sorted({r["modelPath"] for r in rows if r["modelPath"]}):
        name = path.split("/")[-1]
        kind = "creature" if name.startswith("crt_") else "core" if "_core_" in name else \
            "trap" if name in ("srv_curse_pit", "srv_thorn_snare") else \
            "activetrap" if name in ("srv_shadow_net", "srv_watch_tower") else "treasure"
        colour = palette[zlib.crc32(name.encode()) % len(palette)]
        if kind == "core":
            colour = "#f2d45c"
        dump(f"Modeling/Character/{path}.prefab.json", model(kind, colour, name))


if __name__ == "__main__":
    art()
    templates()
