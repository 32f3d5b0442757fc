#!/usr/bin/env python3
"""Writes the match screen widgets' templates and SVG art under content/assets: the firewall
battle dialog, the access camera window, the in-match messages, the core notice, the SP bar,
the credit flight sprite, the emoticon picker and the result screen.

Run from the repository root: python3 scripts/content/match_views_art.py
The output is committed; rerun after changing the layout or colours here.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from board_art import svg, write  # noqa: E402  (one writer for every art script)
NAVY0, NAVY1, NAVY2 = "#0e1630", "#1c2a52", "#243a6e"
HOME, AWAY = "#31a4df", "#d43d4f"
GOLD, RIM = "#f2d45c", "#cfe6ff"
ELEMENTS = {"fire": "#e8573a", "earth": "#8bbf4a", "water": "#3a9be8", "light": "#f2d45c", "dark": "#8a5ad6"}
ART = "UI/Ingame/Match/"


def grad(id_, top, bottom):
    return (f'<defs><linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')


def panel(w, h, top=NAVY2, bottom=NAVY0, rim=RIM, r=28, opacity=0.97):
    return svg(w, h, grad("g", top, bottom) +
               f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{r}" fill="url(#g)" fill-opacity="{opacity}" '
               f'stroke="{rim}" stroke-opacity="0.9" stroke-width="2"/>')


def pill(w, h, fill, rim="#ffffff", opacity=1.0):
    return svg(w, h, f'<rect x="2" y="2" width="{w-4}" height="{h-4}" rx="{(h-4)//2}" fill="{fill}" '
                     f'fill-opacity="{opacity}" stroke="{rim}" stroke-opacity="0.85" stroke-width="2"/>')


# ---- art -------------------------------------------------------------------------------
def art():
    write(ART + "dim.svg", svg(16, 16, '<rect width="16" height="16" fill="#050914"/>'))
    write(ART + "dialog_panel.svg", panel(980, 1300))
    write(ART + "dialog_header.svg", svg(980, 150, grad("h", "#2f1f4f", "#1a1538") +
          f'<rect x="2" y="2" width="976" height="146" rx="28" fill="url(#h)" stroke="{AWAY}" stroke-width="3"/>'
          f'<path d="M40 120 L940 120" stroke="{AWAY}" stroke-opacity="0.6" stroke-width="3"/>'))
    write(ART + "creature_frame.svg", svg(220, 220,
          f'<polygon points="110,6 214,58 214,162 110,214 6,162 6,58" fill="#2a1f4f" stroke="{AWAY}" stroke-width="5"/>'
          f'<polygon points="110,40 182,76 182,144 110,180 38,144 38,76" fill="none" stroke="{AWAY}" '
          f'stroke-opacity="0.5" stroke-width="3"/>'
          f'<circle cx="86" cy="100" r="12" fill="{GOLD}"/><circle cx="134" cy="100" r="12" fill="{GOLD}"/>'
          f'<path d="M80 146 Q110 126 140 146" stroke="{GOLD}" stroke-width="7" fill="none" stroke-linecap="round"/>'))
    write(ART + "row_off.svg", pill(860, 96, "#1a2a58", RIM, 0.95))
    write(ART + "row_on.svg", pill(860, 96, HOME, "#ffffff", 0.9))
    write(ART + "row_mark.svg", svg(64, 64, f'<circle cx="32" cy="32" r="28" fill="#ffffff"/>'
          f'<path d="M18 33 L28 43 L47 22" stroke="{HOME}" stroke-width="7" fill="none" stroke-linecap="round"/>'))
    write(ART + "row_box.svg", svg(64, 64, f'<circle cx="32" cy="32" r="27" fill="none" stroke="{RIM}" stroke-width="4"/>'))
    write(ART + "crash_mark.svg", svg(96, 96, f'<circle cx="48" cy="48" r="42" fill="{AWAY}" stroke="#fff" stroke-width="4"/>'
          f'<path d="M30 30 L66 66 M66 30 L30 66" stroke="#fff" stroke-width="9" stroke-linecap="round"/>'))
    write(ART + "slot_frame.svg", svg(860, 230, f'<rect x="2" y="2" width="856" height="226" rx="26" fill="#15234a" '
          f'stroke="{RIM}" stroke-opacity="0.7" stroke-width="2"/>'))
    write(ART + "slot_pushed.svg", svg(860, 230, f'<rect x="3" y="3" width="854" height="224" rx="26" fill="none" '
          f'stroke="{GOLD}" stroke-width="6"/>'))
    write(ART + "btn_run.svg", svg(400, 130, grad("r", "#46c0f5", "#1d7fb8") +
          f'<rect x="3" y="3" width="394" height="124" rx="62" fill="url(#r)" stroke="#ffffff" stroke-width="3"/>'))
    write(ART + "btn_giveup.svg", svg(400, 130, grad("c", "#e0606f", "#9c2838") +
          f'<rect x="3" y="3" width="394" height="124" rx="62" fill="url(#c)" stroke="#ffffff" stroke-width="3"/>'))
    write(ART + "btn_small.svg", pill(260, 90, "#2d4680", "#ffffff"))
    write(ART + "btn_close.svg", svg(90, 90, f'<circle cx="45" cy="45" r="40" fill="#2d4680" stroke="#fff" stroke-width="3"/>'
          f'<path d="M28 28 L62 62 M62 28 L28 62" stroke="#fff" stroke-width="8" stroke-linecap="round"/>'))
    write(ART + "bar_back.svg", pill(400, 30, "#0b1226", RIM, 1))
    write(ART + "bar_fill_warn.svg", pill(400, 30, AWAY, AWAY, 1))
    write(ART + "bar_fill_sp.svg", pill(400, 30, "#5ed18a", "#5ed18a", 1))
    write(ART + "bar_fill_regen.svg", pill(400, 12, "#d8fbe6", "#d8fbe6", 1))
    write(ART + "sp_dot_off.svg", svg(16, 16, f'<circle cx="8" cy="8" r="6" fill="#0b1226" stroke="{RIM}" stroke-width="2"/>'))
    write(ART + "sp_dot_on.svg", svg(16, 16, '<circle cx="8" cy="8" r="7" fill="#5ed18a"/>'))
    write(ART + "credit_ring.svg", svg(96, 96, f'<circle cx="48" cy="48" r="42" fill="none" stroke="{GOLD}" stroke-width="8"/>'))
    write(ART + "credit_ring_back.svg", svg(96, 96, '<circle cx="48" cy="48" r="42" fill="none" stroke="#0b1226" '
          f'stroke-width="10"/><circle cx="48" cy="48" r="42" fill="none" stroke="{RIM}" stroke-opacity="0.5" stroke-width="2"/>'))
    write(ART + "credit_chip.svg", svg(72, 72, f'<circle cx="36" cy="36" r="32" fill="{GOLD}" stroke="#fff" stroke-width="3"/>'
          f'<text x="36" y="48" font-family="NanumGothic" font-size="34" font-weight="bold" fill="#6b4a00" '
          f'text-anchor="middle">C</text>'))
    write(ART + "cam_window.svg", svg(300, 220, grad("w", "#2a1f4f", "#120f2a") +
          f'<rect x="3" y="3" width="294" height="214" rx="24" fill="url(#w)" stroke="{AWAY}" stroke-width="5"/>'
          f'<circle cx="150" cy="92" r="44" fill="none" stroke="{AWAY}" stroke-width="5"/>'
          f'<circle cx="150" cy="92" r="14" fill="{AWAY}"/>'
          f'<path d="M150 40 L150 56 M150 128 L150 144 M98 92 L114 92 M186 92 L202 92" stroke="{AWAY}" stroke-width="5"/>'))
    # Messages.
    write(ART + "msg_box.svg", panel(900, 200, "#20386e", "#15254d", RIM, 34))
    write(ART + "msg_box_critical.svg", panel(900, 200, "#6e2030", "#3d1019", "#ffd2d8", 34))
    # Three screens wide, so the sweep from one side to the other always covers the lane.
    write(ART + "banner_wave.svg", svg(3240, 150,
          '<path d="M0 22 ' + " ".join(f"Q{x+135} 2 {x+270} 22 T{x+540} 22" for x in range(0, 3240, 540))
          + ' L3240 128 ' + " ".join(f"Q{x-135} 148 {x-270} 128 T{x-540} 128" for x in range(3240, 0, -540))
          + ' Z" fill="#ffffff"/><rect x="0" y="64" width="3240" height="22" fill="#000000" fill-opacity="0.12"/>'))
    write(ART + "floating.svg", pill(600, 90, "#0b1226", GOLD, 0.92))
    write(ART + "dialogue_back.svg", svg(360, 360, grad("p", HOME, "#16306a") +
          f'<circle cx="180" cy="180" r="172" fill="url(#p)" stroke="#ffffff" stroke-width="4"/>'
          f'<circle cx="180" cy="180" r="140" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>'))
    write(ART + "glow.svg", svg(400, 400, '<defs><radialGradient id="r"><stop offset="0" stop-color="#f2d45c" '
          'stop-opacity="0.55"/><stop offset="1" stop-color="#f2d45c" stop-opacity="0"/></radialGradient></defs>'
          '<circle cx="200" cy="200" r="200" fill="url(#r)"/>'))
    # The tail points right, towards a Runner's portrait; a Demon's line mirrors the bubble.
    write(ART + "balloon.svg", svg(640, 220, '<path d="M30 10 H610 Q630 10 630 30 V170 Q630 190 610 190 H555 L570 215 '
          'L520 190 H30 Q10 190 10 170 V30 Q10 10 30 10 Z" fill="#ffffff" stroke="#1c2a52" stroke-width="4"/>'))
    write(ART + "portrait.svg", svg(280, 320, f'<ellipse cx="140" cy="110" rx="70" ry="78" fill="#2d4680" stroke="#fff" '
          f'stroke-width="4"/><path d="M20 320 Q30 190 140 190 Q250 190 260 320 Z" fill="#2d4680" stroke="#fff" '
          f'stroke-width="4"/><circle cx="115" cy="105" r="10" fill="#fff"/><circle cx="165" cy="105" r="10" fill="#fff"/>'))
    write(ART + "symbol_sun.svg", svg(96, 96, f'<circle cx="48" cy="48" r="22" fill="{GOLD}"/>' + "".join(
          f'<rect x="45" y="4" width="6" height="16" rx="3" fill="{GOLD}" transform="rotate({a} 48 48)"/>'
          for a in range(0, 360, 45))))
    write(ART + "symbol_moon.svg", svg(96, 96, '<path d="M60 10 A38 38 0 1 0 86 62 A30 30 0 1 1 60 10 Z" fill="#cfd8ff"/>'))
    # Core notice and SP bar.
    write(ART + "core_window.svg", pill(520, 130, NAVY1, RIM, 0.95))
    write(ART + "core.svg", svg(80, 80, f'<polygon points="40,4 76,40 40,76 4,40" fill="{GOLD}" stroke="#fff" stroke-width="4"/>'
          f'<polygon points="40,20 60,40 40,60 20,40" fill="#fff" fill-opacity="0.6"/>'))
    write(ART + "core_empty.svg", svg(80, 80, f'<polygon points="40,6 74,40 40,74 6,40" fill="none" stroke="{RIM}" '
          f'stroke-opacity="0.6" stroke-width="4"/>'))
    write(ART + "pip_back.svg", svg(60, 60, f'<rect x="4" y="4" width="52" height="52" rx="14" fill="#0b1226" '
          f'stroke="{RIM}" stroke-opacity="0.6" stroke-width="3"/>'))
    write(ART + "pip_full.svg", svg(60, 60, f'<rect x="8" y="8" width="44" height="44" rx="11" fill="#5ed18a"/>'))
    write(ART + "pip_over.svg", svg(60, 60, f'<rect x="8" y="8" width="44" height="44" rx="11" fill="{GOLD}"/>'))
    # The regeneration fill reaches the pip's edges, so a half-filled pip reads as half.
    write(ART + "pip_fill.svg", svg(60, 60, f'<rect x="0" y="0" width="60" height="60" rx="13" fill="#5ed18a"/>'))
    # Emoticons.
    write(ART + "emo_balloon.svg", svg(120, 120, f'<circle cx="60" cy="56" r="50" fill="#ffffff" stroke="{HOME}" '
          f'stroke-width="5"/><path d="M40 100 L34 118 L60 104 Z" fill="#ffffff"/>'
          f'<circle cx="44" cy="50" r="7" fill="#1c2a52"/><circle cx="76" cy="50" r="7" fill="#1c2a52"/>'
          f'<path d="M38 70 Q60 90 82 70" stroke="#1c2a52" stroke-width="6" fill="none" stroke-linecap="round"/>'))
    write(ART + "emo_balloon_off.svg", svg(120, 120, f'<circle cx="60" cy="56" r="50" fill="#8b93a8" stroke="#4a5268" '
          f'stroke-width="5"/><path d="M24 20 L96 92" stroke="{AWAY}" stroke-width="9" stroke-linecap="round"/>'))
    write(ART + "emo_button.svg", svg(110, 110, f'<circle cx="55" cy="55" r="50" fill="#1c2a52" stroke="#fff" stroke-width="3"/>'))
    write(ART + "emo_lock.svg", svg(90, 90, f'<circle cx="45" cy="45" r="40" fill="#2d4680" stroke="#fff" stroke-width="3"/>'
          f'<path d="M28 40 L42 40 L56 26 L56 64 L42 50 L28 50 Z" fill="#fff"/>'))
    # Result.
    write(ART + "result_vs.svg", svg(160, 160, f'<circle cx="80" cy="80" r="72" fill="{NAVY1}" stroke="{GOLD}" stroke-width="5"/>'))
    write(ART + "result_part_home.svg", panel(900, 300, "#1d4f78", "#12284a", HOME, 30))
    write(ART + "result_part_away.svg", panel(900, 300, "#6e2235", "#2e1020", AWAY, 30))
    # A win point in the side's own colour: the local player's blue, the opponent's red.
    for name, colour in (("ruby", AWAY), ("ruby_home", HOME)):
        write(ART + name + ".svg", svg(70, 70, f'<polygon points="35,4 64,26 54,64 16,64 6,26" fill="{colour}" '
              f'stroke="#fff" stroke-width="3"/><polygon points="35,14 52,28 35,40 18,28" fill="#fff" fill-opacity="0.55"/>'))
    write(ART + "ruby_empty.svg", svg(70, 70, f'<polygon points="35,6 62,27 52,62 18,62 8,27" fill="none" stroke="{RIM}" '
          f'stroke-opacity="0.5" stroke-width="3"/>'))
    write(ART + "trophy.svg", svg(70, 70, f'<path d="M18 8 H52 V26 Q52 44 35 46 Q18 44 18 26 Z" fill="{GOLD}"/>'
          f'<rect x="30" y="46" width="10" height="10" fill="{GOLD}"/><rect x="20" y="56" width="30" height="8" rx="3" fill="{GOLD}"/>'))
    write(ART + "winner_mark.svg", pill(200, 64, GOLD, "#ffffff"))
    write(ART + "victory_title.svg", svg(760, 220, grad("v", "#fff3b0", "#e3a82a") +
          f'<path d="M60 40 H700 L740 110 L700 180 H60 L20 110 Z" fill="url(#v)" stroke="#ffffff" stroke-width="5"/>'))
    write(ART + "defeat_title.svg", svg(760, 220, grad("d", "#b8c2dc", "#56607c") +
          f'<path d="M60 40 H700 L740 110 L700 180 H60 L20 110 Z" fill="url(#d)" stroke="#e0e6f5" stroke-width="5"/>'))
    write(ART + "horn.svg", svg(120, 200, f'<path d="M60 196 Q10 120 40 10 Q60 80 110 40 Q90 140 60 196 Z" fill="{GOLD}" '
          f'stroke="#fff" stroke-width="4"/>'))
    write(ART + "prize.svg", svg(200, 200, f'<circle cx="100" cy="100" r="88" fill="{GOLD}" stroke="#fff" stroke-width="6"/>'
          f'<polygon points="100,38 118,84 166,84 128,112 142,158 100,130 58,158 72,112 34,84 82,84" fill="#fff7cf"/>'))
    write(ART + "reward_slot.svg", panel(260, 300, NAVY2, NAVY0, GOLD, 26))
    write(ART + "btn_ok.svg", svg(440, 130, grad("o", "#46c0f5", "#1d7fb8") +
          f'<rect x="3" y="3" width="434" height="124" rx="62" fill="url(#o)" stroke="#ffffff" stroke-width="3"/>'))
    # The result's coin and experience pictures (the reward boxes come with the shop's art).
    write("UI/Shop/shop_coin.svg", svg(200, 200, f'<circle cx="100" cy="100" r="80" fill="{GOLD}" stroke="#fff" stroke-width="6"/>'
          f'<circle cx="100" cy="100" r="56" fill="none" stroke="#b8860b" stroke-width="6"/>'
          f'<text x="100" y="124" font-family="NanumGothic" font-size="72" font-weight="bold" fill="#8a5a00" '
          f'text-anchor="middle">C</text>'))
    write("UI/Shop/shop_exp.svg", svg(200, 200, f'<polygon points="100,16 124,76 188,80 138,120 154,182 100,148 46,182 62,120 '
          f'12,80 76,76" fill="#5ed18a" stroke="#fff" stroke-width="6"/>'
          f'<text x="100" y="124" font-family="NanumGothic" font-size="44" font-weight="bold" fill="#0e3a20" '
          f'text-anchor="middle">EXP</text>'))

# ---- template helpers ------------------------------------------------------------------
def node(name, x=0, y=0, w=100, h=100, comps=None, children=None, active=True, anchor=(0.5, 0.5), scale=None):
    n = {"name": name, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                                "anchoredPosition": [x, y], "sizeDelta": [w, h]}}
    if scale is not None:
        n["scale"] = scale
    if not active:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def stretch(name, comps=None, children=None, active=True):
    n = {"name": name, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def image(sprite, raycast=False, color=None, fill=None):
    p = {"sprite": sprite, "raycastTarget": raycast}
    if color:
        p["color"] = color
    if fill is not None:
        p.update({"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": fill})
    return {"type": "Image", "properties": p}


def text(t, size=36, color="#ffffff", align="MiddleCenter", bold=False, wrap=False):
    p = {"text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        p["bold"] = True
    if wrap:
        p["wrap"] = True
    return {"type": "Text", "properties": p}


def label(sid):
    return {"type": "StringMetaComponent", "properties": {"Id": sid}}


def button():
    return {"type": "Button"}


def slider(x, y, w, h, fill_sprite, name):
    return node(name, x, y, w, h, [image(ART + "bar_back.png"), {"type": "Slider", "properties": {
        "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}}], [
        stretch("Fill", [image(ART + fill_sprite)])])


SP_DOTS = 10


def sp_bar(x, y):
    """The battle dialog's SP bar: the slider itself, a thin regeneration bar inside it, and a
    row of dots under it, one per point of the maximum (up to ten), lit for the points held."""
    bar = slider(x, y, 160, 24, "bar_fill_sp.png", "RunnerActionPoint")
    regen = node("Regen", 0, -7, 150, 6, [{"type": "Slider", "properties": {
        "minValue": 0, "maxValue": 1, "value": 0, "interactable": False}}], [stretch("Fill", [image(ART + "bar_fill_regen.png")])])
    dots, lit = [], []
    for i in range(SP_DOTS):
        dx = -72 + i * 16
        dots.append(node(f"Dot{i}", dx, -20, 14, 14, [image(ART + "sp_dot_off.png")]))
        lit.append(node(f"Lit{i}", dx, -20, 14, 14, [image(ART + "sp_dot_on.png")]))
    bar["children"] += [regen] + dots + lit
    bar["components"].append({"type": "APSliderView", "properties": {
        "PointSlider": "Window/RunnerActionPoint", "TextCount": "Window/TxT_RunnerStamina",
        "OverSlider": "Window/RunnerActionPoint/Regen",
        "ObjectSplit": [f"Window/RunnerActionPoint/Lit{i}" for i in range(SP_DOTS)],
        "ObjectSplitMax": [f"Window/RunnerActionPoint/Dot{i}" for i in range(SP_DOTS)]}})
    return bar


# ---- templates -------------------------------------------------------------------------
def battle_dialog():
    rows = []
    for i in range(4):
        y = 125 - i * 108
        rows.append(node(f"Row{i}", 0, y, 860, 96, [image(ART + "row_off.png", True), button(),
                                                   {"type": "AccessFirewallSubRoutine", "properties": {"ClickButton": "."}}], [
            node("Box", -380, 0, 64, 64, [image(ART + "row_box.png")]),
            node("ToggleObject", -380, 0, 64, 64, [image(ART + "row_mark.png")], active=False),
            node("DeActiveText", 40, 0, 720, 84, [text("", 32, RIM, "MiddleLeft", wrap=True)]),
            node("ActiveText", 40, 0, 720, 84, [text("", 32, "#ffffff", "MiddleLeft", bold=True, wrap=True)], active=False),
            node("CrashText", 40, 0, 720, 84, [text("", 32, "#ffd2d8", "MiddleLeft", wrap=True)], active=False),
            node("CrashObject", 380, 0, 80, 80, [image(ART + "crash_mark.png")], active=False)]))
    slot = node("slotItem", 0, -362, 860, 230, [image(ART + "slot_frame.png", True), button(),
                                               {"type": "AccessFirewallSlot", "properties": {"PushedButton": "."}}], [
        node("PushedMark", 0, 0, 860, 230, [image(ART + "slot_pushed.png")], active=False),
        node("image", -320, 0, 170, 200, [{"type": "RawImage", "properties": {"raycastTarget": False}}]),
        node("DeviceLabel", -110, 70, 240, 50, [text("Element", 32, RIM, "MiddleLeft"), label("BATTLE_DEVICE")]),
        node("DevicePower", -190, -10, 64, 64, [image("UI/Ingame/ingame_sheet.png#ingame_runner_slot_element_fire")]),
        node("PowerText", -100, -10, 110, 64, [text("0", 52, "#ffffff", "MiddleLeft", bold=True)]),
        node("UpLabel", 170, 70, 300, 50, [text("Power up", 32, RIM, "MiddleLeft"), label("BATTLE_POWER_UP")]),
        node("DevicePowerUp", 100, -10, 64, 64, [image("UI/Ingame/ingame_sheet.png#ingame_runner_slot_element_fire")]),
        node("PowerUpText", 190, -10, 110, 64, [text("+0", 46, GOLD, "MiddleLeft", bold=True)]),
        node("CreditChip", 300, -10, 56, 56, [image(ART + "credit_chip.png")]),
        node("PowerUpCreditText", 370, -10, 80, 64, [text("0", 46, GOLD, "MiddleLeft", bold=True)]),
        node("SubRoutineCreditText", 330, -80, 120, 40, [text("", 30, RIM, "MiddleLeft")]),
        node("EmptyMark", 0, 0, 860, 230, [image(ART + "slot_frame.png", color="#0b1226e0")], [
            node("EmptyText", 0, 0, 800, 80, [text("No matching element", 40, "#ffd2d8", bold=True), label("BATTLE_NO_DEVICE")])],
             active=False)])
    window = node("Window", 0, 0, 980, 1440, [image(ART + "dialog_panel.png", True)], [
        node("Header", 0, 645, 980, 150, [image(ART + "dialog_header.png")], [
            node("Title", 0, 32, 900, 60, [text("Firewall battle", 44, "#ffffff", bold=True), label("BATTLE_DIALOG_TITLE")])]),
        node("CreatureFrame", -340, 420, 200, 200, [image(ART + "creature_frame.png")]),
        node("txt_CreatureName", 100, 480, 480, 64, [text("", 48, "#ffffff", "MiddleLeft", bold=True)]),
        node("txt_CreatureLevel", 0, 425, 280, 50, [text("Lv 1", 34, RIM, "MiddleLeft")]),
        node("Power", -108, 365, 60, 60, [image("UI/Ingame/ingame_sheet.png#ingame_runner_slot_element_fire")]),
        node("PowerCount", -10, 365, 120, 64, [text("0", 52, "#ffffff", "MiddleLeft", bold=True)]),
        slider(150, 310, 580, 26, "bar_fill_warn.png", "WarningSlider"),
        node("SubLabel", -250, 240, 380, 50, [text("Subroutines", 36, RIM, "MiddleLeft", bold=True), label("BATTLE_SUBROUTINES")]),
        node("SelectAllButton", 300, 240, 260, 90, [image(ART + "btn_small.png", True), button()], [
            node("SelectAllToggle", -90, 0, 48, 48, [image(ART + "row_mark.png")], active=False),
            node("SelectAllText", 24, 0, 180, 60, [text("Select all", 32, "#ffffff", bold=True), label("BATTLE_SELECT_ALL")])]),
        node("RunnerObject", 0, 20, 900, 560, children=rows),
        slot,
        node("TotalLabel", -160, -515, 420, 56, [text("Credit needed", 36, RIM, "MiddleRight", bold=True),
                                                 label("BATTLE_TOTAL_CREDIT")]),
        # The ring round the chip fills with the share of the needed credit the Runner holds.
        node("TotalCreditScale", 90, -515, 84, 84, [{"type": "CreditScaleSliderView", "properties": {
            "image": "Window/TotalCreditScale/Ring"}}], [
            node("Back", 0, 0, 84, 84, [image(ART + "credit_ring_back.png")]),
            node("Ring", 0, 0, 84, 84, [{"type": "Image", "properties": {
                "sprite": ART + "credit_ring.png", "raycastTarget": False, "type": "Filled", "fillMethod": "Radial360",
                "fillAmount": 0}}])]),
        node("TotalChip", 90, -515, 60, 60, [image(ART + "credit_chip.png")]),
        node("TotalCreditText", 200, -515, 140, 70, [text("0", 60, GOLD, "MiddleLeft", bold=True)]),
        node("MyLabel", -160, -575, 420, 44, [text("Your credit", 32, RIM, "MiddleRight"), label("BATTLE_MY_CREDIT")]),
        node("MyChip", 90, -575, 44, 44, [image(ART + "credit_chip.png")]),
        # The credit reads "15c" through its bar view; the SP bar marks each point held and each
        # point of the maximum below it, and its thin inner bar is the regeneration.
        node("TxT_RunnerMana", 170, -575, 90, 50, [text("0", 38, "#ffffff", "MiddleLeft", bold=True),
                                                   {"type": "CreditSliderView", "properties": {
                                                       "TextCount": "Window/TxT_RunnerMana"}}]),
        sp_bar(330, -566),
        node("TxT_RunnerStamina", 440, -575, 60, 44, [text("0", 32, "#5ed18a", "MiddleLeft", bold=True)]),
        node("ActionButton", 220, -655, 400, 120, [image(ART + "btn_run.png", True), button()], [
            node("Text", 0, 0, 380, 100, [text("Run!", 52, "#ffffff", bold=True), label("RUN_BUTTON")])]),
        node("CancelButton", -220, -655, 400, 120, [image(ART + "btn_giveup.png", True), button()], [
            node("Text", 0, 0, 380, 100, [text("Give up", 48, "#ffffff", bold=True), label("GIVE_UP")])]),
        node("CloseButton", 440, 670, 90, 90, [image(ART + "btn_close.png", True), button()], active=False)])
    binds = {"SubRoutines": [f"Window/RunnerObject/Row{i}" for i in range(4)], "SelectAllToggle": "Window/SelectAllButton/SelectAllToggle",
             "guideView": "GuideView", "RunnerStaminaBar": "Window/RunnerActionPoint",
             "RunnerCreditBar": "Window/TxT_RunnerMana", "TotalCreditScale": "Window/TotalCreditScale"}
    return stretch("CreatureBattleView", [{"type": "CreatureBattleView", "properties": binds}],
                   [stretch("Dim", [image(ART + "dim.png", True, "#050914b8")]), window, battle_guide()])


def battle_guide():
    """The tutorial's pages over the battle dialog, one per guide text: the run, the elements,
    then the power-up, which the player does by tapping the element slot (the only page a later
    battle shows again)."""
    from tutorial_art import guide_view  # noqa: E402  (the guide's own layout)
    pages = [("Page0", "Window/CreatureFrame", False, 120), ("Page1", "Window/Power", False, 120),
             ("Page2", "Window/slotItem", True, 0)]
    guide = guide_view()
    places = []
    for name, box, touch, y in pages:
        places.append(node(name, 0, y, 10, 10, [{"type": "GuideListView", "properties": {
            "Box": box, "Text": f"GuideView/Pages/{name}", "useTouch": touch}}]))
    guide["children"].append(stretch("Pages", children=places))
    guide["components"][1]["properties"]["guideLists"] = [f"GuideView/Pages/{n}" for n, _, _, _ in pages]
    # Off outside the tutorial: its button would offer the pages in every match.
    guide["active"] = False
    return guide


def access_cam():
    return node("AccessCamView", 0, 0, 300, 240, [{"type": "AccessCamView"}], [
        node("MiniView", 0, 0, 300, 220, [image(ART + "cam_window.png", True), button()], [
            node("CamTitle", 0, 130, 300, 50, [text("In battle", 34, "#ffffff", bold=True), label("ACCESS_CAM_TITLE")]),
            node("TxT_Timer", 0, -52, 120, 60, [text("", 48, "#ffffff", bold=True)]),
            slider(0, -95, 240, 20, "bar_fill_warn.png", "TimerSlider")])])


def messages():
    system = node("System", 0, 240, 900, 200, [{"type": "InGameSystemMsgView"}], [
        node("ShowMsgBox", 0, 0, 900, 200, [image(ART + "msg_box.png", True), button()], [
            node("MsgText", 0, 0, 840, 170, [text("", 44, "#ffffff", bold=True, wrap=True)])], active=False),
        node("ShowMsgBoxCritical", 0, 0, 900, 200, [image(ART + "msg_box_critical.png", True)], [
            node("MsgTextCritical", 0, 0, 840, 170, [text("", 44, "#ffffff", bold=True, wrap=True)])], active=False)])
    run = node("Run", 0, 0, 1080, 150, [{"type": "InGameRunMsgView"}], [
        node("go_Window", 0, 0, 1080, 150, children=[
            node("tf_WaveHolder", 0, 0, 3240, 150, children=[node("img_Wave", 0, 0, 3240, 150, [image(ART + "banner_wave.png")])]),
            node("tf_MsgHolder", 0, 0, 900, 120, children=[node("txt_Msg", 0, 0, 900, 110, [text("", 54, "#ffffff", bold=True)])])],
             active=False)])
    dialogue = node("Dialogue", 0, -300, 1080, 360, [{"type": "InGameDialogueMessageView", "properties": {"dialogueBoxStartPosX": 180}}], [
        node("go_Window", 0, 0, 1080, 360, children=[
            node("tf_CharacterHolder", 0, 0, 1080, 360, children=[
                node("tf_CharacterBack", 330, 0, 360, 360, [image(ART + "dialogue_back.png")], [
                    node("img_CharacterShadow", 10, -10, 280, 320, [image(ART + "portrait.png", color="#00000080")]),
                    node("img_Character", 0, 0, 280, 320, [image(ART + "portrait.png")]),
                    node("img_Symbol", 120, 130, 96, 96, [image(ART + "symbol_sun.png")])])]),
            node("tf_DialogueHolder", -250, 30, 640, 220, children=[
                node("tf_Balloon", 0, 0, 640, 220, [image(ART + "balloon.png")]),
                node("txt_DialogueLeft", 0, 12, 580, 160, [text("", 36, "#1c2a52", bold=True, wrap=True)]),
                node("txt_DialogueRight", 0, 12, 580, 160, [text("", 36, "#1c2a52", bold=True, wrap=True)])])],
             active=False)])
    floating = stretch("Floating", [{"type": "IngameFloatingMsgView"}], [
        stretch("go_Windows", [{"type": "CanvasGroup", "properties": {"alpha": 1}}], [
            node("tf_FloatingText", 0, 0, 640, 90, [image(ART + "floating.png")], [
                node("txt_Msg", 0, 0, 600, 80, [text("", 34, GOLD, bold=True)])])], active=False)])
    binds = {"inGameSystemMsg": "System", "inGameRunMsg": "Run", "inGameDialougeMsg": "Dialogue",
             "inGameFloatingText": "Floating"}
    return stretch("InGameUIMsgView", [{"type": "InGameUIMsgView", "properties": binds},
                                       {"type": "InGameMsgPresenter", "properties": {"MessageView": "."}}],
                   [system, run, dialogue, floating])


def core_notice():
    def panel_node(name, x, y, holder):
        cores = [node(f"Core{i}", -160 + i * 80, 0, 70, 70, [image(ART + "core.png")]) for i in range(5)]
        empties = [node(f"Empty{i}", -160 + i * 80, 0, 70, 70, [image(ART + "core_empty.png")]) for i in range(5)]
        return node(name, x, y, 520, 130, [{"type": "CoreScoreView", "properties": {
            "cores": [f"Core{i}" for i in range(5)]}}], [
            node("tf_Window", 0, 0, 520, 130, [], [node("img_Holder", 0, 0, 520, 130, [image(ART + "core_window.png")])]
                 + empties + cores, active=False)])
    return stretch("CoreNotice", [{"type": "CoreNoticePresenter", "properties": {"CoreNoticeView": "."}},
                                  {"type": "CoreNoticeView"}],
                   [panel_node("runnerScore", 800, 500, "ingame_core_back2"), panel_node("demonScore", -800, 500, "ingame_core_back1")])


def asset_bar():
    pips = []
    for i in range(10):
        pips.append(node(f"Pip{i}", -270 + i * 60, 0, 56, 56, [{"type": "APGroupSliderElement"}], [
            node("background", 0, 0, 56, 56, [image(ART + "pip_back.png")]),
            node("slider", 0, 0, 50, 50, [image(ART + "pip_fill.png", color="#ffffffa0", fill=0)]),
            node("pointFull", 0, 0, 56, 56, [image(ART + "pip_full.png")], active=False),
            node("OverFull", 0, 0, 56, 56, [image(ART + "pip_over.png")], active=False),
            node("effect", 0, 0, 56, 56, active=False)]))
    return node("AssetBar", 0, 0, 700, 120, [{"type": "AssetBarPresenter"}], [
        node("apSlider", 0, 0, 620, 60, [{"type": "APGroupSliderView", "properties": {
            "PointSliders": [f"apSlider/Pip{i}" for i in range(10)]}}], pips + [
            node("txt_Stamina", 330, 0, 60, 56, [text("0", 40, "#5ed18a", bold=True)])]),
        node("FocusCredit", -330, 0, 60, 60), node("FocusAP", 30, 0, 680, 70), node("FocusChangeAP", 0, 40, 60, 60),
        node("FocusElement", 0, 0, 60, 60), node("FocusCost", 0, 0, 60, 60), node("FocusCategory", 0, 0, 60, 60),
        node("ManaGuideArrow", 0, 80, 60, 60, [image("UI/Ingame/Board/guide_ring.png")], active=False)])


def credit_flight_sprite():
    # One flying sprite: the flight clones its component's credit picture under it.
    return node("EaseCreditElement", 0, 0, 64, 64, [{"type": "EaseCreditElement"}])


def credit_flight():
    return stretch("EaseCredit", [{"type": "EaseCreditComponent", "properties": {"parentObject": "."}}], [
        node("Credit", 0, 0, 64, 64, [image(ART + "credit_chip.png")], active=False)])


def emoticons():
    # The picker sits at the right end of the SP bar's row, so its row opens to the left:
    # a step of 110 + spaceX = -125 per button, the mute toggle past the last one.
    buttons = [node(f"Emoticon{i}", 0, 0, 110, 110, [image(ART + "emo_button.png", True), button()], [
        node("Face", 0, 0, 90, 90, [image(ART + "emo_balloon.png")])], active=False) for i in range(4)]
    return node("EmoticonHandView", 0, 0, 700, 140, [{"type": "EmoticonHandView", "properties": {
        "Emoticons": [f"Emoticon{i}" for i in range(4)], "spaceX": -235,
        "emoticon_Allow": ART + "emo_balloon.png", "emoticon_NotAllow": ART + "emo_balloon_off.png"}}], buttons + [
        node("LockBtn", -610, 0, 90, 90, [image(ART + "emo_lock.png", True), button(), {"type": "CanvasGroup"}], active=False),
        node("EmoticonBalloon", 0, 0, 120, 120, [image(ART + "emo_balloon.png", True), button()]),
        node("EmojiIcon", 0, 0, 120, 120, active=False),
        node("FaceICon", 0, 0, 90, 90, [image(ART + "emo_balloon.png")])])


def result():
    def part(name, y, home):
        ruby = "ruby_home.png" if home else "ruby.png"
        rubies = [node(f"Ruby{i}", -250 + i * 80, -70, 64, 64, [image(ART + ruby)], active=False) for i in range(5)]
        empties = [node(f"RubyEmpty{i}", -250 + i * 80, -70, 64, 64, [image(ART + "ruby_empty.png")]) for i in range(5)]
        return node(name, 0, y, 900, 300, [image(ART + ("result_part_home.png" if home else "result_part_away.png")),
                                            {"type": "ResultPartView", "properties": {
                                                "rubyList": [f"Ruby{i}" for i in range(5)]}}], empties + rubies + [
            node("txt_Name", 0, 60, 800, 70, [text("", 50, "#ffffff", bold=True)]),
            node("str_victory", -330, 60, 200, 64, [image(ART + "winner_mark.png")], [
                node("Text", 0, 0, 190, 56, [text("Victory", 34, "#6b4a00", bold=True), label("VICTORY")])], active=False),
            node("go_Trophy", 300, -70, 220, 70, [], [
                node("Icon", -60, 0, 60, 60, [image(ART + "trophy.png")]),
                node("txt_TrophyScore", 30, 0, 130, 60, [text("", 40, GOLD, "MiddleLeft", bold=True)])], active=False)])

    def reward(i, x):
        return node(f"Reward{i}", x, -520, 260, 300, [image(ART + "reward_slot.png"), {"type": "RewardSlotView"}], [
            node("Img_Reward", 0, 30, 170, 170, [{"type": "RawImage", "properties": {"raycastTarget": False}}], active=False),
            node("EmphysisEffect", 0, 30, 220, 220),
            node("TxT_Desc", 0, -105, 240, 56, [text("", 38, "#ffffff", bold=True)])], active=False)

    horns = []
    for side, sx in (("Left", -1), ("Right", 1)):
        for size, dx, s in (("Big", 300, 1.0), ("Middle", 380, 0.8), ("Small", 450, 0.6)):
            horns.append(node(f"tf_{side}Horn{size}", sx * dx, 40, 120 * s, 200 * s, [image(ART + "horn.png")]))
    victory = stretch("go_VictoryContainer", [{"type": "CanvasGroup", "properties": {"alpha": 0}}], horns + [
        node("tf_Victory", 0, 0, 760, 220, [image(ART + "victory_title.png")], [
            node("Text", 0, 0, 700, 150, [text("Victory", 96, "#6b4a00", bold=True), label("VICTORY")])]),
        node("tf_Prize", 0, -220, 200, 200, [image(ART + "prize.png")]),
        node("ps_VictoryEffect", 0, 0, 10, 10, [{"type": "ParticleEffect", "properties": {"duration": 1.0}}])], active=False)
    defeat = stretch("go_DefeatContainer", [{"type": "CanvasGroup", "properties": {"alpha": 0}}], [
        node("tf_Defeat", 0, 0, 760, 220, [image(ART + "defeat_title.png")], [
            node("Text", 0, 0, 700, 150, [text("Defeat", 96, "#1c2a52", bold=True), label("DEFEAT")])]),
        node("ps_DefeatEffect", 0, 0, 10, 10, [{"type": "ParticleEffect", "properties": {"duration": 1.0}}])], active=False)
    anim = stretch("ResultAnim", [{"type": "ResultAnim", "properties": {"cg_VicGroup": "go_VictoryContainer", "cg_DefGroup": "go_DefeatContainer"}}], [victory, defeat])
    holder = node("tf_ResultHolder", 0, 260, 1080, 900, [], [
        part("myPartResult", 200, True), node("strVS", 0, 0, 160, 160, [image(ART + "result_vs.png")], [
            node("Text", 0, 0, 150, 100, [text("VS", 60, GOLD, bold=True), label("RESULT_VS")])], active=False),
        part("counterPartResult", -200, False)])
    window = stretch("go_Window", [], [
        stretch("Img_BG_Black", [image(ART + "dim.png", True, "#050914cc")]),
        stretch("Effects", [], [node("Glow", 0, 300, 1100, 1100, [image(ART + "glow.png")])]),
        node("Str_GameOver", 0, 560, 900, 120, [text("Game over", 72, "#ffffff", bold=True), label("RESULT_GAME_OVER")]),
        anim, holder,
        stretch("rewardGroup", [{"type": "CanvasGroup", "properties": {"alpha": 1}}], [
            node("rewardTitle", 0, -300, 600, 70, [text("Reward", 48, GOLD, bold=True), label("REWARD")], active=False),
            reward(0, -300), reward(1, 0), reward(2, 300)]),
        node("btnOK", 0, -780, 440, 130, [image(ART + "btn_ok.png", True), button()], [
            node("Text", 0, 0, 400, 110, [text("OK", 52, "#ffffff", bold=True), label("CONFIRM")])], active=False)])
    binds = {"go_effects": ["go_Window/Effects"], "rewardSlots": [f"go_Window/rewardGroup/Reward{i}" for i in range(3)],
             "Img_BG_Black": "go_Window/Img_BG_Black", "ResultAnimation": "go_Window/ResultAnim"}
    return stretch("IngameResultView", [{"type": "IngameResultView", "properties": binds}], [window])


# ---- character models ------------------------------------------------------------------
# Each chart character: one flat figure in its theme's two colours, and one timeline object per
# state the avatar plays (model name + "_" + state), each moving its own copy of the figure.
CHARACTERS = {"Char_Ellie": ("#f2a93b", "#7a3f12"), "Char_Eleos": ("#3ac9b8", "#12505a"),
              "Char_Rian": ("#5a8f3c", "#1f3a16"), "Char_Patria": ("#c9843a", "#4a2a10"),
              "Char_Qarah": ("#8a5ad6", "#2e1656")}


def figure_svg(main, dark):
    return svg(160, 200,
               f'<ellipse cx="80" cy="190" rx="50" ry="8" fill="#000000" fill-opacity="0.35"/>'
               f'<path d="M40 180 L52 120 L108 120 L120 180 Z" fill="{dark}" stroke="#ffffff" stroke-width="3"/>'
               f'<path d="M36 128 Q80 60 124 128 Z" fill="{main}" stroke="#ffffff" stroke-width="3"/>'
               f'<circle cx="80" cy="58" r="34" fill="#f7e2c8" stroke="#ffffff" stroke-width="3"/>'
               f'<path d="M44 54 Q80 8 116 54 Q104 34 80 34 Q56 34 44 54 Z" fill="{dark}"/>'
               f'<circle cx="68" cy="62" r="5" fill="{dark}"/><circle cx="92" cy="62" r="5" fill="{dark}"/>'
               f'<path d="M18 120 L40 100 M142 120 L120 100" stroke="{main}" stroke-width="12" stroke-linecap="round"/>'
               f'<rect x="124" y="70" width="10" height="60" rx="4" fill="{HOME}" stroke="#ffffff" stroke-width="2"/>')


def clip(name, length, loop, tracks):
    return {"name": name, "length": length, "loop": loop,
            "tracks": [{"path": "Figure", "property": prop, "keys": keys} for prop, keys in tracks]}


def pose_tracks(state):
    bob = ("position", [[0, [0, 0, 0]], [0.5, [0, 8, 0]], [1.0, [0, 0, 0]]])
    if state in ("Idle", "Ready", "Success", "Bypass", "SlowWalk"):
        return 1.0, True, [bob]
    if state in ("Run", "Running", "Run_Out"):
        return 0.4, True, [("position", [[0, [0, 0, 0]], [0.1, [0, 14, 0]], [0.2, [0, 0, 0]], [0.3, [0, 14, 0]], [0.4, [0, 0, 0]]]),
                           ("rotation", [[0, [0, 0, -6]], [0.2, [0, 0, 6]], [0.4, [0, 0, -6]]])]
    if state == "Summon":
        return 0.6, False, [("scale", [[0, [0.2, 0.2, 1]], [0.4, [1.15, 1.15, 1]], [0.6, [1, 1, 1]]])]
    if state in ("Bat_Idle", "AccessFirewall", "BattleStart"):
        return 0.8, True, [("rotation", [[0, [0, 0, -8]], [0.4, [0, 0, -3]], [0.8, [0, 0, -8]]]), bob]
    if state.startswith("Bat_Dolpa_"):
        return 0.9, False, [("position", [[0, [0, 0, 0]], [0.3, [0, 60, 0]], [0.9, [0, 0, 0]]]),
                            ("scale", [[0, [1, 1, 1]], [0.3, [1.3, 1.3, 1]], [0.9, [1, 1, 1]]])]
    if state in ("Fail_End", "Fail"):
        return 1.0, False, [("rotation", [[0, [0, 0, 0]], [0.6, [0, 0, 80]], [1.0, [0, 0, 90]]]),
                            ("alpha", [[0, 1], [1.0, 0.5]])]
    if state in ("Bomul_Chk", "Bomul_Gain", "Bomul_Trap"):
        jump = 40 if state == "Bomul_Gain" else 12
        return 0.8, False, [("position", [[0, [0, 0, 0]], [0.3, [0, jump, 0]], [0.8, [0, 0, 0]]])]
    return 1.0, True, [bob]


AVATAR_STATES = ["Idle", "Ready", "Run", "Running", "Summon", "Bat_Idle", "AccessFirewall", "Fail_End", "Fail", "Success",
                 "Run_Out", "Bomul_Chk", "Bomul_Gain", "Bomul_Trap", "SlowWalk", "BattleStart", "Bypass"] + \
                ["Bat_Dolpa_" + e for e in ("Fire", "Water", "Earth", "Light", "Dark")]


# One emoticon sheet per character sprite name: angry, joy, sad and surprise, three frames each,
# a face in the character's colours (Demons wear horns).
EMOTION_FRAMES = 3


def emotion_face(main, dark, demon, kind, frame, x):
    cx, cy = x + 60, 64 + (-3 if frame == 1 else 0)
    s = f'<g transform="translate({cx} {cy})">'
    if demon:
        s += (f'<path d="M-38 -26 L-46 -58 L-20 -38 Z M38 -26 L46 -58 L20 -38 Z" fill="{AWAY}" stroke="#fff" '
              f'stroke-width="3"/>')
    s += f'<circle r="44" fill="#f7e2c8" stroke="#fff" stroke-width="4"/>'
    s += f'<path d="M-44 -6 Q-40 -52 0 -52 Q40 -52 44 -6 Q30 -30 0 -30 Q-30 -30 -44 -6 Z" fill="{main}" stroke="{dark}" stroke-width="3"/>'
    if kind == "angry":
        lift = 2 * frame
        s += (f'<path d="M-30 {-14 - lift} L-8 {-4 - lift} M30 {-14 - lift} L8 {-4 - lift}" stroke="{dark}" '
              f'stroke-width="6" stroke-linecap="round"/><circle cx="-16" cy="6" r="5" fill="{dark}"/>'
              f'<circle cx="16" cy="6" r="5" fill="{dark}"/><path d="M-16 30 Q0 18 16 30" stroke="{dark}" '
              f'stroke-width="6" fill="none" stroke-linecap="round"/>'
              f'<path d="M28 -40 l8 -8 m-2 12 l10 -2" stroke="{AWAY}" stroke-width="{4 + frame}" stroke-linecap="round"/>')
    elif kind == "joy":
        s += (f'<path d="M-26 2 Q-16 -10 -6 2 M6 2 Q16 -10 26 2" stroke="{dark}" stroke-width="6" fill="none" '
              f'stroke-linecap="round"/><path d="M-22 16 Q0 {40 + 2 * frame} 22 16 Z" fill="{dark}"/>'
              f'<circle cx="-30" cy="18" r="7" fill="#f29aa0" fill-opacity="0.8"/><circle cx="30" cy="18" r="7" '
              f'fill="#f29aa0" fill-opacity="0.8"/>')
    elif kind == "sad":
        drop = 8 * frame
        s += (f'<path d="M-28 -8 L-8 -14 M28 -8 L8 -14" stroke="{dark}" stroke-width="5" stroke-linecap="round"/>'
              f'<circle cx="-16" cy="4" r="5" fill="{dark}"/><circle cx="16" cy="4" r="5" fill="{dark}"/>'
              f'<path d="M-16 32 Q0 20 16 32" stroke="{dark}" stroke-width="6" fill="none" stroke-linecap="round"/>'
              f'<path d="M-18 {12 + drop} q-6 10 0 14 q6 -4 0 -14 Z" fill="{HOME}" stroke="#fff" stroke-width="2"/>')
    else:  # surprise
        r = 9 + 2 * frame
        s += (f'<circle cx="-16" cy="-2" r="8" fill="#fff" stroke="{dark}" stroke-width="4"/>'
              f'<circle cx="16" cy="-2" r="8" fill="#fff" stroke="{dark}" stroke-width="4"/>'
              f'<circle cx="-16" cy="-2" r="3" fill="{dark}"/><circle cx="16" cy="-2" r="3" fill="{dark}"/>'
              f'<ellipse cx="0" cy="26" rx="{r - 2}" ry="{r}" fill="{dark}"/>'
              f'<path d="M40 -44 l0 {14 + 2 * frame}" stroke="{GOLD}" stroke-width="6" stroke-linecap="round"/>'
              f'<circle cx="40" cy="{-20 + 2 * frame}" r="4" fill="{GOLD}"/>')
    return s + '</g>'


def emotion_sheets():
    kinds = ["angry", "joy", "sad", "surprise"]  # in the order of their values
    for model, (main, dark) in CHARACTERS.items():
        sprite_name = model[len("Char_"):].lower()
        demon = sprite_name in ("rian", "patria", "qarah")
        body, sprites = "", []
        for k, kind in enumerate(kinds):
            for f in range(EMOTION_FRAMES):
                x = (k * EMOTION_FRAMES + f) * 120
                body += emotion_face(main, dark, demon, kind, f, x)
                sprites.append({"name": f"{sprite_name}_{k}_{f}", "rect": [x, 0, 120, 120]})
        write(f"UI/Ingame/emotion_{sprite_name}_sheet.svg", svg(120 * len(sprites), 120, body))
        write(f"UI/Ingame/emotion_{sprite_name}_sheet.sheet.json",
              json.dumps({"image": f"emotion_{sprite_name}_sheet.svg", "sprites": sprites}, indent=1) + "\n")


def character_model(name):
    timelines = []
    for state in AVATAR_STATES:
        length, looping, tracks = pose_tracks(state)
        timelines.append(node(f"{name}_{state}", 0, 0, 160, 200,
                              [{"type": "Animation", "properties": {"clips": [clip(f"{name}_{state}", length, looping, tracks)]}}],
                              [node("Figure", 0, 0, 160, 200, [image(f"Modeling/Character/Art/{name.lower()}.png")])]))
    return node(name, 0, 60, 160, 200, [{"type": "CharacterView"}], timelines)


def avatar_view(view_type):
    return node(view_type, 0, 0, 160, 200, [{"type": view_type}], [node("ModelPlace", 0, 0, 160, 200)])


def templates():
    def dump(rel, n):
        write(rel, json.dumps(n, indent=1, ensure_ascii=False) + "\n")
    dump("InGame/HUD/CreatureBattleView.prefab.json", battle_dialog())
    dump("InGame/HUD/AccessCamView.prefab.json", access_cam())
    dump("InGame/HUD/InGameUIMsgView.prefab.json", messages())
    dump("InGame/HUD/CoreNotice.prefab.json", core_notice())
    dump("InGame/HUD/AssetBar.prefab.json", asset_bar())
    dump("InGame/HUD/IngameResultView.prefab.json", result())
    dump("InGame/HUD/EmoticonHandView.prefab.json", emoticons())
    dump("Animation/EaseCredit.prefab.json", credit_flight())
    dump("Animation/EaseCreditElement.prefab.json", credit_flight_sprite())
    for view_type in ("RunnerAvatarView", "EnterpriseAvatarView", "AvatarShadowView"):
        dump(f"InGame/{view_type}.prefab.json", avatar_view(view_type))
    emotion_sheets()
    for name, (main, dark) in CHARACTERS.items():
        write(f"Modeling/Character/Art/{name.lower()}.svg", figure_svg(main, dark))
        dump(f"Modeling/Character/{name}/{name}.prefab.json", character_model(name))
        # The run timeline on its own, which the tutorial loads ahead of its first run.
        short = name[len("Char_"):]
        length, looping, tracks = pose_tracks("Run")
        dump(f"Modeling/Character/{name}/Ani/{short}_Timeline/{short}_RunTimeline.playable",
             clip(f"{name}_Run", length, looping, tracks))


if __name__ == "__main__":
    art()
    templates()
