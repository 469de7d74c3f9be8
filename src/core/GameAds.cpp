/*
 * Finds a scene's ads through its main camera, looking afresh each time and keeping nothing.
 */
#include "core/GameAds.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace stickbox {

GameAds* GameAds::of(const sb::Scene& scene) {
    sb::Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<GameAds>() : nullptr;
}

} // namespace stickbox
