#include "platform/render/Private.h"
