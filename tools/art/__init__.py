"""Draw the game's sprites as SVG into assets/sprites/.

Usage: python3 tools/make_sprites.py [OUTPUT_DIR]

One flat vector style for everything: bold dark outlines (3 px on world
sprites at 100 px per unit, 4 px on UI at the 1280x720 reference), a bright
palette, light from the top left, shading by simple gradients.

The files are rasterised by a small SVG renderer that knows only plain
shapes, so the output uses nothing else: path, rect, circle, ellipse, line,
polygon, polyline, inline fill/stroke attributes and linear/radial
gradients (box coordinates written as percentages, the only form that
renderer reads). There are no groups or transforms either: the drawing code
keeps a transform stack (draw.Canvas) and bakes every coordinate. Anything
that must look clipped (camo, rays, reflections) is cut in Python with
polygon clipping. Every shape stays inside its view box.
Random details come from fixed seeds, so every run writes the same bytes.

Also writes sprites.json: the backgrounds at 20 px per unit, and every UI
sprite listed at 100 (UI is sized in reference-screen pixels, so only its
pixel size matters). Sprites not listed use 100 px per unit, pivot centre.

Layout, lowest first: palette.py (colours), draw.py (geometry, clipping,
Canvas, buttons), catalogue.py (the registry), icons.py and scenery.py (the
icons and background props the families share), then one module per family,
each registering its own sprites: figure, armor, world, backgrounds, effects,
one per inventory page (firearms, handtools, explosives, heavy, machines), and
one per screen (menu, toolbar, inventory, attacks, controls, gift, clearkind,
replay, saves, ads, promo). families.py imports them all; build.py writes the
files and index.py the README, both from there, and uses.py holds the line on
each sprite's use. README.md lists every sprite with its use.
"""
