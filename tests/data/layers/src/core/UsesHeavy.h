#pragma once
// Makes Heavy.h and Public.h public: a game folder includes them.
#include "platform/engine/Heavy.h"
#include "platform/render/Public.h"
