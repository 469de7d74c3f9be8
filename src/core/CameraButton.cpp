/*
 * Turns toolbar clicks into changes on the scene's Display, which holds the zoom target, the pan
 * mode and the inventory pages. Display is looked up afresh on each click, and its part of the
 * work is skipped when the scene has none. Clicks that clear the scene, slide the panel or switch
 * pages first pass through the interstitial check, whose pacing flag also lives in Display.
 */
#include "core/CameraButton.h"

#include <cmath>

#include "core/Display.h"
#include "core/GameAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"

namespace stickbox {

using namespace sb;

// Refreshes the stored reference on each call, so a click works on the scene's current main
// camera; the result may be null.
Camera* CameraButton::lookUpCamera() {
    camera = scene().mainCamera();
    return camera.get();
}

void CameraButton::onZoomInClick() {
    Camera* cam = lookUpCamera();
    Display* d = Display::of(scene());
    if (!cam || !d) return;
    d->zoomIn = true;
    // The target starts from the size the camera has now, not from the last target: at size 5 with
    // a step of 1 it becomes 4, a closer view.
    d->orthSize = cam->orthographicSize - zoomStep;
}

void CameraButton::onZoomOutClick() {
    Camera* cam = lookUpCamera();
    Display* d = Display::of(scene());
    if (!cam || !d) return;
    d->zoomOut = true;
    d->orthSize = cam->orthographicSize + zoomStep;
}

void CameraButton::onMoveClick() {
    lookUpCamera();
    Display* d = Display::of(scene());
    if (!d) return;
    // Picks the sprite of the mode being entered, as `move` flips only below: off now gives sprite
    // 1, on gives sprite 0.
    const size_t shown = d->move ? 0 : 1;
    if (imageMove && shown < moveSprites.size()) imageMove->setSprite(moveSprites[shown]);
    d->move = !d->move;
}

void CameraButton::onDeleteAllClick() {
    callShowInit();
    Display* d = Display::of(scene());
    if (!d) return;
    d->globalList.removeAll(scene());
    d->otherButtonsOff();
}

void CameraButton::onEnableInventoryClick() {
    callShowInit();
    GameObject* panel = gameObject().parent();
    Animator* anim = panel ? panel->getComponent<Animator>() : nullptr;
    GameAds* ads = GameAds::of(scene());
    Vec3 s = gameObject().localScale();
    if (fadeIn) {
        if (anim) anim->setTrigger("fadeOut");
        fadeIn = false;
        // The sign is set outright through fabs, not flipped, so the arrow matches `fadeIn`
        // whatever the scale was: 0.8 goes to -0.8 when the panel opens and back to 0.8.
        gameObject().setLocalScale({s.x, std::fabs(s.y), 0});
        if (ads) ads->ShowBanner();
    } else {
        if (anim) anim->setTrigger("fadeIn");
        fadeIn = true;
        // Mirrored top to bottom: the arrow points the way the panel will go.
        gameObject().setLocalScale({s.x, -std::fabs(s.y), 0});
        if (ads) ads->HideBanner();
    }
}

// Pages count from 1 while `invList` counts from 0: n = 3 shows entry 2 and hides the others.
// Empty entries are skipped.
void CameraButton::showPage(int n) {
    callShowInit();
    Display* d = Display::of(scene());
    if (!d || !d->inventoryIsEnabled) return;
    for (int i = 0; i < Display::kPageCount; ++i)
        if (GameObject* page = d->invList[size_t(i)].get()) page->setActive(i + 1 == n);
}

void CameraButton::callShowInit() {
    if (engine().platform() == "windows-editor") return;
    Display* d = Display::of(scene());
    if (!d || !d->adPacing.ready) return;
    GameAds* ads = GameAds::of(scene());
    if (!ads || !ads->interstitialIsLoaded()) return;
    ads->showInterstitial();
    // Cleared only once an ad was shown; if none was loaded, the flag stays up and a later click
    // tries again.
    d->adPacing.ready = false;
}

void CameraButton::validate(std::vector<std::string>& problems) const {
    // Only the pan-mode button shows the two sprites; other toolbar buttons leave both empty.
    if (imageMove && moveSprites.size() < 2)
        problems.push_back("moveSprites: the pan-mode button needs 2 sprites (off, on), found " +
                           std::to_string(moveSprites.size()));
}

} // namespace stickbox

// Scene files refer to these strings, so one must stay the same even if its C++ member is renamed.
void stickbox::CameraButton::reflect(sb::TypeBuilder<CameraButton>& t) {
    t.field("imageMove", &CameraButton::imageMove)
        .field("moveSprites", &CameraButton::moveSprites)
        .field("camera", &CameraButton::camera)
        .field("fadeIn", &CameraButton::fadeIn)
        .handler("onZoomInClick", &CameraButton::onZoomInClick)
        .handler("onZoomOutClick", &CameraButton::onZoomOutClick)
        .handler("onMoveClick", &CameraButton::onMoveClick)
        .handler("onDeleteAllClick", &CameraButton::onDeleteAllClick)
        .handler("onEnableInventoryClick", &CameraButton::onEnableInventoryClick)
        .handler("onInventory1Click", &CameraButton::onInventory1Click)
        .handler("onInventory2Click", &CameraButton::onInventory2Click)
        .handler("onInventory3Click", &CameraButton::onInventory3Click)
        .handler("onInventory4Click", &CameraButton::onInventory4Click)
        .handler("onInventory5Click", &CameraButton::onInventory5Click)
        .handler("onInventory6Click", &CameraButton::onInventory6Click)
        .handler("onInventory7Click", &CameraButton::onInventory7Click)
        .handler("callShowInit", &CameraButton::callShowInit);
}
