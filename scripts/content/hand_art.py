#!/usr/bin/env python3
"""Writes the hands', card faces', info popup's and slot strip's templates and SVG art.

Run from the repository root: python3 scripts/content/hand_art.py
It reruns board_art.py first (the in-match sheet carries this file's category icons).
The output is committed; rerun after changing the layout or colours here.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import board_art as b  # noqa: E402
from board_art import ELEMENTS, ELEMENT_GLYPHS, HOME, AWAY, NAVY0, NAVY1, RIM, node, stretch, image, text, svg, write  # noqa: E402

HAND = "UI/Ingame/Hand/"
SLOT = "UI/Ingame/Slot/"
GOLD = "#f2d45c"
ELEMENT_OF = {"Fire": "fire", "Earth": "earth", "Water": "water", "Light": "light", "Dark": "dark"}

# One pictogram per card category, drawn white in a 100 x 100 box.
PICTOGRAMS = {
    "none": '<circle cx="50" cy="50" r="30" fill="#fff"/>',
    "element": '<path d="M50 8 C70 34 82 48 82 64 A32 32 0 0 1 18 64 C18 48 30 34 50 8 Z" fill="#fff"/>',
    "gadget": '<path d="M50 14 l8 12 14-4 2 14 14 4-6 13 9 11-12 8 2 14-14 1-5 13-12-7-12 7-5-13-14-1 2-14-12-8 9-11-6-13 '
              '14-4 2-14 14 4 Z" fill="#fff"/><circle cx="50" cy="52" r="14" fill="#000" fill-opacity="0.35"/>',
    "portion": '<path d="M40 10 h20 v24 l22 40 a10 10 0 0 1 -9 16 h-46 a10 10 0 0 1 -9 -16 l22 -40 Z" fill="#fff"/>'
               '<rect x="36" y="6" width="28" height="8" rx="3" fill="#fff"/>',
    "run": '<path d="M10 40 h46 v-22 l36 32 -36 32 v-22 h-46 Z" fill="#fff"/>',
    "spell": '<path d="M50 6 L61 37 L94 38 L68 58 L77 90 L50 71 L23 90 L32 58 L6 38 L39 37 Z" fill="#fff"/>',
    "creature": '<circle cx="50" cy="56" r="32" fill="#fff"/><path d="M22 40 L28 8 L44 28 Z M78 40 L72 8 L56 28 Z" fill="#fff"/>'
                '<circle cx="39" cy="52" r="6" fill="#000" fill-opacity="0.55"/><circle cx="61" cy="52" r="6" fill="#000" '
                'fill-opacity="0.55"/>',
    "core": '<polygon points="50,6 92,50 50,94 8,50" fill="#fff"/><circle cx="50" cy="50" r="14" fill="#000" fill-opacity="0.3"/>',
    "up": '<path d="M50 8 L88 46 H64 V92 H36 V46 H12 Z" fill="#fff"/>',
    "dominent": '<path d="M10 78 L16 26 L36 48 L50 14 L64 48 L84 26 L90 78 Z" fill="#fff"/><rect x="10" y="82" width="80" '
                'height="10" rx="3" fill="#fff"/>',
    "trap": '<polygon points="50,8 94,88 6,88" fill="#fff"/><rect x="45" y="36" width="10" height="30" fill="#000" '
            'fill-opacity="0.5"/><circle cx="50" cy="76" r="6" fill="#000" fill-opacity="0.5"/>',
    "treasure": '<rect x="10" y="42" width="80" height="48" rx="8" fill="#fff"/><path d="M10 50 Q50 2 90 50 Z" fill="#fff"/>'
                '<rect x="43" y="50" width="14" height="18" rx="3" fill="#000" fill-opacity="0.4"/>',
    "fortify": '<path d="M50 6 L88 20 V48 C88 72 70 86 50 94 C30 86 12 72 12 48 V20 Z" fill="#fff"/>',
    "food": '<circle cx="50" cy="58" r="32" fill="#fff"/><path d="M50 26 C50 14 58 8 68 6" stroke="#fff" stroke-width="7" '
            'fill="none"/>',
}
CATEGORY_PATH = {"None": "none", "Element": "element", "Tool": "gadget", "Potion": "portion", "Run": "run", "Spell": "spell",
                 "Creature": "creature", "Core": "core", "ReinForce": "up", "Dominent": "dominent", "Trap": "trap",
                 "Treasure": "treasure", "Fortify": "fortify", "Food": "food"}
CATEGORY_COLOUR = {"none": "#6b7aa6", "element": "#3a9be8", "gadget": "#5fb3c9", "portion": "#c95fa8", "run": HOME,
                   "spell": "#8a5ad6", "creature": AWAY, "core": GOLD, "up": "#f29f3a", "dominent": "#b08a3a",
                   "trap": "#c94a3a", "treasure": "#d9a63a", "fortify": "#7f8fb0", "food": "#8bbf4a"}


def sheet_icons(x0):
    """The category icons of the in-match sheet, from column x0 on: (svg body, sprite rows)."""
    body, sprites = "", []
    for i, (name, glyph) in enumerate(PICTOGRAMS.items()):
        x = x0 + i * 80
        body += (f'<circle cx="{x+40}" cy="40" r="37" fill="{CATEGORY_COLOUR[name]}" stroke="#fff" stroke-width="3"/>'
                 f'<g transform="translate({x+16},16) scale(0.48)">{glyph}</g>')
        sprites.append({"name": "category_icon20_" + name, "rect": [x, 0, 80, 80]})
    # The buff icons reuse the category faces under their own names.
    index = {name: i for i, name in enumerate(PICTOGRAMS)}
    for buff, face in [("spell", "spell"), ("core", "core"), ("event", "dominent"), ("fortify", "fortify"), ("up", "up")]:
        sprites.append({"name": "category_icon30_" + buff, "rect": [x0 + index[face] * 80, 0, 80, 80]})
    return body, sprites


def tint(row):
    e = ELEMENT_OF.get(row.get("firewallType") or "")
    return ELEMENTS[e] if e else CATEGORY_COLOUR[CATEGORY_PATH.get(row["cardCategory"], "none")]


def glyph_of(row):
    """An element card shows its element's glyph; every other card its category's pictogram."""
    e = ELEMENT_OF.get(row.get("firewallType") or "")
    if row["cardCategory"] == "Element" and e:
        return ELEMENT_GLYPHS[e]
    return PICTOGRAMS[CATEGORY_PATH.get(row["cardCategory"], "none")]


def card_art(colour, category, w=184, h=150, glyph=None):
    glyph = glyph or PICTOGRAMS[category]
    s = min(w, h) * 0.62 / 100
    return svg(w, h,
               f'<defs><radialGradient id="g" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="{colour}"/>'
               f'<stop offset="1" stop-color="{colour}" stop-opacity="0.4"/></radialGradient></defs>'
               f'<rect width="{w}" height="{h}" rx="14" fill="{NAVY1}"/><rect width="{w}" height="{h}" rx="14" fill="url(#g)"/>'
               + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff" fill-opacity="0.18"/>'
                         for x, y, r in [(w * 0.18, h * 0.25, 5), (w * 0.82, h * 0.2, 4), (w * 0.75, h * 0.8, 6),
                                         (w * 0.2, h * 0.78, 3)])
               + f'<g transform="translate({w/2 - 50*s},{h/2 - 50*s}) scale({s})" opacity="0.92">{glyph}</g>')


def art(rows):
    write(HAND + "card_frame.svg", svg(200, 280,
          f'<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#24366a"/>'
          f'<stop offset="1" stop-color="{NAVY0}"/></linearGradient></defs>'
          f'<rect x="2" y="2" width="196" height="276" rx="20" fill="url(#f)" stroke="{RIM}" stroke-opacity="0.9" '
          f'stroke-width="2"/><rect x="10" y="192" width="180" height="78" rx="12" fill="#0a1024" fill-opacity="0.6"/>'))
    write(HAND + "card_selected.svg", svg(212, 292,
          f'<rect x="3" y="3" width="206" height="286" rx="24" fill="none" stroke="{GOLD}" stroke-width="6"/>'))
    write(HAND + "cost_gem.svg", svg(64, 64,
          f'<circle cx="32" cy="32" r="29" fill="#0a1024" stroke="{GOLD}" stroke-width="4"/>'))
    write(HAND + "cooldown.svg", svg(200, 280, '<rect x="2" y="2" width="196" height="276" rx="20" fill="#050a18" '
                                               'fill-opacity="0.72"/>'))
    write(HAND + "guide_arrow.svg", svg(80, 90, f'<path d="M40 86 L76 44 L54 44 L54 4 L26 4 L26 44 L4 44 Z" fill="{GOLD}" '
                                               f'stroke="#fff" stroke-width="3"/>'))
    write(HAND + "hand_back.svg", svg(1080, 440,
          f'<defs><linearGradient id="h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NAVY1}" '
          f'stop-opacity="0.92"/><stop offset="1" stop-color="{NAVY0}"/></linearGradient></defs>'
          f'<rect x="0" y="0" width="1080" height="440" fill="url(#h)"/><rect x="0" y="0" width="1080" height="3" '
          f'fill="{RIM}" fill-opacity="0.6"/>'))
    write(HAND + "disable_cover.svg", svg(200, 100, '<rect width="200" height="100" fill="#050a18" fill-opacity="0.62"/>'))
    write(HAND + "mana_button.svg", svg(130, 130,
          f'<circle cx="65" cy="65" r="61" fill="#0a1024" stroke="{HOME}" stroke-width="4"/>'
          f'<circle cx="65" cy="65" r="44" fill="none" stroke="{HOME}" stroke-opacity="0.35" stroke-width="10"/>'))
    write(HAND + "mana_gauge.svg", svg(130, 130, f'<circle cx="65" cy="65" r="44" fill="none" stroke="{GOLD}" '
                                                 f'stroke-width="10"/>'))
    for name, colour, glyph in [
            ("run_play", HOME, '<path d="M56 40 L118 85 L56 130 Z" fill="#fff"/>'),
            ("run_wait", "#4a5680", '<path d="M52 36 h66 M52 134 h66 M60 40 Q85 85 60 130 M110 40 Q85 85 110 130" '
                                   'stroke="#fff" stroke-width="9" fill="none" stroke-linecap="round"/>'),
            ("run_stop", AWAY, '<rect x="55" y="55" width="60" height="60" rx="8" fill="#fff"/>')]:
        write(HAND + f"{name}.svg", svg(170, 170, f'<circle cx="85" cy="85" r="80" fill="{colour}" stroke="#fff" '
                                                  f'stroke-width="4"/>{glyph}'))
    write(HAND + "lock_cover.svg", svg(200, 100, f'<rect width="200" height="100" fill="{AWAY}" fill-opacity="0.3"/>'))
    write(HAND + "event_button.svg", svg(150, 150,
          f'<rect x="4" y="4" width="142" height="142" rx="28" fill="#3a1630" stroke="{AWAY}" stroke-width="4"/>'
          f'<g transform="translate(35,35) scale(0.8)">{PICTOGRAMS["spell"]}</g>'))
    write(HAND + "info_panel.svg", svg(920, 760,
          f'<rect x="2" y="2" width="916" height="756" rx="30" fill="#111b3c" stroke="{RIM}" stroke-width="2"/>'
          f'<rect x="300" y="40" width="580" height="4" rx="2" fill="{HOME}" fill-opacity="0.7"/>'))
    stripes = "".join(f'<path d="M{x} 0 l30 0 l-30 40 l-30 0 Z" fill="{AWAY}" fill-opacity="0.55"/>' for x in range(0, 1060, 60))
    write(HAND + "warning_back.svg", svg(1000, 220,
          f'<rect x="0" y="0" width="1000" height="220" rx="18" fill="#1a0b18" fill-opacity="0.92"/>'
          f'<g>{stripes}</g><g transform="translate(0,180)">{stripes}</g>'))
    write(HAND + "warning_border.svg", svg(1000, 220, f'<rect x="3" y="3" width="994" height="214" rx="18" fill="none" '
                                                      f'stroke="{AWAY}" stroke-width="6"/>'))
    write(SLOT + "tooltip_frame.svg", svg(96, 96, f'<rect x="2" y="2" width="92" height="92" rx="24" fill="#111b3c" '
                                                  f'fill-opacity="0.96" stroke="{RIM}" stroke-width="2"/>'))
    write(SLOT + "tooltip_sheet.sheet.json", json.dumps({"image": "tooltip_frame.svg", "sprites": [
        {"name": "frame", "rect": [0, 0, 96, 96], "border": [28, 28, 28, 28]}]}, indent=1) + "\n")
    write(SLOT + "tooltip_button.svg", svg(150, 100,
          f'<rect x="2" y="2" width="146" height="96" rx="22" fill="#111b3c" stroke="{HOME}" stroke-width="3"/>'
          + "".join(f'<rect x="{x}" y="30" width="32" height="40" rx="6" fill="{HOME}"/>' for x in (22, 59, 96))))
    write(HAND + "spark.svg", svg(32, 32, '<circle cx="16" cy="16" r="14" fill="#fff" fill-opacity="0.9"/>'))
    write(HAND + "dim.svg", svg(16, 16, '<rect width="16" height="16" fill="#03060f" fill-opacity="0.7"/>'))
    write(HAND + "lane_list.svg", svg(216, 1120,
          f'<rect x="2" y="2" width="212" height="1116" rx="22" fill="#0a1024" fill-opacity="0.94" stroke="{AWAY}" '
          f'stroke-width="3"/><rect x="20" y="88" width="176" height="3" rx="1.5" fill="{RIM}" fill-opacity="0.5"/>'))
    write(HAND + "reverse_button.svg", svg(300, 110, f'<rect x="2" y="2" width="296" height="106" rx="26" fill="{AWAY}" '
                                                    f'stroke="#fff" stroke-width="2"/>'))
    write(HAND + "accept_button.svg", svg(300, 110, f'<rect x="2" y="2" width="296" height="106" rx="26" fill="{HOME}" '
                                                   f'stroke="#fff" stroke-width="2"/>'))
    write(HAND + "close_button.svg", svg(80, 80, f'<circle cx="40" cy="40" r="36" fill="#0a1024" stroke="{RIM}" '
                                                f'stroke-width="2"/><path d="M26 26 L54 54 M54 26 L26 54" stroke="#fff" '
                                                f'stroke-width="7" stroke-linecap="round"/>'))
    write(SLOT + "strip_back.svg", svg(1080, 170,
          f'<rect x="0" y="0" width="1080" height="170" fill="#0a1330" fill-opacity="0.9"/><rect x="0" y="167" '
          f'width="1080" height="3" fill="{RIM}" fill-opacity="0.45"/>'))
    write(SLOT + "slot_frame.svg", svg(150, 150, f'<rect x="2" y="2" width="146" height="146" rx="22" fill="#14294f" '
                                                 f'stroke="{RIM}" stroke-width="2"/>'))
    write(SLOT + "slot_empty.svg", svg(150, 150, f'<rect x="4" y="4" width="142" height="142" rx="22" fill="none" '
                                                 f'stroke="{RIM}" stroke-opacity="0.35" stroke-width="3" '
                                                 f'stroke-dasharray="12 10"/>'))
    write(SLOT + "slot_deactive.svg", svg(150, 150, '<rect x="2" y="2" width="146" height="146" rx="22" fill="#050a18" '
                                                    'fill-opacity="0.55"/>'))
    write(SLOT + "slot_selected.svg", svg(164, 164, f'<rect x="3" y="3" width="158" height="158" rx="26" fill="none" '
                                                    f'stroke="{GOLD}" stroke-width="6"/>'))
    write(SLOT + "bar_back.svg", svg(130, 18, '<rect x="1" y="1" width="128" height="16" rx="8" fill="#050a18"/>'))
    write(SLOT + "bar_fill.svg", svg(130, 18, f'<rect x="1" y="1" width="128" height="16" rx="8" fill="{HOME}"/>'))
    write(SLOT + "token.svg", svg(56, 56, f'<circle cx="28" cy="28" r="25" fill="{GOLD}" stroke="#fff" stroke-width="3"/>'))
    write(SLOT + "food_token.svg", svg(56, 56, f'<circle cx="28" cy="28" r="25" fill="{ELEMENTS["earth"]}" stroke="#fff" '
                                               f'stroke-width="3"/>'))
    write(SLOT + "lock_cover.svg", svg(150, 150, f'<rect x="2" y="2" width="146" height="146" rx="22" fill="{AWAY}" '
                                                 f'fill-opacity="0.35" stroke="{AWAY}" stroke-width="3"/>'
                                                 f'<rect x="55" y="68" width="40" height="34" rx="6" fill="#fff"/>'
                                                 f'<path d="M62 68 v-10 a13 13 0 0 1 26 0 v10" fill="none" stroke="#fff" '
                                                 f'stroke-width="6"/>'))
    write(SLOT + "credit_pop.svg", svg(120, 60, f'<rect x="2" y="2" width="116" height="56" rx="28" fill="{GOLD}"/>'))
    write(SLOT + "element_panel.svg", svg(440, 150, f'<rect x="2" y="2" width="436" height="146" rx="30" fill="#111b3c" '
                                                    f'stroke="{RIM}" stroke-width="2"/>'))
    write(SLOT + "element_badge_back.svg", svg(96, 96, f'<circle cx="48" cy="48" r="44" fill="#0a1024" stroke="{RIM}" '
                                                       f'stroke-opacity="0.5" stroke-width="2"/>'))
    for e, colour in ELEMENTS.items():
        write(SLOT + f"element_badge_{e}.svg", svg(80, 80, f'<circle cx="40" cy="40" r="37" fill="{colour}" stroke="#fff" '
                                                          f'stroke-width="3"/><circle cx="40" cy="40" r="27" fill="#000" '
                                                          f'fill-opacity="0.22"/>'))
    write(SLOT + "detail_open.svg", svg(70, 70, f'<circle cx="35" cy="35" r="32" fill="{HOME}"/><path d="M24 28 L35 42 '
                                                f'L46 28" stroke="#fff" stroke-width="7" fill="none" stroke-linecap="round"/>'))
    write(SLOT + "detail_close.svg", svg(70, 70, f'<circle cx="35" cy="35" r="32" fill="{HOME}"/><path d="M24 42 L35 28 '
                                                 f'L46 42" stroke="#fff" stroke-width="7" fill="none" stroke-linecap="round"/>'))
    # Card faces and slot pictures, one per default card id, tinted by element or category.
    seen = set()
    for r in rows:
        d = r["num"][:2] + "0000" + r["num"][6:8]
        if d in seen:
            continue
        seen.add(d)
        cat = CATEGORY_PATH.get(r["cardCategory"], "none")
        write(f"Cards/{d}.svg", card_art(tint(r), cat, glyph=glyph_of(r)))
        if r["cardCategory"] in ("Tool", "Food", "Potion", "Element", "Treasure"):
            write(f"Cards/slot_{d}.svg", card_art(tint(r), cat, 130, 130, glyph_of(r)))
    write("Cards/slot_dummy.svg", card_art("#6b7aa6", "none", 130, 130))


# ---- templates -------------------------------------------------------------------------
def button(pressed="#b8c4dcff", disabled="#6b7088ff"):
    # The tint must be switched on, or the pressed and disabled colours never show.
    return {"type": "Button", "properties": {"transition": "ColorTint", "pressedColor": pressed, "disabledColor": disabled}}


def card_face(name="PlayCard", x=0, y=0, active=True, pad=0, vpad=0, arrow=(0, 196, 80, 90)):
    """One card widget (200 x 280, plus `pad` of touch area beside it and `vpad` below it in a
    scroller): art, cost gem, power, category icon, name, pick mark, cooldown, guide. The
    tutorial frames the whole card, its category icon or its cost. `arrow` is the guide
    arrow's place and size: above the card in a row, inside it where cards stack."""
    padded = pad or vpad
    face = image(HAND + "card_frame.png", True) if not padded else image(HAND + "dim.png", True, "#ffffff01")
    frame = [node("Frame", 0, 0, 200, 280, [image(HAND + "card_frame.png")])] if padded else []
    return node(name, x, y, 200 + pad, 280 + vpad, [face, button(), {"type": "PlayCardView", "properties": {
        "Selected": ".", "FocusCard": ".", "FocusCategory": "cardType", "FocusMana": "CostImage"}}], frame + [
        {**node("Image", 0, 48, 184, 150, [{"type": "RawImage", "properties": {"raycastTarget": False}}])},
        node("cardType", -72, 0, 44, 44, [image("UI/Ingame/ingame_sheet.png#category_icon20_none")], active=False),
        node("CostImage", -72, 112, 64, 64, [image(HAND + "cost_gem.png")], [
            node("Cost", 0, 0, 64, 64, [text("0", 38, GOLD)])]),
        node("PowerImg", 44, 112, 46, 46, [image("UI/Ingame/ingame_sheet.png#ingame_icon80_core")], [
            node("PowerText", 40, 0, 50, 50, [{"type": "Text", "properties": {"text": "0", "fontSize": 36, "bold": True,
                                                                           "color": "#ffffff", "alignment": "MiddleCenter"}}])],
             active=False),
        node("TestDesc", 0, -96, 196, 78, [{"type": "Text", "properties": {"text": "", "fontSize": 32, "color": "#ffffff",
                                                                          "alignment": "MiddleCenter", "wrap": True,
                                                                          "lineSpacing": 0.9}}]),
        stretch("cooltimeSlider", [{"type": "Image", "properties": {
            "sprite": HAND + "cooldown.png", "raycastTarget": False, "type": "Filled", "fillMethod": "Vertical",
            "fillOrigin": 0, "fillAmount": 0}}]),
        node("SelectedImage", 0, 0, 212, 292, [image(HAND + "card_selected.png")], active=False),
        node("guideArrow", *arrow, [image(HAND + "guide_arrow.png")], active=False),
    ], active=active)


HAND_Y = -740   # the card row's centre on the 1080 x 1920 reference (y up from the middle)


def hand_common(children):
    return [node("HandBackgroud", 0, -740, 1080, 440, [image(HAND + "hand_back.png")])] + children + [
        node("Btn_Mana", -450, -470, 130, 130, [image(HAND + "mana_button.png", True), button()], [
            node("Img_ManaGuage", 0, 0, 130, 130, [{"type": "Image", "properties": {
                "sprite": HAND + "mana_gauge.png", "raycastTarget": False, "type": "Filled", "fillMethod": "Radial360",
                "fillAmount": 0}}]),
            node("Txt_ManaGauge", 0, 0, 130, 60, [text("0", 36)])]),
        node("DisableCardPick", 0, -760, 1080, 400, [image(HAND + "disable_cover.png", True)], active=False),
        node("EventLineRemoveImg", 0, -760, 1080, 400, [image(HAND + "disable_cover.png", True, "#d43d4fff")], active=False),
    ]


def runner_hand():
    xs = [-420, -210, 0, 210]
    cards = [card_face(f"Card{i}", x, HAND_Y) for i, x in enumerate(xs)]
    places = [node(f"HandCardPlace{i}", x, HAND_Y, 200, 280) for i, x in enumerate(xs)]
    view = {"type": "RunnerHandView", "properties": {
        "CardViews": [f"PlayHand/Card{i}" for i in range(4)], "HandCardPlace": [f"Places/HandCardPlace{i}" for i in range(4)],
        "cardNextView": "NextCardPlace/NextCard", "PlayHand": "PlayHand", "NextCardPlace": "NextCardPlace",
        "go_GuideArrow": "GuideArrow"}}
    return stretch("RunnerHandView", [view, {"type": "RunnerHandPresenter", "properties": {
        "Hand": ".", "RunnerHand": ".", "EaseSlotCard": "EaseSlotCard"}}], hand_common([
            stretch("Places", [], places),
            stretch("PlayHand", [], cards),
            node("NextCardPlace", 420, -860, 200, 280, [], [card_face("NextCard", 0, 0)]),
            node("PlayRun", 420, -640, 170, 170, [image(HAND + "run_play.png", True), button()]),
            node("WaitRun", 420, -640, 170, 170, [image(HAND + "run_wait.png", True), button()], active=False),
            node("StopRun", 420, -640, 170, 170, [image(HAND + "run_stop.png", True), button()], active=False),
            node("DisableRun", 420, -640, 170, 170, [image(HAND + "run_wait.png", True, "#ffffff90")], active=False),
            node("LockCards", -105, HAND_Y, 840, 300, [image(HAND + "lock_cover.png", True)], active=False),
            # A slot card's flight from the hand to the strip, for whoever plays it.
            node("EaseSlotCard", 0, 0, 10, 10, [{"type": "EaseSlotCardComponent", "properties": {
                "SlotCard": "EaseSlotCard/SlotCard"}}], [
                node("SlotCard", 0, 0, 130, 130, [{"type": "RawImage", "properties": {"raycastTarget": False}}])]),
            # The guide's pointer over the hand, bobbing down towards the cards while shown.
            node("GuideArrow", -105, HAND_Y + 210, 80, 90, [{"type": "EaseHandComponent", "properties": {
                "BoxObject": "GuideArrow/Pointer", "toPosition": [0, -36, 0]}}], [
                node("Pointer", 0, 0, 80, 90, [image(HAND + "guide_arrow.png")])], active=False),
        ]))


def demon_hand():
    items = [card_face(f"Item{i}", 0, 0, pad=14) for i in range(6)]
    bar = node("SubHandView", -70, HAND_Y, 900, 300, [
        {"type": "ScrollRect", "properties": {"horizontal": True, "vertical": False, "content": "SubHandView/Viewport/Content",
                                              "viewport": "SubHandView/Viewport"}},
        {"type": "ReuseComponent", "properties": {"preload": [f"SubHandView/Viewport/Content/Item{i}" for i in range(6)]}},
        {"type": "EnterpriseSubHandView", "properties": {"reuseScoll": ".", "PlayCards": "SubHandView/Viewport/Content",
                                                         "myRoot": "."}}], [
        node("Viewport", 0, 0, 900, 300, [{"type": "Mask"}, image(HAND + "disable_cover.png", False, "#ffffff01")], [
            {"name": "Content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                                         "anchoredPosition": [0, -10], "sizeDelta": [0, 0]}, "children": items}])])
    return stretch("EnterpriseHandView", [
        {"type": "EnterpriseHandView", "properties": {"SubHandView": "SubHandView", "EventButton": "EventButton"}},
        {"type": "EnterpriseHandPresenter", "properties": {"Hand": ".", "enterpriseHand": ".", "HelperView": "HelperView",
                                                           "CardInfoView": "HandCardInfoView"}}],
        hand_common([
            bar,
            node("EventButton", 450, HAND_Y, 150, 150, [image(HAND + "event_button.png", True), button()]),
            node("HelperView", -70, HAND_Y, 900, 300, [image(HAND + "disable_cover.png", False, "#1c2a52ff")], [
                node("HelperText", 0, 0, 880, 200, [text("", 34)])], active=False),
            # A long press on an event card opens its card info over the whole screen.
            info_popup("HandCardInfoView", "HandCardInfoView/"),
        ]))


def lane_card_list():
    """The Demon's card list of one lane: a column over the lane's upper part (the board hangs it
    on the lane's UI line, whose rect it fills between these anchors), a close button on top and
    the fitting cards scrolling below it. Its paths are from the tower field view's root."""
    # The cards stack here: an arrow above one would lie on the name of the card over it, so it
    # points at the card's art instead, clear of its name, cost and power.
    items = [card_face(f"LaneCard{i}", 0, 0, vpad=16, arrow=(0, 44, 64, 72)) for i in range(6)]
    rect = {"anchorMin": [0, 0.204], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0]}
    viewport = {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "anchoredPosition": [0, -40], "sizeDelta": [-16, -96]},
                "components": [{"type": "Mask"}, image(HAND + "dim.png", False, "#ffffff01")],
                "children": [{"name": "Content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                                                          "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                              "children": items}]}
    return {"name": "SubHandView", "rect": rect, "components": [
        image(HAND + "lane_list.png", True),
        {"type": "ScrollRect", "properties": {"horizontal": False, "vertical": True,
                                              "content": "SubHandView/Viewport/Content", "viewport": "SubHandView/Viewport"}},
        {"type": "ReuseComponent", "properties": {"preload": [f"SubHandView/Viewport/Content/LaneCard{i}" for i in range(6)]}},
        {"type": "EnterpriseSubHandView", "properties": {"reuseScoll": ".", "PlayCards": "SubHandView/Viewport/Content",
                                                         "CloseSubHand": "SubHandView/CloseSubHand"}}],
            "children": [{"name": "CloseSubHand", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                                           "anchoredPosition": [0, -8], "sizeDelta": [72, 72]},
                          "components": [image(HAND + "close_button.png", True), button()]},
                         viewport]}


def info_popup(cls="SelectCardInfoView", at="", root=None):
    """The card info popup; `at` is its path from the instance root of the template holding it
    ("" when it is that root), `root` the object it covers when opened beside a lane or a hand."""
    props = {"playCardView": at + "Panel/Card", "acceptSprite": HAND + "accept_button.png",
             "reverseSprite": HAND + "reverse_button.png"}
    if root:
        props["rootParent"] = root
    return stretch(cls, [{"type": cls, "properties": props}], [
        stretch("CloseBackground", [image(HAND + "dim.png", True), {"type": "Button"}]),
        node("Panel", 0, 80, 920, 760, [image(HAND + "info_panel.png", True)], [
            node("Background", 0, 0, 920, 760, [image(HAND + "dim.png", True, "#ffffff00")]),
            card_face("Card", -280, 120),
            node("TitleText", 150, 300, 560, 70, [text("", 44, "#ffffff", "MiddleLeft")]),
            node("SkillText", 150, 120, 560, 220, [{"type": "Text", "properties": {
                "text": "", "fontSize": 34, "color": "#cfe6ff", "alignment": "UpperLeft", "wrap": True}}]),
            node("DescText", 0, -140, 840, 190, [{"type": "Text", "properties": {
                "text": "", "fontSize": 32, "color": "#ffffff", "alignment": "UpperLeft", "wrap": True}}]),
            node("CloseButton", 420, 340, 80, 80, [image(HAND + "close_button.png", True), button()]),
            node("AcceptButton", 0, -290, 300, 110, [image(HAND + "accept_button.png", True), button()], [
                node("AcceptBtnText", 0, 0, 300, 110, [text("", 38)])], active=False),
        ])])


def slot_dummy(cls):
    extra = [node("AniCredit", 0, 70, 120, 60, [image(SLOT + "credit_pop.png")], [
        node("CreditText", 0, 0, 120, 60, [text("+0", 34, NAVY0)])], active=False)] if cls == "RunnerSlotDummy" else []
    return node(cls, 0, 0, 150, 150, [{"type": cls}], [
        node("TouchBox", 0, 0, 150, 150, [image(SLOT + "slot_frame.png", True), {"type": "Toggle", "properties": {
            "isOn": False}}]),
        node("Active", 0, 4, 130, 130, [{"type": "RawImage", "properties": {"raycastTarget": False}}]),
        node("DeActive", 0, 0, 150, 150, [image(SLOT + "slot_deactive.png")], active=False),
        node("SelectedImage", 0, 0, 164, 164, [image(SLOT + "slot_selected.png")], active=False),
        node("Power", -50, 50, 46, 46, [image("UI/Ingame/ingame_sheet.png#ingame_icon80_core")], [
            node("PowerCount", 44, 0, 50, 46, [{"type": "Text", "properties": {"text": "0", "fontSize": 34, "bold": True,
                                                                             "color": "#ffffff"}}])], active=False),
        node("Cost", 50, 50, 50, 50, [image(HAND + "cost_gem.png")], [node("CostCount", 0, 0, 50, 50, [text("0", 32, GOLD)])],
             active=False),
        node("ProduceSlide", 0, -58, 130, 18, [image(SLOT + "bar_back.png"), {"type": "Slider", "properties": {
            "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}}], [stretch("Fill", [image(SLOT + "bar_fill.png")])],
             active=False),
        node("Token", 52, -44, 50, 50, [image(SLOT + "token.png")], [node("TokenText", 0, 0, 50, 50, [text("0", 32, NAVY0)])],
             active=False),
        node("FoodToken", -52, -44, 50, 50, [image(SLOT + "food_token.png")], [
            node("Food_TokenText", 0, 0, 50, 50, [text("0", 32, NAVY0)])], active=False),
        node("GuideButton", 0, 0, 150, 150, [image(b.ART + "guide_ring.png", True), {"type": "Button"}], active=False),
        node("LockCover", 0, 0, 150, 150, [image(SLOT + "lock_cover.png", True)], active=False),
        node("DummyName", 0, -100, 170, 40, [text("", 32)], active=False),
    ] + extra)


STRIP_Y = -330


def slot_strip(race):
    cls = "RunnerSlotView" if race == "Runner" else "EnterpriseSlotView"
    xs = [-420, -250, -80]
    places = [node(f"SlotPlace{i}", x, STRIP_Y, 150, 150, [image(SLOT + "slot_empty.png")]) for i, x in enumerate(xs)]
    elements = ["fire", "earth", "water", "light"]  # the panel holds element indexes 0..3
    holders, badges, moves = [], [], []
    for i, e in enumerate(elements):
        dummy = slot_dummy("RunnerSlotDummy")
        dummy["name"] = f"ElementSlot{i}"
        # Hidden while the panel is closed; opening fans them out above it, one slot wide apart.
        holders.append(node(f"SlotHolder{i}", 0, 0, 150, 150, [], [dummy], active=False))
        moves.append(node(f"MovingPos{i}", -260 + 160 * i, 170, 10, 10))
        badges.append(node(f"Badge{i}", -165 + 110 * i, 0, 96, 96, [image(SLOT + "element_badge_back.png"),
                                                                  {"type": "ElementSlotView"}], [
            node("img_Element", 0, 0, 80, 80, [image(SLOT + f"element_badge_{e}.png")]),
            node("txt_ElementPower", 0, -2, 76, 76, [{"type": "Text", "properties": {
                "text": "", "fontSize": 36, "bold": True, "color": "#ffffff", "alignment": "MiddleCenter"}}])]))
    panel = node("ElementView", 240, STRIP_Y, 440, 150, [image(SLOT + "element_panel.png"), {"type": "ElementView", "properties": {
        "Slots": [f"ElementView/SlotHolders/SlotHolder{i}/ElementSlot{i}" for i in range(4)],
        "ElementSlotViews": [f"ElementView/Badges/Badge{i}" for i in range(4)],
        "SlotHolders": [f"ElementView/SlotHolders/SlotHolder{i}" for i in range(4)],
        "movingPosList": [f"ElementView/MovingPos/MovingPos{i}" for i in range(4)],
        "Touch_Holder": "ElementView/Touch_Holder", "ElementHolder": "ElementView/ElementHolder"}}], [
        stretch("Badges", [], badges),
        stretch("MovingPos", [], moves),
        # The closed panel's cluster is its badges; the slot objects' holders are apart from it,
        # so the open panel can show them while it hides the cluster.
        node("ElementHolder", 0, 0, 10, 10),
        node("SlotHolders", 0, 0, 10, 10, [], holders),
        node("Touch_Holder", 0, 0, 440, 150, [], [node("Touch_Show", 0, 0, 440, 150, [image(HAND + "dim.png", True, "#ffffff01")])]),
        node("Btn_ShowDetail", 250, 0, 70, 70, [image(SLOT + "detail_open.png", True)]),
        node("Btn_HideDetail", 250, 0, 70, 70, [image(SLOT + "detail_close.png", True)], active=False),
    ])
    return stretch(cls, [{"type": cls, "properties": {
        "SlotPlaces": [f"Places/SlotPlace{i}" for i in range(3)], "ElementView_": "ElementView",
        "SlotBackgroud": "SlotBackgroud"}}], [
        node("SlotBackgroud", 0, STRIP_Y, 1080, 170, [image(SLOT + "strip_back.png")]),
        stretch("Places", [], places),
        panel if race == "Runner" else node("ElementView", 290, STRIP_Y, 10, 10, active=False),
    ])


def warning_banner():
    """The run warning banner node of both tower field views (hidden until a run starts)."""
    return node("RunnerWarningView", 0, 200, 1080, 260, [{"type": "RunnerWarningView"}], [
        node("WindowHolder", 0, 0, 1080, 260, [], [
            node("ContentHolder", 0, 0, 1000, 220, [], [
                node("Back", 0, 0, 1000, 220, [image(HAND + "warning_back.png")]),
                node("boarder", 0, 0, 1000, 220, [image(HAND + "warning_border.png", False, "#ffffff80")]),
                node("WarningText", 0, 10, 900, 100, [{"type": "Text", "properties": {
                    "text": "WARNING", "fontSize": 72, "bold": True, "color": AWAY, "alignment": "MiddleCenter"}}]),
                node("WarningSub", 0, -60, 900, 60, [text("RUNNER ACCESS", 36, "#ffffff")]),
            ])], active=False)])


def slot_tooltip():
    """The Demon's list of the Runner's equipment: a touch area on the board, the list frame
    growing downward from the top by one 140-unit row per slot, seven rows."""
    rows = []
    for i in range(7):
        rows.append(node(f"TooltipRow{i}", 0, 0, 920, 130, [{"type": "TooltipSlotView"}], [
            node("img_Slot", -390, 0, 110, 110, [{"type": "RawImage", "properties": {"raycastTarget": False}}]),
            node("txt_SlotTitle", 70, 34, 760, 50, [text("", 36, GOLD, "MiddleLeft")]),
            node("txt_SlotDesc", 70, -24, 760, 70, [{"type": "Text", "properties": {
                "text": "", "fontSize": 32, "color": "#ffffff", "alignment": "UpperLeft", "wrap": True}}]),
        ], active=False))
    top = {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1]}
    frame = {"name": "TooltipFrame", "rect": {**top, "anchoredPosition": [0, -170], "sizeDelta": [960, 150]},
             "components": [{"type": "Image", "properties": {"sprite": SLOT + "tooltip_sheet.png#frame", "type": "Sliced",
                                                              "raycastTarget": True}}],
             "children": [{"name": "TooltipGrid", "rect": {**top, "anchoredPosition": [0, -10], "sizeDelta": [920, 980]},
                           "components": [{"type": "GridLayoutGroup", "properties": {
                               "cellSize": [920, 130], "spacing": [0, 10], "constraint": "FixedColumnCount",
                               "constraintCount": 1}}], "children": rows}]}
    return stretch("SlotToolTipView", [{"type": "RunnerSlotToolTipView", "properties": {
        "parent": "TooltipParent", "rect_Tooltip": "TooltipFrame", "gridGroup": "TooltipGrid"}}], [
        node("Touch_ShowTooltip", -440, 860, 150, 100, [image(SLOT + "tooltip_button.png", True)]),
        stretch("TooltipParent", [], [stretch("Touch_HideTooltip", [image(HAND + "dim.png", True, "#ffffff80")]), frame])])


def templates():
    def dump(rel, n):
        write(rel, json.dumps(n, indent=1, ensure_ascii=False) + "\n")
    dump("InGame/Hand/PlayCard.prefab.json", card_face())
    # The HUD loads each side's hand by these keys.
    dump("InGame/RunnerHandView.prefab.json", runner_hand())
    dump("InGame/EnterpriseHandView.prefab.json", demon_hand())
    dump("InGame/Hand/SelectCardInfoView.prefab.json", info_popup())
    dump("InGame/FieldObject/RunnerSlotDummy.prefab.json", slot_dummy("RunnerSlotDummy"))
    dump("InGame/FieldObject/EnterpriseSlotDummy.prefab.json", slot_dummy("EnterpriseSlotDummy"))
    dump("InGame/Slot/RunnerSlotView.prefab.json", slot_strip("Runner"))
    dump("InGame/Slot/DemonSlotView.prefab.json", slot_strip("Demon"))
    dump("InGame/Slot/SlotToolTipView.prefab.json", slot_tooltip())
    # One-shot buff bursts at a lane's server or a creature's model, gone when spent.
    for name, colour in [("Spell", "#8a5ad6"), ("ReinForce", "#f29f3a"), ("Dominent", "#d9a63a"), ("Fortify", "#7f8fb0"),
                         ("ETC", "#31a4df")]:
        dump(f"Particle/{name}.prefab.json", node(name, 0, 0, 10, 10, [
            {"type": "ParticleEffect", "properties": {"duration": 0.6, "startLifetime": 0.6, "startSpeed": 220,
                                                      "startSize": 34, "burstCount": 18, "emitCount": 0, "loop": False,
                                                      "playOnEnable": True, "startColor": colour + "ff",
                                                      "sprite": HAND + "spark.png"}},
            {"type": "AutoDestroyPS"}]))


if __name__ == "__main__":
    b.art()
    b.templates()
    rows = json.load(open(os.path.join(b.ROOT, "..", "charts", "CardMetaEng.json")))["rows"]
    art(rows)
    templates()
