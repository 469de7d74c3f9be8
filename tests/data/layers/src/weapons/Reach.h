#pragma once
// A weapons header: the figure lies beneath the weapons and may be included, the hand (manipulation)
// stands above them and may not.
#include "figure/Leaky.h"
#include "manipulation/Hand.h"
