"""What each sprite is for, one line per sprite: the art index (index.py) writes it beside the
size, and the build (build.py) names any sprite that has none yet."""

from . import firearms


def w2(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def gun_notes():
    out = {}
    for name, w, h, _fn, (px, py), (mx, my) in firearms.GUNS:
        out[f"items/{name}"] = f"pivot at the grip; muzzle at ({w2((mx - px) / 100)}, {w2((py - my) / 100)})"
    return out


# Prefix rules first, exact names override them.
USES_PREFIX = [
    ("armor/skin", "armor overlay, drawn over the figure part of the same shape"),
    ("bg/", "background"),
]

USES = {
    # figure
    "figure/head_normal": "figure head, eyes open", "figure/head_closed": "figure head, eyes shut (hurt, dead)",
    "figure/body": "figure torso", "figure/thigh": "figure thigh", "figure/shin": "figure shin with shoe",
    "figure/upperarm": "figure upper arm", "figure/forearm": "figure forearm with hand",
    "figure/rana_head": "bruise layer over the head, faded in with damage",
    "figure/rana_body": "bruise layer over the torso", "figure/rana_thigh": "bruise layer over a thigh",
    "figure/rana_shin": "bruise layer over a shin", "figure/rana_upperarm": "bruise layer over an upper arm",
    "figure/rana_forearm": "bruise layer over a forearm",
    # armor
    **{f"armor/skin{n}_icon": f"shop button of armor skin {n} ({k})" for n, k in
       ((1, "knight"), (2, "soldier"), (3, "royal"), (4, "ninja"), (5, "astronaut"), (6, "robot"))},
    "armor/skin0_icon": "shop button of no armor (the plain figure)",
    # backgrounds
    **{f"bg/bg{n}": f"play background {n}: {k}" for n, k in
       ((1, "city park"), (2, "lab"), (3, "night desert"), (4, "beach"), (5, "snowy peaks"), (6, "moon base"))},
    **{f"bg/bg{n}_icon": f"shop button of background {n}" for n in range(1, 7)},
    # world and effects
    "world/floor": "floor strip, tiles sideways", "world/wall": "side wall, tiles upward",
    "world/bin": "trash bin in a corner of the play screen (lid open: while the pointer is over it)",
    "world/bin_closed": "trash bin, lid shut (idle)",
    "effects/punch": "hit star at a punch", "effects/blood_drop": "blood spray particle",
    "effects/sunburst": "turning rays behind the figure", "effects/shadow": "figure's contact shadow",
    "effects/muzzle_flash": "a gun's shot object (child 0); pivot on its left edge, put it on the muzzle",
    "effects/tracer": "optional bullet streak flying along +x; pivot at its head",
    "effects/flame_1": "fire flame, frame 1 of 3 of the flicker; pivot at the flame's base",
    "effects/flame_2": "fire flame, frame 2 of 3", "effects/flame_3": "fire flame, frame 3 of 3",
    "effects/smoke": "smoke cloud left by the smoke grenade",
    "effects/glass_shard": "molotov bottle shard (a few flung when it breaks)",
    "effects/explosion_1": "explosion, frame 1 of 4 (flash)", "effects/explosion_2": "explosion, frame 2 (fireball)",
    "effects/explosion_3": "explosion, frame 3 (breaking up)", "effects/explosion_4": "explosion, frame 4 (smoke)",
    "effects/arc_1": "tesla arc, a jagged segment from its left end (pivot) to the right; stretch along x "
                     "to reach the part, turn to aim", "effects/arc_2": "tesla arc, a second shape (one fork)",
    "effects/arc_3": "tesla arc, a third shape (fewer, deeper jags and two forks)",
    "effects/arc_4": "tesla arc, a fourth shape (fine jags and a second, thinner strand)",
    "effects/health_back": "health bar over the figure while it is hurt: the empty bar; pivot at its left end",
    "effects/health_fill": "health bar's fill, white (tinted green to red), scaled along x by the health; pivot at its left end",
    "effects/spark": "electric spark on the shocked part (tesla, taser)",
    # page 1
    # the gunIndex whose firing interval suits each gun (and is longer than its shot sound)
    "items/pistol": "pistol; suits gunIndex 6 (0.6 s)", "items/revolver": "revolver; suits gunIndex 1 (0.85 s)",
    "items/smg": "submachine gun; suits gunIndex 5 (0.3 s)", "items/shotgun": "shotgun; suits gunIndex 4 (0.9 s)",
    "items/rifle": "assault rifle; suits gunIndex 2 (0.4 s)", "items/sniper": "sniper rifle; suits gunIndex 3 (1.0 s)",
    # page 2
    "items/knife": "knife, blade along +x", "items/iron": "clothes iron, point along +x",
    "items/taser": "taser, prongs along +x", "items/glove": "boxing glove, fist along +x",
    # page 3
    "items/molotov": "molotov bottle, upright", "items/charge": "small explosive charge (round bomb)",
    "items/grenade": "grenade", "items/c4": "C4 block; the light is a separate child",
    "items/c4_light": "C4's blinking light: show and hide it with the beep; sits at (0.22, 0.15) on the C4",
    "items/smoke_grenade": "smoke grenade",
    "items/flame_icon": "inventory icon of the flame (spawnable for tests)",
    "items/smoke_icon": "inventory icon of the smoke cloud (spawnable for tests)",
    # page 4
    "items/anvil": "anvil (Heavy)", "items/bowling_ball": "bowling ball (Heavy)", "items/barbell": "barbell (Heavy)",
    "items/safe": "safe (Heavy)", "items/cinder_block": "cinder block (Heavy)", "items/watermelon": "watermelon (Heavy)",
    "items/brick_wall": "brick wall slab (Wall)", "items/steel_plate": "steel plate (Wall)",
    # page 5
    "items/fan": "fan stand (body); the blades sit at (0, 0.24) on it",
    "items/fan_blades": "fan blades, turned by Ventilator about their centre",
    "items/spinner_post": "spinner post; pivot at its top, where the bar turns",
    "items/spinner_bar": "spinner bar, turned about the vertical by Rotate; centre on the post's pivot",
    "items/spinner_icon": "inventory icon of the spinner",
    "items/tesla": "tesla coil; origin one unit below the ball on top, where the arcs start",
    "items/toaster": "toaster, idle; origin at the body's centre", "items/toaster_pop": "toaster with the toast up "
                     "(just after the pop); same size and origin as items/toaster",
    "items/fan_icon": "inventory icon of the fan",
    # UI
    "ui/promo_frame": "gold frame laid over the downloaded promo picture (hollow middle)",
    "ui/promo_bg": "card behind the promo picture, with the caption plate below it",
    "ui/coin": "cash coin", "ui/cash_panel": "cash counter plate", "ui/gift_panel": "death gift card with rays",
    "ui/gift_box": "gift box", "ui/button_next": "Next button", "ui/button_watch_ad": "watch-ad-for-cash button",
    "ui/button_play": "menu Play button", "ui/mode_on": "sound on", "ui/mode_off": "sound off",
    "ui/title": "game title", "ui/menu_bg": "menu backdrop (sky, hills, clouds), a world sprite of 24 x 20 u (75 px/u) with a 1280x720 frame in its middle; MenuLayout grows it past 9:16 to cover the view",
    "ui/settings_panel": "settings panel's card, upright (MenuLayout picks it or the wide one by the panel's shape)",
    "ui/settings_panel_wide": "settings panel's card, wide",
    "ui/menu_figure": "menu's waving figure on its shadow, drawn at the backdrop frame's scale; MenuLayout stands it on the back hill",
    "ui/menu_props_left": "menu's left cluster of props (lightning, knife, grenade), drawn at the backdrop frame's scale",
    "ui/menu_props_right": "menu's right cluster of props (bomb, pistol, C4, anvil, fire), drawn at the backdrop frame's scale", "ui/panel": "inventory panel",
    "ui/tip": "first-run tip bubble (text by the game, the skip button in its lower right)",
    "ui/tip_item": "tip bubble over an item (text by the game)",
    "ui/tip_skip": "tip bubble's skip button (text by the game)",
    "ui/pulse_ring": "ring pulsing round a detonation button until it is first used",
    "ui/slot": "inventory slot frame", "ui/lock": "lock over a locked slot",
    "ui/price_tag": "price plate under the lock: the price text goes right of the coin, x 40..112 px",
    "ui/slot_locked": "veil that dims a locked slot (between the item icon and the lock)",
    "ui/slot_selected": "ring and tick over the chosen armor or background button",
    "ui/tab_selected": "highlight laid over the tab of the shown page",
    "ui/paused": "paused badge", "ui/button_round": "plain round button",
    "ui/attack_bomb": "detonation button: small charge", "ui/attack_grenade": "detonation button: grenade",
    "ui/attack_c4": "detonation button: C4", "ui/attack_smoke": "detonation button: smoke grenade",
    **{f"ui/tab_{n}": f"inventory tab of page {n}: {k}" for n, k in
       ((1, "firearms"), (2, "hand tools"), (3, "explosives and fire"), (4, "heavy objects"),
        (5, "machines and electric appliances"), (6, "armor skins"), (7, "backgrounds"))},
    "ui/toolbar_zoom_in": "toolbar: zoom in", "ui/toolbar_zoom_out": "toolbar: zoom out",
    "ui/toolbar_move_off": "toolbar: pan mode off", "ui/toolbar_move_on": "toolbar: pan mode on",
    "ui/toolbar_delete_all": "toolbar: delete all", "ui/toolbar_inventory": "toolbar: show/hide inventory",
    "ui/toolbar_recall": "toolbar: bring the figure back", "ui/toolbar_pause": "toolbar: pause",
    "ui/toolbar_play": "toolbar: play", "ui/toolbar_step": "toolbar: single step",
    "ui/toolbar_slow_1x": "toolbar: speed 1x (normal)", "ui/toolbar_slow_half": "toolbar: speed 1/2 (lit face)",
    "ui/toolbar_saves": "corner button: opens the saves panel", "ui/button_continue": "Continue (the game writes the word right of the icon)",
    "ui/button_save": "saves panel: a slot's Save (text by the game)", "ui/button_load": "saves panel: a slot's Load (text by the game)",
    "ui/save_panel": "the saves panel's card (title by the game right of the disk)", "ui/save_row": "saves panel: one slot's row",
    "ui/toolbar_slow_quarter": "toolbar: speed 1/4 (lit face)", "ui/toolbar_undo": "toolbar: undo",
    "ui/toolbar_settings": "toolbar: settings", "ui/toolbar_replay": "toolbar: replay",
    "ui/toolbar_continue": "toolbar: continue",
    "ui/button_replay": "gift panel's Replay button (the kill cam); the word goes right of the arrow, x 90..226 px",
    "ui/button_share_clip": "gift panel's Share clip button (the replay as an animated picture); the word goes right of the arrow",
    "ui/button_share": "saves panel's Share button (the sandbox as a link); the word is a UIText",
    "ui/replay_badge": "\"REPLAY\" badge over a kill-cam replay; the word goes right of the red light, x 84..340 px",
    "ui/kinds_top": "clear-one-kind panel, top: rounded corners and the title plate (190,26 420x62)",
    "ui/kinds_band": "clear-one-kind panel, middle band: stretch it to the height of the cells",
    "ui/kinds_bottom": "clear-one-kind panel, bottom: rounded corners",
    "ui/count_badge": "how many of a kind: the count goes on it in ink",
    "ui/panel_close": "close button of a panel",
    "ui/ad_interstitial": "simulated interstitial ad, full screen (\"Fizz Rocket\" soda). Plates for text, in "
                          "sprite px from the top left: headline 676,136 528x60; body 676,200 528x110; install "
                          "button face 744,444 392x102",
    "ui/ad_banner": "simulated banner ad, 320x50 dp at the top of the screen (\"Boing Boots\"). Text plate "
                    "110,12 366x72; button face 490,12 136x72",
    "ui/ad_rewarded": "simulated rewarded ad, full screen; headline plate 240,560 800x130, text right of the "
                      "coin from x 370",
    "ui/ad_countdown": "countdown ring of the simulated rewarded ad, in the screen's corner: the seconds go inside",
    "ui/ad_close": "close button \"X\" of the simulated ads",
}


def use_of(name):
    if name in USES:
        return USES[name]
    if name.endswith("_icon") and name.startswith("items/"):
        return "inventory icon of " + name[len("items/"):-len("_icon")].replace("_", " ")
    for prefix, text in USES_PREFIX:
        if name.startswith(prefix):
            return text
    return None
