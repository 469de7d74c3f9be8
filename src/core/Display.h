#pragma once
// The controller of the play scene, on the main camera: shared references and state, the beginning
// of play, the stepwise camera zoom and the pan mode's drag (finger or mouse), armor skins and
// backgrounds. Pinch, two-finger pan and the wheel are CameraGestures', within the same limits.
#include <array>
#include <string>
#include <vector>

#include "core/SpawnedItems.h"
#include "figure/FigureStage.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIText.h"

namespace stickbox {

class Display : public sb::Component, public FigureStage {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Display>& t);
    /// The Display on the scene's main camera, or nullptr when the scene has none (the menu).
    static Display* of(const sb::Scene& scene);

    /// A zoom-in run is in progress (set by the zoom-in button, cleared by the per-frame step).
    bool zoomIn = false;
    /// A zoom-out run is in progress (set by the zoom-out button, cleared by the per-frame step).
    bool zoomOut = false;
    /// Pan mode: a finger or mouse drag moves the camera (the move button toggles it).
    bool move = false;
    /// A pan-mode drag is in progress.
    bool pressedMove = false;

    /// The zoom's limits (Camera.orthographicSize, world units): the toolbar's runs stop at them
    /// (a run's last step may pass one by less than a step) and pinch and wheel stay within them.
    static constexpr float kZoomMin = 3, kZoomMax = 10;
    /// Where panning can take the camera's centre, in world units.
    static constexpr float kPanMinX = -25, kPanMaxX = 25, kPanMinY = -5.72f, kPanMaxY = 17.72f;
    /// `p` moved inside the pan's reach.
    static sb::Vec2 clampPan(sb::Vec2 p);

    /// The store link: the promo picture skips a promotion whose link equals it.
    std::string globalGame;
    /// The object being dragged right now, or none.
    sb::ObjectRef pressedInst;
    /// Every item spawned from the inventory, in spawn order; written only through its own calls.
    SpawnedItems globalList;
    /// The inventory page buttons act only while this is true.
    bool inventoryIsEnabled = true;
    /// Target camera size of the current zoom run, in world units.
    float orthSize = 5;

    /// An attack item's detonation: the last pressed item of its kind, and the button that sets
    /// it off.
    struct Detonation {
        sb::ObjectRef item;
        sb::ObjectRef button;
    };
    /// The kasikara (its button the only one otherButtonsOff hides), the grenade, the C4 and the
    /// smoke grenade that has not smoked yet. Files and dumps name them globalKasikara,
    /// globalGranata, globalC4, globalSmoke and kasikaraButton, granataButton, c4Button, smokeButton.
    Detonation kasikara, granata, c4, smoke;

    /// Template of the blast effect.
    sb::ObjectRef explosion;
    /// Shared clips: 0-3 cries, 4-7 punches, 8 the C4 beep, 9 the blast.
    std::vector<sb::ClipPtr> sounds;
    /// The head's faces: 0 the normal face, 1 the closed-eyes face.
    std::vector<sb::SpritePtr> noobHead;
    /// Container of effect templates; child 7 is the punch shown at a click on the figure.
    sb::ObjectRef effects;
    /// The current figure's body (child 1 of the figure root); weapons aim at it.
    sb::ObjectRef stickBody;
    /// The seven inventory pages (invList1 to invList7 in files).
    static constexpr int kPageCount = 7;
    std::array<sb::ObjectRef, kPageCount> invList;
    /// Armor skin sprites, three per skin: body, thigh, shin.
    std::vector<sb::SpritePtr> skins;
    /// Sprites of the electric arc.
    std::vector<sb::SpritePtr> strujaEffectSprite;
    /// Template of the electric arc.
    sb::ObjectRef strujaEffect;
    /// Template of a flame.
    sb::ObjectRef fireEffect;
    /// Template of a smoke cloud.
    sb::ObjectRef smokeEffect;
    /// Background pictures; background n is element n - 1.
    std::vector<sb::SpritePtr> bgSprite;
    /// The background object whose sprite ChangeBG sets.
    sb::ObjectRef bg;
    /// Shows the player's cash.
    sb::Ref<sb::UIText> cashText;
    /// The rewarded-ad button.
    sb::ObjectRef watchAdButton;
    /// The gift panel shown at a death; child 3 holds the two "+N" texts.
    sb::ObjectRef giftUI;
    /// The stick-figure template.
    sb::ObjectRef stickCopy;
    /// The pending death gift, paid when the gift panel closes.
    int plusGift = 0;
    /// What paces the interstitial ads (adShowCounterNext, adReady and adTimer in files).
    struct AdPacing {
        /// Presses of Next; every other one may show an interstitial.
        int nextPresses = 0;
        /// An interstitial may be shown from the toolbar.
        bool ready = false;
        /// Seconds of play counted toward ready.
        float timer = 0;
    };
    AdPacing adPacing;

    /// The most cash a player can hold; every credit saturates here (and a stored value past it
    /// reads as it), so money arithmetic never overflows.
    static constexpr int kCashCap = 999'999'999;
    /// The player's cash: one counter for every Display of an engine, kept in the engine rather than
    /// in a static, so two engines in one process never share it.
    int cash() const;
    /// Adds `amount` (negative: spends) to the cash, kept within 0..kCashCap, stores it under
    /// "cash" and shows it. Returns the new cash.
    int addCash(int amount);
    /// Sets the cash to a value the caller has already stored (a purchase saves it in one
    /// transaction with what it bought) and shows it.
    void takeStoredCash(int value);
    /// Clones a fresh figure from stickCopy at (0, -1.5), activates it and makes it the current
    /// figure (stickBody). Returns its root, or nullptr without a template.
    sb::GameObject* spawnFigure();

    void start() override;
    void update(float dt) override;
    /// The toolbar's zoom run and pan mode's drag, one frame of them (every frame, and while time
    /// is held: looking round a paused world moves no part of it).
    void moveView();

    /// Dresses the current figure in armor skin `skinNum` (0 = none).
    void WearArmor(int skinNum);
    /// Shows background `skinNum`, counted from 1.
    void ChangeBG(int skinNum);
    /// Hides the kasikara attack button (only that one).
    void otherButtonsOff();
    void validate(std::vector<std::string>& problems) const override;
    /// The stored armor skin ("Armor"), or 0 when the stored number names no skin of the table.
    int storedArmor();

    // The figure's stage: the faces and clips it shares, and its death's gift (drawn from 30 to 59
    // and shown on the gift panel).
    const std::vector<sb::SpritePtr>& faces() const override;
    const std::vector<sb::ClipPtr>& clips() const override;
    void figureDied() override;

  private:
    void pan();
    void showCash();
    /// Widens the cash text and its plate (the text's parent) so that `digits` digits fit.
    void fitCashPlate(sb::GameObject& textObject, size_t digits);
    int& cashSlot() const;
    float cashTextWidth_ = -1, cashPlateWidth_ = -1;

    /// World position of the finger when the pan gesture began.
    sb::Vec2 pressedPos;
    /// Camera position when the pan gesture began.
    sb::Vec2 cameraPos;
};

} // namespace stickbox
