/*
 * Finds the figure's stage through the main camera, looking afresh on each call and keeping
 * nothing.
 */
#include "figure/FigureStage.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace stickbox {

FigureStage* FigureStage::of(const sb::Scene& scene) {
    sb::Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<FigureStage>() : nullptr;
}

} // namespace stickbox
