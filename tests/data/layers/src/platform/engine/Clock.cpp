// An engine core file that asks SDL for the time: the layer check must refuse it.
#include <SDL.h>
