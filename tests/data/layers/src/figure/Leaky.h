#pragma once
// A game header that reaches past the platform layer: the layer check must refuse it.
#include <box2d/box2d.h>
