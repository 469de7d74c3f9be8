"""Every family of sprites, one module each; importing this registers them all in the catalogue.
The build and the index both start here, so neither needs the other."""

# The figure and what it wears, the world it stands in, the effects of the play.
from . import figure, armor, world, scenery, backgrounds, effects  # noqa: F401

# The inventory's items, one module per page.
from . import firearms, handtools, explosives, heavy, machines  # noqa: F401

# The screens: menu, toolbar, inventory and shop, the detonation buttons, the death reward, the
# sandbox's panels, the simulated ads and the promo picture.
from . import menu, toolbar, inventory, attacks, controls, gift, clearkind, replay, saves, ads, promo  # noqa: F401

# What explains the game: tips, the pulse round a detonation button, the health bar.
from . import guide  # noqa: F401
