#pragma once
// A header only its own area's files include: it may use SDL, and the check must let it.
#include <SDL.h>
