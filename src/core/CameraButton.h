#pragma once
// The toolbar's handlers, on the toolbar buttons: zoom in and out, pan mode, delete all, the
// inventory toggle and the seven page tabs. Zoom and pan only set Display's targets and flags; its
// per-frame step does the moving. Most handlers first give the interstitial ad its chance.
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIImage.h"

namespace stickbox {

class CameraButton : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<CameraButton>& t);

    /// The pan-mode button's image; its sprite shows whether pan mode is on.
    sb::Ref<sb::UIImage> imageMove;
    /// 0: pan mode off, 1: pan mode on.
    std::vector<sb::SpritePtr> moveSprites;
    /// The main camera, stored by the zoom and pan-mode handlers.
    sb::Ref<sb::Camera> camera;

    /// How far one zoom click moves the camera's target size, in world units.
    static constexpr float zoomStep = 1.3f;

    void onZoomInClick();
    void onZoomOutClick();
    void onMoveClick();
    void onDeleteAllClick();
    void onEnableInventoryClick();
    void onInventory1Click() { showPage(1); }
    void onInventory2Click() { showPage(2); }
    void onInventory3Click() { showPage(3); }
    void onInventory4Click() { showPage(4); }
    void onInventory5Click() { showPage(5); }
    void onInventory6Click() { showPage(6); }
    void onInventory7Click() { showPage(7); }

    /// The toolbar's ad gate: shows an interstitial when one is due (Display.adPacing.ready) and loaded.
    void callShowInit();

    /// Whether the panel is shown (its last trigger was "fadeIn").
    bool panelShown() const { return fadeIn; }

    void validate(std::vector<std::string>& problems) const override;

  private:
    /// Makes page `n` (1 to 7) the only active page, after the ad gate.
    void showPage(int n);
    sb::Camera* lookUpCamera();

    bool fadeIn = true;
};

} // namespace stickbox
