#pragma once
// Public, since a game header includes it; so its own include makes Chained.h public too.
#include "platform/render/Chained.h"
