#pragma once
// The controller of the play scene, on the main camera: shared references and state, the beginning
// of play, the stepwise camera zoom and the one-finger pan, armor skins and backgrounds.
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIText.h"

namespace stickbox {

class Display : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Display>& t);
    /// The Display on the scene's main camera, or nullptr when the scene has none (the menu).
    static Display* of(const sb::Scene& scene);

    bool zoomIn = false;
    bool zoomOut = false;
    bool move = false;
    bool pressedMove = false;

    std::string globalGame;
    sb::ObjectRef pressedInst;
    std::vector<sb::ObjectRef> globalList;
    bool inventoryIsEnabled = true;
    float orthSize = 5;

    sb::ObjectRef globalKasikara;
    sb::ObjectRef globalGranata;
    sb::ObjectRef globalC4;
    sb::ObjectRef globalSmoke;
    sb::ObjectRef kasikaraButton;
    sb::ObjectRef granataButton;
    sb::ObjectRef c4Button;
    sb::ObjectRef smokeButton;

    sb::ObjectRef explosion;
    /// 0-3 cries, 4-7 punches, 8 the C4 beep, 9 the blast.
    std::vector<sb::ClipPtr> sounds;
    /// 0 the normal face, 1 the closed-eyes face.
    std::vector<sb::SpritePtr> noobHead;
    /// Effect templates; child 7 is the punch shown at a click on the figure.
    sb::ObjectRef effects;
    sb::ObjectRef stickBody;
    sb::ObjectRef invList1, invList2, invList3, invList4, invList5, invList6, invList7;
    /// Three sprites per armor skin: body, thigh, shin.
    std::vector<sb::SpritePtr> skins;
    std::vector<sb::SpritePtr> strujaEffectSprite;
    sb::ObjectRef strujaEffect;
    sb::ObjectRef fireEffect;
    sb::ObjectRef smokeEffect;
    std::vector<sb::SpritePtr> bgSprite;
    sb::ObjectRef bg;
    sb::Ref<sb::UIText> cashText;
    /// The player's cash, one counter for the whole program.
    static inline int cash = 0;
    sb::ObjectRef watchAdButton;
    sb::ObjectRef giftUI;
    sb::ObjectRef stickCopy;
    int plusGift = 0;
    int adShowCounterNext = 0;
    bool adReady = false;
    float adTimer = 0;

    void start() override;
    void update(float dt) override;

    /// Dresses the current figure in armor skin `skinNum` (0 = none).
    void WearArmor(int skinNum);
    /// Shows background `skinNum`, counted from 1.
    void ChangeBG(int skinNum);
    /// Hides the kasikara attack button (only that one).
    void otherButtonsOff();
    /// Shows the interstitial ad and asks for the next one (both gates end here).
    void showAd();

  private:
    void pan();
    void showCash();

    sb::Vec2 pressedPos;
    sb::Vec2 cameraPos;
};

} // namespace stickbox
