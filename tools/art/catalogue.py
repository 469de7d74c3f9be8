"""The list of sprites to write: each family module registers its own on import."""

SPRITES = {}

UI = {"ppu": 100, "pivot": [0.5, 0.5]}  # UI is sized in reference-screen pixels; only the pixel size matters
BG = {"ppu": 20, "pivot": [0.5, 0.5]}


def sprite(name, w, h, fn, meta=None):
    """Register a w x h px sprite drawn by fn(canvas). meta: its sprites.json entry, when it needs
    other than 100 px per unit and a centred pivot."""
    if name in SPRITES:
        raise SystemExit(f"sprite {name} is registered twice")
    SPRITES[name] = (w, h, fn, meta)
