#pragma once
// Public only through Public.h: the check must follow the chain and refuse this include.
#include <SDL.h>
