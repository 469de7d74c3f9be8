#pragma once
// A picture by URL: downloaded by the engine's HTTP client, decoded on a worker, handed to the
// main thread as a sprite. The frame loop never waits for either step.
#include <functional>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SpriteDecode.h"

namespace sb {

class Engine;

/// Main thread only. Downloads `request` and decodes it (SpriteDecode.h: PNG or JPEG within the
/// pixel cap). `done` runs once on the main thread between frames with the sprite, or with nullptr
/// and the reason; never if `owner` is gone by then or the engine shut down. An engine without an
/// HTTP client answers with a failure.
void fetchSprite(Engine& engine, HttpRequest request, PostOwner owner,
                 std::function<void(SpritePtr sprite, std::string error)> done,
                 SpriteDecodeOptions decode = {});

} // namespace sb
