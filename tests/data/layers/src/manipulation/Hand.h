#pragma once
// Included from beneath by weapons/Reach.h; its own include of a lower folder is fine.
#include "core/UsesHeavy.h"
