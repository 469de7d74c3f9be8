#include "platform/render/RectTransform.h"

// All of the layout lives in RenderSystem, which walks each canvas once per pass.
