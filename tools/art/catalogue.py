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


def pivot_at(w, h, x, y, ppu=100):
    """sprites.json entry whose pivot is the sprite pixel (x, y) (y counted down, as in the SVG);
    the manifest counts the pivot from the bottom left, as fractions of the size."""
    return {"ppu": ppu, "pivot": [round(x / w, 4), round(1 - y / h, 4)]}
