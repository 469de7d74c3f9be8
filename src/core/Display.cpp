#include "core/Display.h"

#include "menu/Admob.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/SpriteRenderer.h"

namespace stickbox {

using namespace sb;

Display* Display::of(const Scene& scene) {
    Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<Display>() : nullptr;
}

void Display::start() {
    plusGift = 0;
    adShowCounterNext = 0;
    globalGame = engine().config().str("androidStoreLink");

    if (stickCopy) {
        GameObject* figure = scene().instantiate(*stickCopy, {0, -1.5f, 0});
        figure->setActive(true);
        stickBody = figure->child(1);
    }

    Settings& settings = engine().settings();
    cash = settings.getInt("cash", 0);
    showCash();
    WearArmor(settings.getInt("Armor", 0));
    ChangeBG(settings.getInt("BG", 1));

    if (engine().platform() == "ios") {
        globalGame = engine().config().str("iosStoreLink");
        engine().setTargetFrameRate(60);
    }

    // The menu's mode flag is the sound switch: mode 1 plays the game muted (mode 0 leaves a --mute
    // from the command line alone).
    if (settings.getInt("mode", 0) != 0)
        if (auto* audio = engine().subsystem<AudioSystem>()) audio->setMuted(true);
}

void Display::update(float dt) {
    // Ad pacing for the toolbar: 50 s of play with no ad ready makes one ready.
    if (adTimer < 50) {
        if (!adReady) adTimer += dt;
    } else if (!adReady) {
        adReady = true;
        adTimer = 0;
    }

    Camera* cam = scene().mainCamera();
    if (!cam) return;
    // Zoom runs step a fixed amount per frame; the frame pacing sets their speed.
    if (zoomIn) {
        if (cam->orthographicSize > orthSize && cam->orthographicSize > 3)
            cam->orthographicSize += -0.075f;
        else
            zoomIn = false;
        return;
    }
    if (zoomOut) {
        if (cam->orthographicSize < orthSize && cam->orthographicSize < 10)
            cam->orthographicSize += 0.075f;
        else
            zoomOut = false;
        return;
    }
    if (move && engine().input().touchCount() > 0) pan();
}

void Display::pan() {
    Camera* cam = scene().mainCamera();
    const Touch& t = engine().input().touch(0);
    auto worldOf = [&](Vec2 screen) { return cam->screenToWorld({screen.x, screen.y, 0}).xy(); };
    GameObject& camObj = cam->gameObject();

    if (t.phase == TouchPhase::Began) {
        pressedPos = worldOf(t.position);
        cameraPos = camObj.position().xy();
        pressedMove = true;
    }
    if (t.phase == TouchPhase::Ended) {
        pressedMove = false;
        return;
    }
    if (pressedMove) {
        Vec2 w = worldOf(t.position);
        Vec2 c = camObj.position().xy();
        // The change of the finger's offset from the view centre since the gesture began.
        Vec2 d = (w - c) - (pressedPos - cameraPos);
        camObj.setPosition(
            {clampf(cameraPos.x - d.x, -25, 25), clampf(cameraPos.y - d.y, -5.72f, 17.72f), -10});
    }
}

void Display::WearArmor(int skinNum) {
    GameObject* body = stickBody.get();
    GameObject* root = body ? body->parent() : nullptr;
    if (!root) return; // no figure to dress (it was deleted)
    auto overlay = [root](int i, int j) -> GameObject* {
        GameObject* part = root->child(i);
        return part ? part->child(j) : nullptr;
    };
    GameObject* overlays[5] = {overlay(1, 1), overlay(2, 1), overlay(3, 0), overlay(4, 0), overlay(5, 1)};
    if (skinNum == 0) {
        for (GameObject* o : overlays)
            if (o) o->setActive(false);
        return;
    }
    for (GameObject* o : overlays)
        if (o) o->setActive(true);
    const int k = 3 * skinNum;
    const int sprite[5] = {k - 3, k - 2, k - 2, k - 1, k - 1};
    for (int i = 0; i < 5; ++i) {
        if (!overlays[i] || sprite[i] < 0 || sprite[i] >= int(skins.size())) continue;
        if (auto* r = overlays[i]->getComponent<SpriteRenderer>()) r->setSprite(skins[size_t(sprite[i])]);
    }
}

void Display::ChangeBG(int skinNum) {
    // A stored number past the table (an older save) keeps the current picture.
    if (!bg || skinNum < 1 || skinNum > int(bgSprite.size())) return;
    if (auto* r = bg->getComponent<SpriteRenderer>()) r->setSprite(bgSprite[size_t(skinNum - 1)]);
}

void Display::otherButtonsOff() {
    if (kasikaraButton) kasikaraButton->setActive(false);
}

void Display::showCash() {
    if (cashText) cashText->setText(std::to_string(cash));
}

void Display::showAd() {
    if (Admob* ads = Admob::of(scene())) {
        ads->showInit();
        ads->loadNewAd();
    }
}

} // namespace stickbox

void stickbox::Display::reflect(sb::TypeBuilder<Display>& t) {
    t.field("zoomIn", &Display::zoomIn)
        .field("zoomOut", &Display::zoomOut)
        .field("move", &Display::move)
        .field("pressedMove", &Display::pressedMove)
        .field("pressedPos", &Display::pressedPos)
        .field("cameraPos", &Display::cameraPos)
        .field("globalGame", &Display::globalGame)
        .field("pressedInst", &Display::pressedInst)
        .field("globalList", &Display::globalList)
        .field("inventoryIsEnabled", &Display::inventoryIsEnabled)
        .field("orthSize", &Display::orthSize)
        .field("globalKasikara", &Display::globalKasikara)
        .field("globalGranata", &Display::globalGranata)
        .field("globalC4", &Display::globalC4)
        .field("globalSmoke", &Display::globalSmoke)
        .field("kasikaraButton", &Display::kasikaraButton)
        .field("granataButton", &Display::granataButton)
        .field("c4Button", &Display::c4Button)
        .field("smokeButton", &Display::smokeButton)
        .field("explosion", &Display::explosion)
        .field("sounds", &Display::sounds)
        .field("noobHead", &Display::noobHead)
        .field("effects", &Display::effects)
        .field("stickBody", &Display::stickBody)
        .field("invList1", &Display::invList1)
        .field("invList2", &Display::invList2)
        .field("invList3", &Display::invList3)
        .field("invList4", &Display::invList4)
        .field("invList5", &Display::invList5)
        .field("invList6", &Display::invList6)
        .field("invList7", &Display::invList7)
        .field("skins", &Display::skins)
        .field("strujaEffectSprite", &Display::strujaEffectSprite)
        .field("strujaEffect", &Display::strujaEffect)
        .field("fireEffect", &Display::fireEffect)
        .field("smokeEffect", &Display::smokeEffect)
        .field("bgSprite", &Display::bgSprite)
        .field("bg", &Display::bg)
        .field("cashText", &Display::cashText)
        .field("watchAdButton", &Display::watchAdButton)
        .field("giftUI", &Display::giftUI)
        .field("stickCopy", &Display::stickCopy)
        .field("plusGift", &Display::plusGift)
        .field("adShowCounterNext", &Display::adShowCounterNext)
        .field("adReady", &Display::adReady)
        .field("adTimer", &Display::adTimer)
        .handler("WearArmor", &Display::WearArmor)
        .handler("ChangeBG", &Display::ChangeBG)
        .handler("otherButtonsOff", &Display::otherButtonsOff);
}
