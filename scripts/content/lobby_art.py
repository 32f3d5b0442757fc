#!/usr/bin/env python3
"""Writes the lobby's templates and SVG art: the card tile and its small form, the deck page's
character carousel card and preset button, the top bar, the home page and the deck page of the
lobby screen, the card info popup and the character (skill) popup.

The lobby screen's other parts (pager, menu bar, widget wheel, mini loading) stay as they are
in content/resources/UI/Popup/PopupLobby.json; this script replaces its TopBar, Page_Home and
Page_Deck nodes.

Run from the repository root: python3 scripts/content/lobby_art.py
The output is committed; rerun after changing the layout or colours here.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from board_art import svg, write  # noqa: E402  (one writer for every art script)
from match_views_art import grad  # noqa: E402  (the same upright gradient)

RESOURCES = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources")
NAVY0, NAVY1, NAVY2 = "#0e1630", "#1c2a52", "#243a6e"
HOME, AWAY = "#31a4df", "#d43d4f"
GOLD, RIM, INK = "#f2d45c", "#cfe6ff", "#0a1126"
ELEMENTS = {"fire": "#e8573a", "earth": "#8bbf4a", "water": "#3a9be8", "light": "#f2d45c", "dark": "#8a5ad6"}
# Common, Rare, Epic, Legendary: the tile's frame and the card info's texts.
GRADES = ["#c9d3e6", "#3a9be8", "#a274f0", "#f2c14e"]
ART = "UI/Lobby/"
TOUCH = {"type": "TouchSound", "properties": {"soundFileName": "ui_touch"}}


def panel(w, h, top=NAVY2, bottom=NAVY0, rim=RIM, r=28, opacity=0.96):
    return svg(w, h, grad("g", top, bottom) +
               f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{r}" fill="url(#g)" fill-opacity="{opacity}" '
               f'stroke="{rim}" stroke-opacity="0.85" stroke-width="2"/>')


def pill(w, h, fill, rim="#ffffff", opacity=1.0, rim_opacity=0.85):
    return svg(w, h, f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)//2}" fill="{fill}" '
                     f'fill-opacity="{opacity}" stroke="{rim}" stroke-opacity="{rim_opacity}" stroke-width="2"/>')


def button_svg(w, h, top, bottom, rim="#e2f6ff", r=None):
    r = r if r is not None else h // 2 - 4
    return svg(w, h, grad("b", top, bottom) +
               f'<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="{r}" fill="url(#b)" stroke="{rim}" stroke-width="3"/>'
               f'<rect x="{r//2+10}" y="12" width="{w-r-20}" height="{h//4}" rx="{h//8}" fill="#ffffff" opacity="0.16"/>')


# ---- art -------------------------------------------------------------------------------
def art():
    # Card tile: the back of an empty slot (the first eight a deck needs, then the four more
    # it may hold), a white frame the grade tints, the shadow under the element and the
    # level-up mark.
    for name, rim, dash in [("tile_back_min", "#5a6c99", ""), ("tile_back_max", "#7a5aa6", ' stroke-dasharray="14 10"')]:
        write(ART + name + ".svg", svg(220, 300,
              f'<rect x="5" y="5" width="210" height="290" rx="22" fill="#0b1228" fill-opacity="0.82" stroke="{rim}" '
              f'stroke-width="4"{dash}/><path d="M110 120v60M80 150h60" stroke="{rim}" stroke-width="8" '
              f'stroke-linecap="round" opacity="0.8"/>'))
    write(ART + "tile_grade.svg", svg(220, 300,
          grad("g", "#1c2a52", "#0c1430") +
          '<rect x="3" y="3" width="214" height="294" rx="22" fill="#ffffff"/>'
          '<rect x="10" y="10" width="200" height="280" rx="16" fill="url(#g)"/>'))
    write(ART + "picture_frame.svg", svg(200, 164, '<rect x="1" y="1" width="198" height="162" rx="14" fill="none" '
                                                   'stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>'))
    write(ART + "element_shadow.svg", svg(64, 64, f'<circle cx="32" cy="32" r="30" fill="{INK}" fill-opacity="0.85" '
                                                  f'stroke="#ffffff" stroke-opacity="0.8" stroke-width="2"/>'))
    write(ART + "category_back.svg", svg(48, 48, f'<circle cx="24" cy="24" r="22" fill="{INK}" fill-opacity="0.85"/>'))
    write(ART + "icon_levelup.svg", svg(56, 56,
          f'<circle cx="28" cy="28" r="26" fill="#3fbf7f" stroke="#ffffff" stroke-width="3"/>'
          f'<path d="M28 12 L44 30 L34 30 L34 44 L22 44 L22 30 L12 30 Z" fill="#ffffff"/>'))
    write(ART + "slider_back.svg", pill(180, 26, "#050a1a", "#3b4d7a", 1))
    write(ART + "slider_fill.svg", pill(180, 26, HOME, HOME, 1))
    write(ART + "slider_fill_max.svg", pill(180, 26, GOLD, GOLD, 1))
    # Top bar: the experience gauge and the level badge on the class icon.
    write(ART + "exp_back.svg", pill(250, 30, "#050a1a", "#3b4d7a", 1))
    write(ART + "exp_fill.svg", pill(250, 30, "#5ed18a", "#5ed18a", 1))
    write(ART + "level_badge_small.svg", svg(56, 56, grad("g", HOME, "#1b4f8f") +
          f'<circle cx="28" cy="28" r="25" fill="url(#g)" stroke="#ffffff" stroke-width="3"/>'))
    # Home page.
    write(ART + "btn_profile.svg", svg(110, 110, grad("g", "#2d4680", "#142249") +
          f'<circle cx="55" cy="55" r="51" fill="url(#g)" stroke="{RIM}" stroke-width="3"/>'
          f'<circle cx="55" cy="44" r="17" fill="{RIM}"/><path d="M24 88 C28 64 82 64 86 88 Z" fill="{RIM}"/>'))
    write(ART + "btn_option.svg", svg(110, 110, grad("g", "#2d4680", "#142249") +
          f'<circle cx="55" cy="55" r="51" fill="url(#g)" stroke="{RIM}" stroke-width="3"/>'
          + "".join(f'<rect x="49" y="20" width="12" height="18" rx="3" fill="{RIM}" transform="rotate({a} 55 55)"/>'
                    for a in range(0, 360, 45)) +
          f'<circle cx="55" cy="55" r="22" fill="{RIM}"/><circle cx="55" cy="55" r="10" fill="#142249"/>'))
    write(ART + "rating_pill.svg", pill(300, 72, INK, GOLD, 0.92, 0.9))
    write(ART + "icon_trophy.svg", svg(64, 64,
          f'<path d="M16 8 H48 V24 C48 36 40 42 32 42 C24 42 16 36 16 24 Z" fill="{GOLD}"/>'
          f'<path d="M16 14 H6 C6 26 12 30 18 30 M48 14 H58 C58 26 52 30 46 30" fill="none" stroke="{GOLD}" stroke-width="4"/>'
          f'<rect x="28" y="42" width="8" height="10" fill="{GOLD}"/><rect x="18" y="52" width="28" height="7" rx="3" fill="{GOLD}"/>'))
    write(ART + "icon_deck_number.svg", svg(64, 64,
          f'<rect x="8" y="14" width="30" height="40" rx="5" fill="#8a5ad6" stroke="#ffffff" stroke-width="3" '
          f'transform="rotate(-12 23 34)"/><rect x="24" y="10" width="30" height="40" rx="5" fill="{HOME}" '
          f'stroke="#ffffff" stroke-width="3"/>'))
    write(ART + "info_chip.svg", pill(230, 70, INK, RIM, 0.9, 0.7))
    write(ART + "character_back.svg", svg(640, 640, '<defs><radialGradient id="r" cx="0.5" cy="0.45" r="0.55">'
          '<stop offset="0" stop-color="#ffffff" stop-opacity="0.75"/><stop offset="0.7" stop-color="#ffffff" '
          'stop-opacity="0.25"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
          '<circle cx="320" cy="320" r="318" fill="url(#r)"/>'))
    city = "".join(f'<rect x="{x}" y="{120-h}" width="{w}" height="{h}" fill="#0b1330" opacity="0.85"/>'
                   f'<rect x="{x+8}" y="{128-h}" width="6" height="8" fill="{GOLD}" opacity="0.5"/>'
                   for x, w, h in [(10, 30, 50), (46, 22, 74), (74, 36, 40), (116, 26, 64), (148, 40, 46), (194, 20, 70)])
    for name, colour, glyph in [
            ("banner_news", HOME, f'<rect x="72" y="44" width="76" height="62" rx="8" fill="#ffffff"/>'
                                  f'<rect x="82" y="54" width="26" height="20" fill="{HOME}"/>'
                                  f'<path d="M114 58 H138 M114 68 H138 M82 84 H138 M82 94 H128" stroke="{HOME}" '
                                  f'stroke-width="5"/>'),
            ("banner_guide", "#8a5ad6", f'<path d="M110 52 C94 42 78 42 64 46 V104 C78 100 94 100 110 110 Z" fill="#ffffff"/>'
                                        f'<path d="M110 52 C126 42 142 42 156 46 V104 C142 100 126 100 110 110 Z" '
                                        f'fill="#e4d6ff"/>')]:
        write(ART + name + ".svg", svg(220, 200, grad("g", colour, NAVY0) +
              f'<rect x="3" y="3" width="214" height="194" rx="26" fill="url(#g)" stroke="#ffffff" stroke-opacity="0.85" '
              f'stroke-width="3"/><g transform="translate(0,46)">{city}</g>{glyph}'))
    # Deck page: the carousel.
    write(ART + "carousel_card.svg", svg(220, 350, grad("g", "#ffffff", "#9fb0d0") +
          '<rect x="2" y="2" width="216" height="346" rx="26" fill="url(#g)"/>'))
    write(ART + "carousel_shade.svg", svg(220, 120, grad("s", "#0e1630", "#0e1630") +
          '<rect x="0" y="0" width="220" height="120" fill="#0e1630" fill-opacity="0.72"/>'))
    write(ART + "carousel_highlight.svg", svg(660, 440,
          f'<rect x="5" y="5" width="650" height="430" rx="34" fill="none" stroke="{GOLD}" stroke-width="8"/>'
          f'<rect x="14" y="14" width="632" height="412" rx="28" fill="none" stroke="#ffffff" stroke-opacity="0.5" '
          f'stroke-width="2"/>'))
    write(ART + "carousel_cursor.svg", svg(80, 40, f'<path d="M4 4 L76 4 L40 36 Z" fill="{GOLD}" stroke="#ffffff" '
                                                   f'stroke-width="3"/>'))
    for name, d in [("arrow_left", "M46 10 L16 40 L46 70"), ("arrow_right", "M24 10 L54 40 L24 70")]:
        write(ART + name + ".svg", svg(70, 80, f'<circle cx="35" cy="40" r="32" fill="{INK}" fill-opacity="0.8" '
                                               f'stroke="{RIM}" stroke-width="2"/><path d="{d}" fill="none" '
                                               f'stroke="#ffffff" stroke-width="8" stroke-linecap="round" '
                                               f'stroke-linejoin="round"/>'))
    write(ART + "lock_big.svg", svg(120, 130, f'<rect x="14" y="54" width="92" height="70" rx="14" fill="{INK}" '
                                              f'stroke="#ffffff" stroke-width="4"/><path d="M32 54 V38 a28 28 0 0 1 56 0 '
                                              f'V54" fill="none" stroke="#ffffff" stroke-width="10"/>'
                                              f'<circle cx="60" cy="86" r="10" fill="#ffffff"/>'))
    # Deck page: the equip area.
    write(ART + "filter_on.svg", pill(230, 76, HOME, "#ffffff", 1))
    write(ART + "filter_off.svg", pill(230, 76, "#14204a", RIM, 0.95, 0.6))
    write(ART + "btn_hint.svg", svg(84, 84, f'<circle cx="42" cy="42" r="38" fill="#2d4680" stroke="#ffffff" '
                                            f'stroke-width="3"/><path d="M30 32 C30 20 54 20 54 32 C54 42 42 42 42 52" '
                                            f'fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
                                            f'<circle cx="42" cy="64" r="5" fill="#ffffff"/>'))
    write(ART + "support_button.svg", pill(300, 76, "#8a5ad6", "#e4d6ff", 1))
    write(ART + "panel_equip.svg", panel(1040, 1240, "#15234a", "#0b1228", RIM, 36, 0.9))
    write(ART + "panel_buy.svg", panel(980, 980, "#2a1f4f", "#120f2a", GOLD, 30, 0.97))
    write(ART + "btn_buy_character.svg", button_svg(420, 120, "#f2c14e", "#c0761f", "#fff4d6"))
    write(ART + "btn_cards_detail.svg", button_svg(420, 120, "#3c5aa0", "#1e2f66", RIM))
    write(ART + "panel_standby_list.svg", panel(1040, 480, "#131f44", "#0b1228", RIM, 30, 0.85))
    write(ART + "panel_change.svg", panel(1040, 200, "#3a2a14", "#1a1208", GOLD, 30, 0.95))
    write(ART + "panel_tooltip.svg", panel(300, 600, "#2a3f78", "#101a3c", "#ffffff", 26, 0.98))
    write(ART + "btn_tip_info.svg", button_svg(260, 84, "#5a6c99", "#2d3a5e", RIM))
    write(ART + "btn_tip_use.svg", button_svg(260, 84, "#47c3f4", "#1f6fb8", "#e2f6ff"))
    write(ART + "btn_tip_remove.svg", button_svg(260, 84, "#e0606f", "#9c2838", "#ffe0e4"))
    # Card info popup.
    write(ART + "panel_card_info.svg", panel(960, 1480, "#1a2850", "#0d1532", RIM, 44, 0.98))
    write(ART + "page_panel.svg", panel(880, 700, "#15234a", "#0b1228", RIM, 30, 0.9))
    write(ART + "mark_on.svg", svg(36, 36, f'<circle cx="18" cy="18" r="14" fill="{HOME}" stroke="#ffffff" stroke-width="3"/>'))
    write(ART + "mark_off.svg", svg(36, 36, f'<circle cx="18" cy="18" r="12" fill="none" stroke="{RIM}" stroke-width="3"/>'))
    for i, c in enumerate(GRADES):
        write(ART + f"grade_box_{i}.svg", pill(220, 56, c, "#ffffff", 0.95))
        write(ART + f"type_box_{i}.svg", pill(220, 56, INK, c, 0.9, 1))
    write(ART + "btn_levelup.svg", button_svg(420, 120, "#5ed18a", "#23804a", "#e6ffef"))
    write(ART + "btn_exchange.svg", button_svg(420, 120, "#f2c14e", "#c0761f", "#fff4d6"))
    write(ART + "btn_use.svg", button_svg(300, 120, "#47c3f4", "#1f6fb8", "#e2f6ff"))
    write(ART + "btn_remove.svg", button_svg(300, 120, "#e0606f", "#9c2838", "#ffe0e4"))
    write(ART + "btn_close.svg", button_svg(300, 120, "#5a6c99", "#2d3a5e", RIM))
    write(ART + "panel_exchange.svg", panel(860, 900, "#3a2a14", "#120d06", GOLD, 36, 0.99))
    write(ART + "btn_step.svg", button_svg(160, 96, "#3c5aa0", "#1e2f66", RIM))
    write(ART + "count_box.svg", pill(360, 96, INK, GOLD, 0.95, 1))
    # Character (skill) popup.
    write(ART + "panel_character.svg", panel(980, 1600, "#1a2850", "#0d1532", RIM, 44, 0.98))
    write(ART + "skill_slot.svg", panel(880, 170, "#1d2f60", "#101a3c", RIM, 26, 0.95))
    write(ART + "skill_icon.svg", svg(120, 120, grad("g", "#8a5ad6", "#3a2a7a") +
          f'<circle cx="60" cy="60" r="56" fill="url(#g)" stroke="#ffffff" stroke-width="3"/>'
          f'<path d="M60 22 L70 50 L98 50 L76 68 L84 96 L60 80 L36 96 L44 68 L22 50 L50 50 Z" fill="#ffffff"/>'))
    write(ART + "btn_upgrade.svg", button_svg(200, 96, "#ffffff", "#c9d3e6", "#ffffff"))
    write(ART + "btn_small.svg", button_svg(220, 88, "#3c5aa0", "#1e2f66", RIM))
    write(ART + "panel_skill_window.svg", panel(900, 1000, "#243a6e", "#0e1630", GOLD, 36, 0.99))
    write(ART + "skill_card.svg", panel(360, 440, "#2a3f78", "#101a3c", "#ffffff", 26, 0.98))
    write(ART + "skill_arrow.svg", svg(90, 80, f'<path d="M6 28 H50 V8 L86 40 L50 72 V52 H6 Z" fill="{GOLD}"/>'))


# ---- template helpers ------------------------------------------------------------------
def node(name, x=0, y=0, w=100, h=100, comps=None, children=None, active=True, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
         scale=None):
    n = {"name": name, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
                                "anchoredPosition": [x, y], "sizeDelta": [w, h]}}
    if scale is not None:
        n["scale"] = scale
    if not active:
        n["active"] = False
    n["components"] = comps or []
    n["children"] = children or []
    return n


def stretch(name, comps=None, children=None, active=True, inset=0):
    n = {"name": name, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}}
    if not active:
        n["active"] = False
    n["components"] = comps or []
    n["children"] = children or []
    return n


def image(sprite, raycast=False, color=None, aspect=False):
    p = {"raycastTarget": raycast}
    if sprite:
        p["sprite"] = sprite
    if color:
        p["color"] = color
    if aspect:
        p["preserveAspect"] = True
    return {"type": "Image", "properties": p}


def raw(raycast=False):
    return {"type": "RawImage", "properties": {"raycastTarget": raycast}}


def text(t="", size=36, color="#ffffff", align="MiddleCenter", bold=False, wrap=True, rich=False):
    p = {"text": t, "fontSize": size, "color": color, "bold": bold, "alignment": align, "wrap": wrap,
         "raycastTarget": False}
    if rich:
        p["richText"] = True
    return {"type": "Text", "properties": p}


def label(name, x, y, w, h, t="", size=36, color="#ffffff", align="MiddleCenter", bold=False, active=True, rich=False):
    return node(name, x, y, w, h, [text(t, size, color, align, bold, rich=rich)], active=active)


def caption(name, sid, x, y, w, h, size=36, color="#ffffff", align="MiddleCenter", bold=True):
    """A fixed label: the string table's text of `sid` in the current language."""
    return node(name, x, y, w, h, [text("", size, color, align, bold), comp("StringMetaComponent", Id=sid)])


def button(name, x, y, w, h, sprite, caption=None, size=40, color="#ffffff", active=True, children=None):
    kids = list(children or [])
    if caption is not None:
        kids.append(label(caption, 0, 0, w - 20, h - 10, "", size, color, bold=True))
    return node(name, x, y, w, h, [image(sprite, True), TOUCH], kids, active)


def slider(name, x, y, w, h, back, fill):
    # An empty handle of its own: the slider binds "Handle" and would otherwise take the first
    # object of that name anywhere in the screen.
    return node(name, x, y, w, h, [image(back), {"type": "Slider", "properties": {
        "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}}], [stretch("Fill", [image(fill)]),
                                                                              node("Handle", 0, 0, 0, 0)])


def from_top(n):
    """The node's children placed from its top edge (y downwards negative), not its middle."""
    for c in n["children"]:
        c["rect"]["anchorMin"] = [0.5, 1]
        c["rect"]["anchorMax"] = [0.5, 1]
    return n


def comp(type_, **props):
    return {"type": type_, "properties": props}


def dump_resource(rel, n):
    write(rel, json.dumps(n, indent=1, ensure_ascii=False) + "\n", root=RESOURCES)


# ---- card tile -------------------------------------------------------------------------
def card_tile(name="CardEquipView", kind="CardEquipView"):
    """220 x 300: picture, credit, element with power, category, grade, name, level progress,
    level-up mark, support marker and the blink splash."""
    return node(name, 0, 0, 220, 300, [comp(kind, colors=GRADES)], [
        stretch("TouchImage", [image(ART + "tile_back_min.png", True)]),
        stretch("CardParent", children=[
            stretch("Grade", [image(ART + "tile_grade.png", color=GRADES[0])]),
            node("CardImage", 0, 50, 196, 160, [raw()]),
            node("PictureFrame", 0, 50, 200, 164, [image(ART + "picture_frame.png")]),
            node("ManaBadge", -78, 118, 60, 60, [image(ART + "cost_badge.png")], [
                label("CardMana", 0, 0, 60, 60, "", 36, "#ffffff", bold=True)]),
            node("CardElementShadow", 78, 118, 64, 64, [image(ART + "element_shadow.png")]),
            node("CardElement", 78, 118, 50, 50, [image(ART + "icon_element_fire.png")]),
            label("ElementPower", 78, 84, 70, 36, "", 30, GOLD, bold=True),
            node("CategoryBack", -82, -10, 48, 48, [image(ART + "category_back.png")], [
                node("CardType", 0, 0, 36, 36, [image(ART + "icon_creature.png")])]),
            label("TxT_Grade", 40, -10, 130, 32, "", 22, "#ffffff", "MiddleRight", True),
            label("txt_Name", 0, -56, 206, 60, "", 26, "#ffffff", bold=True),
            # The bottom row: the level on the left, then the bar, with the level-up mark at its
            # end; the name above keeps its two lines clear of both.
            label("txt_Level", -72, -114, 56, 28, "", 22, "#cfe3ff", "MiddleLeft", True),
            slider("SliderProgress", 28, -114, 136, 26, ART + "slider_back.png", ART + "slider_fill.png"),
            label("ProgressText", 28, -114, 136, 26, "", 22, "#ffffff", bold=True),
            node("Go_LevelUpIcon", 90, -111, 46, 46, [image(ART + "icon_levelup.png")], active=False),
            node("AnotherThemaRect", -58, -84, 96, 40, [image(ART + "support_pill.png")], [
                label("AnotherThemaText", 0, 0, 96, 40, "", 24, "#ffffff", bold=True)], active=False),
        ]),
        stretch("Splash", [image(ART + "tile_splash.png", color="#ffffff00")], active=False),
    ])


# ---- deck page parts --------------------------------------------------------------------
def character_card():
    """One card of the carousel: a small card (220 x 350) that grows to 620 x 400 in the middle."""
    return node("CharacterDeckView", 0, 0, 220, 350, [comp("CharacterDeckView"), comp("LayoutElement",
                                                                                      preferredWidth=220,
                                                                                      preferredHeight=350)], [
        stretch("Card", children=[
            stretch("BaseButton", [image(ART + "carousel_card.png", True, "#31a4df")]),
            node("CharacterImage", 0, 10, 320, 340, [image(ART + "portrait_ellie.png", aspect=True)]),
            node("Shade", 0, 0, 0, 120, [image(ART + "carousel_shade.png")], anchor=(0, 0), pivot=(0.5, 0)),
            label("TxTCharacterLevelTop", 0, 40, 200, 50, "", 34, "#ffffff", bold=True),
            label("TxTCharacterLevelBottom", -150, 34, 200, 50, "", 34, "#ffffff", "MiddleLeft", True),
            label("TxTCharacterType", 100, 34, 360, 50, "", 32, "#ffffff", "MiddleRight", True),
            node("Img_CharacterType", -190, 140, 150, 44, [image(ART + "badge_runner.png")], [
                label("txt_Race", 0, 0, 150, 44, "", 26, "#ffffff", bold=True)]),
            # The character's rating, marked as one by its trophy (the middle card only).
            dict(label("CharacterRating", 22, -150, 110, 40, "", 28, GOLD, "MiddleLeft", True),
                 children=[node("Trophy", -79, 0, 38, 38, [image(ART + "icon_trophy.png")])]),
            node("Lock", 0, 20, 100, 110, [image(ART + "lock_big.png")], active=False),
        ]),
    ])


def fix_shade(n):
    # The shade spans the card's width at its bottom.
    for c in n["children"]:
        if c["name"] == "Card":
            for k in c["children"]:
                if k["name"] == "Shade":
                    k["rect"].update({"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                      "anchoredPosition": [0, 0], "sizeDelta": [0, 120]})
                for name, y in [("TxTCharacterLevelTop", 40), ("TxTCharacterLevelBottom", 40), ("TxTCharacterType", 40)]:
                    if k["name"] == name:
                        k["rect"].update({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0]})
                        k["rect"]["anchoredPosition"][1] = y
                if k["name"] == "CharacterRating":
                    k["rect"].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1]})
                    k["rect"]["anchoredPosition"][1] = -34
                if k["name"] == "Img_CharacterType":
                    k["rect"].update({"anchorMin": [0, 1], "anchorMax": [0, 1]})
                    k["rect"]["anchoredPosition"] = [96, -40]
    return n


def preset_slot():
    return node("PresetSlotView", 0, 0, 110, 84, [comp("PresetSlotView")], [
        node("PresetBtn", 0, 0, 110, 84, [image(ART + "preset_tab.png", True), TOUCH]),
        label("NumberText", 0, 0, 110, 84, "", 42, "#ffffff", bold=True),
        node("LockImage", 0, 0, 44, 44, [image(ART + "lock_small.png")]),
    ])


MINI = 140 / 220  # the buy panel's small tiles: 140 x 190


def scaled(n, k):
    """The same node tree drawn k times as large (positions, sizes and font sizes)."""
    r = n["rect"]
    r["anchoredPosition"] = [round(v * k, 1) for v in r["anchoredPosition"]]
    r["sizeDelta"] = [round(v * k, 1) for v in r["sizeDelta"]]
    for c in n.get("components", []):
        props = c.get("properties", {})
        if c["type"] == "Text" and "fontSize" in props:
            props["fontSize"] = max(14, round(props["fontSize"] * k))
    for child in n.get("children", []):
        scaled(child, k)
    return n


def mini_tile():
    n = scaled(card_tile("MiniDeckView", "MiniDeckView"), MINI)
    n["rect"]["sizeDelta"] = [140, 190]
    return n


# ---- lobby screen parts ------------------------------------------------------------------
def top_bar():
    def info(name, x, icon, kind):
        return node(name, x, 0, 250, 70, [image(ART + "pill.png"), comp("LobbyTopInfoView")], [
            node("Icon", -100, 0, 58, 58, [image(ART + icon)]),
            label("ValueText", -6, 0, 150, 60, "0", 36, "#ffe7a3" if kind == "gold" else "#d6f3ff", "MiddleRight", True),
            node("PlusButton", 104, 0, 56, 56, [image(ART + "btn_plus.png", True), TOUCH]),
        ])
    return node("TopBar", 0, 0, 0, 150, [image(ART + "panel_top.png"), comp("LobbyTopView", InfoViewList=[
        "InfoGold", "InfoDia"]), comp("LobbyTopPresenter")], [
        node("AccountClassIcon", -470, 4, 104, 104, [image("UI/Shop/class_bronze.png", aspect=True)]),
        node("AccountView", -275, 0, 300, 90, [comp("GaugeSliderWithText", txt_Num="txt_Num", slider_Gauge="slider_Gauge")], [
            caption("txt_Caption", "ACCOUNT_EXP", 20, 24, 260, 36, 26, "#9fc3e8", "MiddleLeft"),
            slider("slider_Gauge", 20, -14, 250, 30, ART + "exp_back.png", ART + "exp_fill.png"),
            node("LevelBadge", -142, -26, 56, 56, [image(ART + "level_badge_small.png")], [
                label("txt_Num", 0, 0, 56, 56, "1", 30, "#ffffff", bold=True)]),
        ]),
        info("InfoGold", 135, "icon_gold.png", "gold"),
        info("InfoDia", 400, "icon_dia.png", "dia"),
    ], anchor=(0, 1))


def top_bar_node():
    n = top_bar()
    n["rect"].update({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                      "sizeDelta": [0, 150]})
    return n


def home_page():
    chip = lambda name, x, icon, label_name: node(name, x, -192, 230, 70, [image(ART + "info_chip.png")], [
        node("Icon", -80, 0, 50, 50, [image(ART + icon)]) if icon else node("Icon", 0, 0, 0, 0, active=False),
        label(label_name, 20 if icon else 0, 0, 170 if icon else 210, 60, "", 34, "#ffffff", bold=True)])
    return stretch("Page_Home", [comp("LobbyHomeView"), comp("LobbyHomePresenter")], [
        # The player: profile, name and guild; the rating of all characters; the options.
        button("Profile", -470, 735, 110, 110, ART + "btn_profile.png"),
        label("UserNameText", -160, 752, 480, 56, "", 42, "#ffffff", "MiddleLeft", True),
        label("GuildNameText", -160, 706, 480, 40, "", 28, "#9fc3e8", "MiddleLeft"),
        node("GuildIcon", -390, 706, 36, 36, [image(ART + "icon_deck.png")], active=False),
        node("RatingPill", 250, 735, 300, 72, [image(ART + "rating_pill.png")], [
            node("Icon", -112, 0, 52, 52, [image(ART + "icon_trophy.png")]),
            label("RatingText", 24, 0, 220, 60, "0", 38, GOLD, "MiddleCenter", True)]),
        button("Option", 470, 735, 110, 110, ART + "btn_option.png"),
        # The selected character.
        label("TxT_CharacterName", 0, 625, 700, 84, "", 66, "#ffffff", bold=True),
        label("txt_CharStyle", 0, 560, 700, 48, "", 36, "#9fc3e8"),
        node("img_Race", 0, 505, 220, 56, [image(ART + "badge_runner.png")], [
            label("txt_Race", 0, 0, 220, 56, "", 32, "#ffffff", bold=True)]),
        node("CharacterBack", 0, 150, 660, 660, [image(ART + "character_back.png", color="#31a4df")]),
        node("Spot", 0, 150, 800, 800, [image(ART + "spotlight.png")]),
        node("CharacterImage", 0, 140, 600, 740, [image(ART + "portrait_ellie.png", True, aspect=True)]),
        chip("LevelChip", -250, None, "TxT_CharacterLv"),
        chip("RankChip", 0, "icon_trophy.png", "TxT_CharacrterRank"),
        chip("DeckChip", 250, "icon_deck_number.png", "TxT_DeckNumber"),
        # Two banners leading to the game's pages.
        button("LeftBanner", -420, 20, 220, 200, ART + "banner_news.png", children=[
            caption("txt_LeftBanner", "BANNER_NEWS", 0, -70, 200, 44, 30)]),
        button("RightBanner", 420, 20, 220, 200, ART + "banner_guide.png", children=[
            caption("txt_RightBanner", "BANNER_GUIDE", 0, -70, 200, 44, 30)]),
        button("PlayButton", 0, -545, 640, 170, ART + "btn_play.png", children=[
            label("txt_Play", 0, 4, 600, 150, "", 64, "#ffffff", bold=True)]),
        button("TrainingPlayButton", 0, -690, 460, 110, ART + "btn_training.png", children=[
            label("txt_Training", 0, 0, 440, 100, "", 42, "#e4d6ff", bold=True)]),
    ])


# The deck page's scroll content, top to bottom (content y grows downwards).
DECK_TITLE_H, CAROUSEL_H, EQUIP_H, LIST_BASE_H, LIST_CARD_H = 100, 470, 1270, 90, 330
CHANGE_MIN_H = 210
VIEW_H = 1620


def deck_page():
    cell_w, cell_h, gap = 230, 300, 16
    tiles_top = 300  # from the top of the equip area

    def filter_button(name, x, sid):
        return button(name, x, -250, 230, 76, ART + "filter_off.png", children=[
            caption(name.replace("ViewBtn", "Caption"), sid, 0, 0, 220, 70, 32)])

    equip = node("EquipArea", 0, 0, 1040, EQUIP_H, [
        image(ART + "panel_equip.png"),
        comp("LayoutElement", preferredHeight=EQUIP_H, preferredWidth=1040),
        comp("LobbyDeckEquipView", selectButton=ART + "filter_on.png", unSelectButton=ART + "filter_off.png",
             minBack=ART + "tile_back_min.png", maxBack=ART + "tile_back_max.png", spaceW=20),
        comp("LobbyDeckEquipPresenter")], [
        node("PresetParent", -300, -70, 110, 84, anchor=(0.5, 1)),
        button("AnotherThemaCardBtn", 260, -70, 300, 76, ART + "support_button.png", children=[
            label("txt_Support", 0, 0, 290, 70, "", 32, "#ffffff", bold=True)]),
        label("TotalManaText", 0, -158, 960, 50, "", 34, "#cfe3ff", "MiddleRight"),
        filter_button("AllViewBtn", -372, "DECK_FILTER_ALL"),
        filter_button("CreatureViewBtn", -124, "DECK_FILTER_CREATURE"),
        filter_button("TreasureViewBtn", 124, "DECK_FILTER_TREASURE"),
        filter_button("EventViewBtn", 372, "DECK_FILTER_EVENT"),
        node("DeckDevilParent", 0, -tiles_top, 4 * cell_w + 3 * gap, 3 * cell_h + 2 * gap, [comp(
            "GridLayoutGroup", cellSize=[cell_w, cell_h], spacing=[gap, gap], constraint="FixedColumnCount",
            constraintCount=4, childAlignment="UpperCenter")], anchor=(0.5, 1), pivot=(0.5, 1)),
        # A character not owned yet: the buy panel over the tiles (the filter row stays clear).
        node("goCharacterBuyPanel", 0, -tiles_top, 980, 960, [image(ART + "panel_buy.png", True)], [
            node("img_Character", -290, 300, 300, 320, [raw()]),
            label("txt_CharacterType", 160, 425, 580, 50, "", 36, "#d9c8ff", "MiddleLeft", True),
            label("txt_BuyPrice", 160, 365, 580, 60, "", 46, GOLD, "MiddleLeft", True, rich=True),
            button("Btn_Buy", 160, 272, 420, 100, ART + "btn_buy_character.png", children=[caption("txt_Buy", "BUY", 0, 0, 400, 92, 42)]),
            button("Btn_DetailCardsInfo", 160, 168, 420, 90, ART + "btn_cards_detail.png", children=[caption("txt_DetailCardsInfo", "CARD_LIST", 0, 0, 400, 84, 34)]),
            node("rt_GridSizeDefault", 0, -180, 4 * 140 + 3 * 14 + 45, 3 * 190 + 2 * 10, [], [
                stretch("grid", [comp("GridLayoutGroup", cellSize=[140, 190], spacing=[14, 10],
                                      constraint="FixedColumnCount", constraintCount=4, childAlignment="UpperCenter")])]),
        ], active=False, anchor=(0.5, 1), pivot=(0.5, 1)),
    ])

    def standby(name, sid):
        return from_top(node(name, 0, 0, 1040, LIST_BASE_H + LIST_CARD_H, [
            image(ART + "panel_standby_list.png"),
            comp("LayoutElement", preferredWidth=1040, minHeight=LIST_BASE_H + LIST_CARD_H),
            comp("LobbyDeckCardView", cardSizeY=LIST_CARD_H, baseSizeY=LIST_BASE_H),
            comp("LobbyDeckCardPresenter")], [
            caption("txt_Title", sid, -40, -45, 900, 50, 34, "#9fc3e8", "MiddleLeft"),
            node("UsedScroll", 0, -LIST_BASE_H, 4 * cell_w + 3 * gap, LIST_CARD_H, [comp("InnerReUsedScroll", RowMaxCount=4)],
                 [node("Parent", 0, 0, 4 * cell_w + 3 * gap, LIST_CARD_H, [comp(
                     "GridLayoutGroup", cellSize=[cell_w, cell_h], spacing=[gap, cell_h // 10],
                     constraint="FixedColumnCount", constraintCount=4, childAlignment="UpperCenter")],
                     anchor=(0.5, 1), pivot=(0.5, 1))], anchor=(0.5, 1), pivot=(0.5, 1)),
        ]))
    from_top(equip)

    change = node("ChangeDeck", 0, 0, 1040, 0, [comp("LayoutElement", preferredWidth=1040, minHeight=0),
                                                 comp("LobbyChangeDeckView", layoutMinHeight=CHANGE_MIN_H)], [
        node("windowObject", 0, 0, 1040, 200, [image(ART + "panel_change.png", True)], [
            node("cardImage", -400, 0, 150, 122, [raw()]),
            caption("txt_Change", "MSG_DECK_CHANGE_PICK", 90, 0, 780, 160, 38, GOLD)], active=False)])

    tooltip = node("SelectCardToolTipView", 0, 0, 300, 620, [comp("SelectCardToolTipView"),
                                                             comp("LayoutElement", ignoreLayout=True)], [
        node("ChoiceDeckWindow", 0, 0, 300, 620, [image(ART + "panel_tooltip.png", True),
                                                    comp("ShakeAnimation", isTouchPlay=False)], [
            node("Card", 0, 140, 220, 300),
            label("NameTxt", 0, -50, 280, 64, "", 32, "#ffffff", bold=True),
            node("anotherCardWindow", 0, 8, 120, 40, [image(ART + "support_pill.png")], [
                label("AnotherCardTxt", 0, 0, 120, 40, "", 24, "#ffffff", bold=True)], active=False),
            button("ChoiceDeckInfo", 0, -135, 260, 84, ART + "btn_tip_info.png", children=[caption("txt_Info", "INFO", 0, 0, 240, 80, 34)]),
            button("ChoiceDeckUse", 0, -235, 260, 84, ART + "btn_tip_use.png", children=[caption("txt_Use", "USE", 0, 0, 240, 80, 34)]),
            button("ChoiceDeckRemove", 0, -235, 260, 84, ART + "btn_tip_remove.png", children=[caption("txt_Remove", "REMOVE", 0, 0, 240, 80, 34)]),
        ], active=False)], anchor=(0.5, 1), pivot=(0.5, 1))

    carousel = node("Carousel", 0, 0, 1080, CAROUSEL_H, [comp("LayoutElement", preferredWidth=1080,
                                                                  preferredHeight=CAROUSEL_H),
                                                             comp("LobbyDeckCharacterView", Arrows=["ArrowLeft", "ArrowRight"]),
                                                             comp("LobbyDeckCharacterPresenter")], [
        node("ScrollRectSnap", 0, 0, 1080, CAROUSEL_H, [image(None, True, "#ffffff01"), comp("Mask", showMaskGraphic=False),
                                                       comp("CharacterCardRectScroll", horizontal=True, vertical=False,
                                                            movementType="Unrestricted", inertia=True,
                                                            decelerationRate=0.135, DragSensitivity=15)], [
            node("Content", 0, 0, 1080, CAROUSEL_H, [comp("HorizontalLayoutGroup", spacing=26, childAlignment="MiddleLeft",
                                                        childControlWidth=True, childControlHeight=True,
                                                        padding=[430, 430, 0, 0])],
                 anchor=(0, 0.5), pivot=(0, 0.5))]),
        node("RectSlideBound", 0, 0, 10, 10),
        node("Highlight", 0, 0, 660, 440, [image(ART + "carousel_highlight.png")]),
        node("CenterCursor", 0, 210, 80, 40, [image(ART + "carousel_cursor.png")], active=False),
        node("ArrowLeft", -352, 0, 56, 64, [image(ART + "arrow_left.png")]),
        node("ArrowRight", 352, 0, 56, 64, [image(ART + "arrow_right.png")]),
    ])
    title = node("TitleRow", 0, 0, 1080, DECK_TITLE_H, [comp("LayoutElement", preferredWidth=1080,
                                                                 preferredHeight=DECK_TITLE_H)], [
        label("NameText", -40, 0, 900, 80, "", 50, "#ffffff", "MiddleLeft", True),
        button("HintBtn", 470, 0, 84, 84, ART + "btn_hint.png")])

    content = node("Content", 0, 0, 1080, 3000, [comp("VerticalLayoutGroup", spacing=18, childAlignment="UpperCenter",
                                                        childControlHeight=True, childControlWidth=False,
                                                        padding=[0, 0, 10, 60])], [
        title, carousel, equip, change, standby("StandbyTheme", "STANDBY_THEME_CARDS"),
        standby("StandbyShared", "STANDBY_SHARED_CARDS"), tooltip], anchor=(0.5, 1), pivot=(0.5, 1))
    return stretch("Page_Deck", [comp("LobbyDeckView"),
                                 comp("LobbyDeckPresenter", DeckCardPresenter=["StandbyTheme", "StandbyShared"])], [
        stretch("Background", [image(None, True, "#00000001")]),
        node("DeckScrollView", 0, 0, 1080, VIEW_H, [image(None, True, "#ffffff01"), comp("Mask", showMaskGraphic=False),
                                                  comp("LobbyDeckScrollView", horizontal=False, vertical=True,
                                                       movementType="Clamped", inertia=True, decelerationRate=0.135)],
             [content]),
    ])


def popup(name, kind, window, presenter=None):
    comps = [comp("Canvas", sortOrder=100), comp(kind, Canvas=".")]
    if presenter:
        comps += presenter
    return stretch(name, comps, [stretch("Dim", [image(None, True, "#050a1acc")]), window])


def card_info():
    """The card info popup: the card, its grade and categories, its level with the level-up or,
    at the highest level, the surplus exchange; two pages (description and skills, story);
    Use or Remove; and the exchange window."""
    def page(name, x, children):
        return node(name, x, 0, 880, 680, [image(ART + "page_panel.png")], children, anchor=(0, 0.5), pivot=(0, 0.5))
    window = node("tf_Window", 0, 0, 960, 1480, [image(ART + "panel_card_info.png", True)], [
        node("TileHolder", -245, 470, 286, 390),
        label("NameText", 215, 620, 480, 110, "", 50, "#ffffff", "MiddleLeft", True),
        node("GradeBoxImage", 105, 540, 220, 56, [image(ART + "grade_box_0.png")], [
            label("RarityText", 0, 0, 210, 52, "", 30, "#0e1630", bold=True)]),
        node("TypeBoxImage", 335, 540, 220, 56, [image(ART + "type_box_0.png")], [
            label("FirstCategoryText", 0, 0, 210, 52, "", 30, "#ffffff", bold=True)]),
        label("SecondCategoryText", 215, 478, 480, 44, "", 32, GRADES[0], "MiddleLeft"),
        label("LevelText", 130, 412, 310, 56, "", 44, GRADES[0], "MiddleLeft", True),
        node("Go_UpIcon", 430, 412, 56, 56, [image(ART + "icon_levelup.png")], active=False),
        slider("LevelSlider", 215, 350, 460, 34, ART + "slider_back.png", ART + "slider_fill.png"),
        label("SliderLevelText", 215, 350, 460, 34, "", 26, "#ffffff", bold=True),
        node("OverRow", 215, 300, 460, 44, [], [
            node("Icon", -210, 0, 40, 40, [image("UI/Shop/icon_exchange.png")]),
            caption("txt_Over", "CARD_SURPLUS_EXP", -40, 0, 300, 40, 28, "#f2c14e", "MiddleLeft"),
            label("TxT_overCardCnt", 160, 0, 140, 40, "", 30, "#ffffff", "MiddleRight", True)]),
        node("Scroll", 0, -80, 880, 680, [image(None, True, "#ffffff01"), comp("Mask", showMaskGraphic=False),
                                          comp("ScrollRect", horizontal=True, vertical=False, movementType="Elastic",
                                               inertia=True, decelerationRate=0.135)], [
            node("Content", 0, 0, 1760, 680, [], [
                page("Page0", 0, [
                    caption("txt_DescTitle", "CARD_DESC", 0, 300, 800, 50, 32, "#9fc3e8", "MiddleLeft"),
                    label("CurDescText", 0, 180, 800, 180, "", 34, "#ffffff", "UpperLeft"),
                    caption("txt_SkillTitle", "CARD_SKILLS", 0, 40, 800, 50, 32, "#9fc3e8", "MiddleLeft"),
                    label("NextDescText", 0, -160, 800, 330, "", 32, "#ffffff", "UpperLeft")]),
                page("Page1", 880, [
                    caption("txt_StoryTitle", "CARD_STORY", 0, 300, 800, 50, 32, "#9fc3e8", "MiddleLeft"),
                    node("StoryScroll", 0, -40, 800, 560, [image(None, True, "#ffffff01"), comp("Mask", showMaskGraphic=False),
                                                          comp("OverlapScrollRect", horizontal=False, vertical=True,
                                                               movementType="Clamped", inertia=True)], [
                        node("Content", 0, 0, 800, 560, [], [
                            label("StoryText", 0, 0, 800, 560, "", 34, "#cfe3ff", "UpperLeft")],
                             anchor=(0.5, 1), pivot=(0.5, 1))])]),
            ], anchor=(0, 0.5), pivot=(0, 0.5))]),
        node("Mark0", -25, -450, 36, 36, [image(ART + "mark_on.png")]),
        node("Mark1", 25, -450, 36, 36, [image(ART + "mark_off.png")]),
        button("Btn_Close", -310, -600, 300, 120, ART + "btn_close.png", children=[
            caption("txt_Close", "CLOSE", 0, 0, 280, 110, 40)]),
        button("UseButton", 0, -600, 300, 120, ART + "btn_use.png", children=[
            caption("txt_Use", "USE", 0, 0, 280, 110, 40)]),
        button("RemoveButton", 0, -600, 300, 120, ART + "btn_remove.png", children=[
            caption("txt_Remove", "REMOVE", 0, 0, 280, 110, 40)]),
        button("LevelUpImage", 310, -600, 300, 120, ART + "btn_levelup.png", children=[
            caption("txt_LevelUp", "UPGRADE", 0, 22, 280, 50, 32),
            label("priceText", 0, -24, 280, 50, "", 32, "#ffffff", bold=True, rich=True)]),
        button("Btn_ExChange", 310, -600, 300, 120, ART + "btn_exchange.png", children=[
            caption("txt_ExChange", "EXCHANGE", 0, 0, 280, 110, 38)], active=False),
        stretch("Go_ExChangeWindow", children=[
            stretch("Img_ExChangeBG", [image(None, True, "#050a1add")]),
            node("Panel", 0, 0, 860, 900, [image(ART + "panel_exchange.png", True)], [
                caption("txt_ExTitle", "EXCHANGE_TITLE", 0, 380, 780, 70, 46, GOLD),
                caption("txt_ExStep", "EXCHANGE_STEP", -160, 280, 420, 50, 32, "#cfe3ff", "MiddleLeft", False),
                label("TxT_MinCard", 240, 280, 300, 50, "", 34, "#ffffff", "MiddleRight", True, rich=True),
                caption("txt_ExReward", "EXCHANGE_REWARD", -160, 215, 420, 50, 32, "#cfe3ff", "MiddleLeft", False),
                label("TxT_MinDiaReward", 240, 215, 300, 50, "", 34, "#ffffff", "MiddleRight", True, rich=True),
                caption("txt_ExSurplus", "CARD_SURPLUS_EXP", -160, 150, 420, 50, 32, "#cfe3ff", "MiddleLeft", False),
                label("TxT_exchangeMaxCardCnt", 240, 150, 300, 50, "", 34, "#ffffff", "MiddleRight", True, rich=True),
                button("Btn_Min", -330, 40, 140, 96, ART + "btn_step.png", children=[
                    label("txt_Min", 0, 0, 130, 90, "0", 36, "#ffffff", bold=True)]),
                button("Btn_Prior", -185, 40, 140, 96, ART + "btn_step.png", children=[
                    label("txt_Prior", 0, 0, 130, 90, "-", 48, "#ffffff", bold=True)]),
                node("CountBox", 0, 40, 220, 96, [image(ART + "count_box.png")], [
                    label("TxT_CurExchangeCnt", 0, 0, 210, 90, "0", 44, "#ffffff", bold=True)]),
                button("Btn_Next", 185, 40, 140, 96, ART + "btn_step.png", children=[
                    label("txt_Next", 0, 0, 130, 90, "+", 48, "#ffffff", bold=True)]),
                button("Btn_Max", 330, 40, 140, 96, ART + "btn_step.png", children=[
                    caption("txt_Max", "MAX", 0, 0, 130, 90, 32)]),
                caption("txt_ExGet", "EXCHANGE_GET", -160, -80, 420, 56, 34, GOLD, "MiddleLeft"),
                node("DiaIcon", 150, -80, 52, 52, [image(ART + "icon_dia.png")]),
                label("TxT_Dia", 290, -80, 200, 56, "0", 40, "#ffffff", "MiddleRight", True),
                caption("txt_ExFee", "EXCHANGE_FEE", -160, -150, 420, 56, 32, "#cfe3ff", "MiddleLeft", False),
                node("GoldIcon", 150, -150, 48, 48, [image(ART + "icon_gold.png")]),
                label("TxT_Gold", 290, -150, 200, 56, "0", 36, "#ffe7a3", "MiddleRight", True),
                button("Btn_ExChangeClose", -200, -330, 300, 110, ART + "btn_close.png", children=[
                    caption("txt_ExClose", "CANCEL", 0, 0, 280, 100, 38)]),
                button("Btn_ExChangeExec", 200, -330, 300, 110, ART + "btn_exchange.png", children=[
                    caption("txt_ExExec", "EXCHANGE", 0, 0, 280, 100, 38)]),
            ])], active=False),
    ])
    return popup("PopupSubLobbyCardInfo", "PopupSubDeckCard", window,
                 [comp("SubCardInfoView", Btns=[ART + f"grade_box_{i}.png" for i in range(4)],
                       TypeBtns=[ART + f"type_box_{i}.png" for i in range(4)], colors=GRADES,
                       SelectMark=ART + "mark_on.png", UnSelectMark=ART + "mark_off.png",
                       elementList=["tf_Window/Scroll/Content/Page0", "tf_Window/Scroll/Content/Page1"],
                       MarkList=["tf_Window/Mark0", "tf_Window/Mark1"]),
                  comp("SubCardInfoPresenter")])


def character_info():
    """The character popup: portrait, name, level, type, experience and skill points, the
    story, the three skill slots, and the upgrade and reset windows."""
    def slot(i, y):
        return node(f"SkillSlot{i}", 0, y, 880, 170, [image(ART + "skill_slot.png"), comp("CharacterSkillSlotView")], [
            node("img_Icon", -360, 0, 120, 120, [image(ART + "skill_icon.png")]),
            label("txt_Level", -360, -70, 120, 40, "", 28, GOLD, bold=True),
            label("txt_Name", 30, 44, 560, 50, "", 36, "#ffffff", "MiddleLeft", True),
            label("txt_UpgradeDesc", 30, -24, 560, 90, "", 28, "#cfe3ff", "UpperLeft"),
            button("Btn_Upgard", 340, 16, 160, 84, ART + "btn_upgrade.png", children=[
                caption("txt_Upgrade", "UPGRADE", 0, 0, 150, 80, 30, "#0e1630")]),
            label("txt_UpgradeCost", 340, -52, 180, 40, "", 26, "#ffe7a3", bold=True, rich=True),
        ])

    def skill_card(name, x, prefix, extra=None):
        comps = [image(ART + "skill_card.png")] + (extra or [])
        return node(name, x, 80, 360, 440, comps, [
            node("Icon", 0, 120, 120, 120, [image(ART + "skill_icon.png")]),
            label(f"txt_{prefix}SkillLevel", 0, 30, 320, 50, "", 40, GOLD, bold=True),
            label(f"txt_{prefix}SkillName", 0, -30, 320, 50, "", 32, "#ffffff", bold=True),
            label(f"txt_{prefix}SkillDesc", 0, -130, 320, 150, "", 26, "#cfe3ff", "UpperCenter")])

    character = node("CharacterBoard", 0, 0, 980, 1600, [], [
        node("PortraitBack", -280, 500, 340, 360, [image(ART + "character_back.png", color="#31a4df")]),
        node("Img_Character", -280, 500, 320, 360, [image(ART + "portrait_ellie.png", aspect=True)]),
        label("txt_CharacterName", 180, 620, 520, 80, "", 56, "#ffffff", "MiddleLeft", True),
        label("txt_CharacterType", 180, 550, 520, 50, "", 34, "#9fc3e8", "MiddleLeft"),
        label("txt_CharacterLevel", 70, 480, 300, 60, "", 44, GOLD, "MiddleLeft", True),
        slider("slider_Exp", 180, 415, 520, 34, ART + "exp_back.png", ART + "exp_fill.png"),
        label("txt_CharacterExp", 180, 415, 520, 34, "", 26, "#ffffff", bold=True),
        button("Btn_Point", 180, 340, 520, 76, ART + "support_button.png", children=[
            label("txt_Point", 0, 0, 500, 70, "", 34, "#ffffff", bold=True)]),
        caption("txt_SkillsTitle", "CHARACTER_SKILLS", -20, 215, 880, 56, 36, "#9fc3e8", "MiddleLeft"),
        slot(0, 95), slot(1, -90), slot(2, -275),
    ])
    story = node("StoryBoard", 0, 0, 980, 1600, [], [
        caption("txt_StoryTitle", "CHARACTER_STORY", 0, 620, 880, 60, 44, GOLD),
        label("txt_Story", 0, 150, 840, 860, "", 36, "#ffffff", "UpperLeft")], active=False)
    upgrade = stretch("SkillUpgradeView", [comp("CharacterSkillUpgradeView")], [
        stretch("Background", [image(None, True, "#050a1add")]),
        node("window", 0, 0, 900, 1000, [image(ART + "panel_skill_window.png", True)], [
            caption("txt_Title", "SKILL_UPGRADE", 0, 420, 800, 70, 46, GOLD),
            skill_card("tf_CurSkill", -220, "Cur", [comp("CanvasGroup", alpha=1)]),
            node("Arrow", 0, 80, 90, 80, [image(ART + "skill_arrow.png")]),
            skill_card("tf_NextSkill", 220, "Next"),
            node("CostRow", 0, -230, 600, 60, [], [
                node("GoldIcon", -120, 0, 52, 52, [image(ART + "icon_gold.png")]),
                label("txt_UpgradeCost", 40, 0, 300, 60, "", 42, "#ffe7a3", "MiddleLeft", True)]),
            button("Btn_Close", -200, -380, 300, 110, ART + "btn_close.png", children=[
                caption("txt_Close", "CANCEL", 0, 0, 280, 100, 38)]),
            button("Btn_Upgrade", 200, -380, 300, 110, ART + "btn_upgrade.png", children=[
                caption("txt_Upgrade", "UPGRADE", 0, 0, 280, 100, 38, "#0e1630")]),
        ])], active=False)
    reset = stretch("SkillResetView", [comp("SkillResetView")], [
        stretch("Background", [image(None, True, "#050a1add")]),
        node("window", 0, 0, 900, 700, [image(ART + "panel_skill_window.png", True)], [
            caption("txt_Title", "SKILL_RESET", 0, 260, 800, 70, 46, GOLD),
            label("txt_LeftPoint", 0, 150, 800, 56, "", 36, "#ffffff", bold=True),
            label("txt_ResetScrollCount", 0, 80, 800, 56, "", 36, "#cfe3ff"),
            caption("txt_ResetHint", "SKILL_RESET_HINT", 0, -20, 800, 100, 30, "#9fc3e8", bold=False),
            button("Btn_Close", -200, -220, 300, 110, ART + "btn_close.png", children=[
                caption("txt_Close", "CANCEL", 0, 0, 280, 100, 38)]),
            button("Btn_Reset", 200, -220, 300, 110, ART + "btn_exchange.png", children=[
                label("str_use", 0, 0, 280, 100, "", 38, "#ffffff", bold=True)]),
        ])], active=False)
    window = node("tf_Window", 0, 0, 980, 1600, [image(ART + "panel_character.png", True)], [
        character, story,
        button("Btn_Story", -310, -620, 280, 110, ART + "btn_small.png", children=[
            caption("txt_Story", "STORY", 0, 0, 260, 100, 36)]),
        button("Btn_Guide", 0, -620, 280, 110, ART + "btn_small.png", children=[
            caption("txt_Guide", "GUIDE", 0, 0, 260, 100, 36)]),
        button("Btn_Close", 310, -620, 280, 110, ART + "btn_close.png", children=[
            caption("txt_Close", "CLOSE", 0, 0, 260, 100, 36)]),
        upgrade, reset,
    ])
    return popup("PopupSubLobbyCharacterInfo", "PopupSubDeckCharacter", window, [
        comp("SubCharacterInfoView", SkillSlotViewList=["tf_Window/CharacterBoard/SkillSlot0",
                                                        "tf_Window/CharacterBoard/SkillSlot1",
                                                        "tf_Window/CharacterBoard/SkillSlot2"]),
        comp("SubCharacterInfoPresenter")])


def patch_lobby():
    path = os.path.join(RESOURCES, "UI", "Popup", "PopupLobby.json")
    with open(path) as f:
        screen = json.load(f)
    for i, c in enumerate(screen["children"]):
        if c["name"] == "TopBar":
            screen["children"][i] = top_bar_node()
        if c["name"] == "Pages":
            for j, p in enumerate(c["children"]):
                if p["name"] == "Page_Home":
                    c["children"][j] = home_page()
                if p["name"] == "Page_Deck":
                    c["children"][j] = deck_page()
    dump_resource("UI/Popup/PopupLobby.json", screen)


def patch_picker():
    """The support card picker's list: a grid of card tiles made from one cell when it starts."""
    path = os.path.join(RESOURCES, "UI", "Popup", "PopupSubLobbyAnotherThemaCard.json")
    with open(path) as f:
        screen = json.load(f)
    cell = card_tile("Cell")
    window = next(c for c in screen["children"] if c["name"] == "tf_Window")
    for i, c in enumerate(window["children"]):
        if c["name"] == "List":
            window["children"][i] = node("List", 0, 110, 920, 1140, [
                comp("ScrollRect", horizontal=False, vertical=True, movementType="Elastic", inertia=True,
                     content="tf_Window/List/Viewport/Content", viewport="tf_Window/List/Viewport"),
                comp("MultiReuseComponent", ColomnCountInRow=4, MaxRowCount=6,
                     autoCreateComponent="tf_Window/List/Viewport/Content/Cell")], [
                stretch("Viewport", [comp("Mask", showMaskGraphic=False), image(None, True, "#ffffff01")], [
                    node("Content", 0, 0, 920, 1140, [comp("GridLayoutGroup", cellSize=[220, 300], spacing=[12, 16],
                                                          constraint="FixedColumnCount", constraintCount=4,
                                                          childAlignment="UpperCenter", padding=[0, 0, 10, 10])],
                         [cell], anchor=(0.5, 1), pivot=(0.5, 1))]),
                label("txt_Empty", 0, 0, 820, 300, "", 38, "#9fc3e8")])
    dump_resource("UI/Popup/PopupSubLobbyAnotherThemaCard.json", screen)


def templates():
    dump_resource("UI/Lobby/CardEquipView.json", card_tile())
    dump_resource("UI/Lobby/CharacterDeckView.json", fix_shade(character_card()))
    dump_resource("UI/Lobby/PresetSlotView.json", preset_slot())
    write("UI/Lobby/MiniDeckView.prefab.json", json.dumps(mini_tile(), indent=1, ensure_ascii=False) + "\n")
    dump_resource("UI/Popup/PopupSubLobbyCardInfo.json", card_info())
    dump_resource("UI/Popup/PopupSubLobbyCharacterInfo.json", character_info())
    patch_picker()
    patch_lobby()


if __name__ == "__main__":
    art()
    templates()
