#include "platform/render/UIText.h"

// The component only holds data: RenderSystem renders the text and keeps the texture in cache_.
