#include "core/Display.h"

#include <algorithm>
#include <cstdint>

#include "base/SceneIndices.h"
#include "figure/Stick.h"

#include "base/SettingsKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/Animator.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"

namespace stickbox {

using namespace sb;

namespace {
/// The per-engine home of the cash counter that every Display of the engine shares.
struct CashCounter {
    int value = 0;
};

/// The Display found on the scene's main camera, kept while both live: most of the game's
/// components ask for it every frame.
struct DisplayOfScene : SceneExtension {
    ComponentRef camera;
    Ref<Display> display;
};
} // namespace

Display* Display::of(const Scene& scene) {
    Camera* cam = scene.mainCamera();
    if (!cam) return nullptr;
    auto* found = scene.extension<DisplayOfScene>();
    if (found && found->camera.get() == cam)
        if (Display* d = found->display.get()) return d;
    Display* d = cam->gameObject().getComponent<Display>();
    // None is not kept: a Display added to the camera later is found then.
    if (!d) return nullptr;
    // What is kept is a look-up's result, not the scene's state, so a const scene may keep it.
    if (!found) found = &const_cast<Scene&>(scene).setExtension(std::make_unique<DisplayOfScene>());
    found->camera = ComponentRef(cam);
    found->display = d;
    return d;
}

void Display::start() {
    plusGift = 0;
    adPacing.nextPresses = 0;
    globalGame = engine().config().str("androidStoreLink");

    spawnFigure();

    Settings& settings = engine().settings();
    // A stored cash outside 0..cap reads as the nearest end (above the cap: the cap, so the first
    // gift never stores a small number over a large one); other numbers outside their range read
    // as their default. Each with a warning; the row stays as it is until the game writes that key.
    cashSlot() = settings.getInt(kCashKey, 0, Settings::Range{0, kCashCap, true});
    showCash();
    WearArmor(storedArmor());
    ChangeBG(settings.getInt(kBackgroundKey, 1, Settings::Range{1, std::max(1, int(bgSprite.size()))}));

    if (engine().platform() == "ios") {
        globalGame = engine().config().str("iosStoreLink");
        engine().setTargetFrameRate(60);
    }

    // The menu's mode flag is the sound switch: mode 1 plays the game muted (mode 0 leaves a --mute
    // from the command line alone).
    if (settings.getInt(kModeKey, 0) != 0)
        if (auto* audio = engine().subsystem<AudioSystem>()) audio->setMuted(true);
}

void Display::update(float dt) {
    // Ad pacing for the toolbar: 50 s of play with no ad ready makes one ready.
    if (adPacing.timer < 50) {
        if (!adPacing.ready) adPacing.timer += dt;
    } else if (!adPacing.ready) {
        adPacing.ready = true;
        adPacing.timer = 0;
    }

    moveView();
}

void Display::moveView() {
    Camera* cam = scene().mainCamera();
    if (!cam) return;
    // Zoom runs step a fixed amount per frame; the frame pacing sets their speed.
    if (zoomIn) {
        if (cam->orthographicSize > orthSize && cam->orthographicSize > kZoomMin)
            cam->orthographicSize += -0.075f;
        else
            zoomIn = false;
        return;
    }
    if (zoomOut) {
        if (cam->orthographicSize < orthSize && cam->orthographicSize < kZoomMax)
            cam->orthographicSize += 0.075f;
        else
            zoomOut = false;
        return;
    }
    if (move) pan();
}

Vec2 Display::clampPan(Vec2 p) {
    return {clampf(p.x, kPanMinX, kPanMaxX), clampf(p.y, kPanMinY, kPanMaxY)};
}

void Display::pan() {
    Camera* cam = scene().mainCamera();
    const Input& in = engine().input();
    auto worldOf = [&](Vec2 screen) { return cam->screenToWorld({screen.x, screen.y, 0}).xy(); };
    GameObject& camObj = cam->gameObject();

    // The pointer is the mouse or the first finger down, so pan mode drags with either. A press on a
    // button is the button's.
    if (in.pointerDown() && !in.pointerOverUi()) {
        pressedPos = worldOf(in.pointerPosition());
        cameraPos = camObj.position().xy();
        pressedMove = true;
    }
    if (in.pointerUp() || !in.pointerHeld()) {
        pressedMove = false;
        return;
    }
    if (pressedMove) {
        Vec2 w = worldOf(in.pointerPosition());
        Vec2 c = camObj.position().xy();
        // The change of the pointer's offset from the view centre since the drag began.
        Vec2 d = (w - c) - (pressedPos - cameraPos);
        Vec2 to = clampPan(cameraPos - d);
        camObj.setPosition({to.x, to.y, camObj.position().z});
    }
}

int& Display::cashSlot() const {
    return engine().state<CashCounter>().value;
}

int Display::cash() const {
    return cashSlot();
}

int Display::addCash(int amount) {
    // Summed in 64 bits and saturated, so no gift or reward can wrap the counter around.
    const int64_t sum = int64_t(cashSlot()) + amount;
    cashSlot() = int(std::clamp<int64_t>(sum, 0, kCashCap));
    engine().settings().setInt(kCashKey, cashSlot());
    showCash();
    return cashSlot();
}

void Display::takeStoredCash(int value) {
    cashSlot() = std::clamp(value, 0, kCashCap);
    showCash();
}

GameObject* Display::spawnFigure() {
    if (!stickCopy) return nullptr;
    GameObject* figure = scene().instantiate(*stickCopy, {0, -1.5f, 0});
    figure->setActive(true);
    stickBody = figure->child(scene::kBodyChild);
    return figure;
}

void Display::WearArmor(int skinNum) {
    GameObject* body = stickBody.get();
    GameObject* root = body ? body->parent() : nullptr;
    if (!root) return; // no figure to dress (it was deleted)
    GameObject* overlays[std::size(scene::kArmorPlaces)];
    for (size_t i = 0; i < std::size(scene::kArmorPlaces); ++i) {
        GameObject* part = root->child(scene::kArmorPlaces[i].part);
        overlays[i] = part ? part->child(scene::kArmorPlaces[i].overlay) : nullptr;
    }
    if (skinNum == 0) {
        for (GameObject* o : overlays)
            if (o) o->setActive(false);
        return;
    }
    for (GameObject* o : overlays)
        if (o) o->setActive(true);
    // In 64 bits: a stored skin of +-2^31 must not overflow; a skin past the table sets no sprite.
    const int64_t first = int64_t(scene::kSpritesPerSkin) * (int64_t(skinNum) - 1);
    for (size_t i = 0; i < std::size(scene::kArmorPlaces); ++i) {
        const int64_t sprite = first + scene::kArmorPlaces[i].sprite;
        if (!overlays[i] || sprite < 0 || sprite >= int64_t(skins.size())) continue;
        if (auto* r = overlays[i]->getComponent<SpriteRenderer>()) r->setSprite(skins[size_t(sprite)]);
    }
}

void Display::ChangeBG(int skinNum) {
    // A stored number past the table (an older save) keeps the current picture.
    if (!bg || skinNum < 1 || skinNum > int(bgSprite.size())) return;
    if (auto* r = bg->getComponent<SpriteRenderer>()) r->setSprite(bgSprite[size_t(skinNum - 1)]);
}

void Display::otherButtonsOff() {
    if (kasikara.button) kasikara.button->setActive(false);
}

void Display::showCash() {
    if (!cashText) return;
    std::string digits = std::to_string(cashSlot());
    cashText->setText(digits);
    fitCashPlate(cashText->gameObject(), digits.size());
}

void Display::fitCashPlate(GameObject& textObject, size_t digits) {
    auto* text = textObject.getComponent<RectTransform>();
    auto* plate = textObject.parent() ? textObject.parent()->getComponent<RectTransform>() : nullptr;
    if (!text || !plate) return;
    if (cashTextWidth_ < 0) {
        // The widths the scene gives are the smallest; the plate only ever grows from them.
        cashTextWidth_ = text->sizeDelta.x;
        cashPlateWidth_ = plate->sizeDelta.x;
    }
    // The font's digits all have one advance (0.7 em in bold), so the count gives the width.
    const float need = float(digits) * 0.7f * float(cashText->fontSize);
    const float grow = std::max(0.0f, need - cashTextWidth_);
    text->sizeDelta.x = cashTextWidth_ + grow;
    // A grown plate leaves the text clear of its rounded end.
    plate->sizeDelta.x = cashPlateWidth_ + grow + std::min(grow, 16.0f);
}

void Display::validate(std::vector<std::string>& problems) const {
    auto need = [&](const char* field, size_t have, size_t want, const char* what) {
        if (have < want)
            problems.push_back(std::string(field) + ": has " + std::to_string(have) +
                               " elements, expected at least " + std::to_string(want) + " (" + what + ")");
    };
    need("sounds", sounds.size(), scene::kSoundCount, "0-3 cries, 4-7 punches, 8 the C4 beep, 9 the blast");
    need("noobHead", noobHead.size(), scene::kFaceCount, "0 the normal face, 1 the closed-eyes face");
    need("strujaEffectSprite", strujaEffectSprite.size(), scene::kArcSpriteCount, "the tesla coil's arcs");
    for (size_t i = 0; i < strujaEffectSprite.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (strujaEffectSprite[i] && strujaEffectSprite[i] == strujaEffectSprite[j])
                problems.push_back("strujaEffectSprite: elements " + std::to_string(j) + " and " +
                                   std::to_string(i) + " are the same picture (each arc has its own)");
    if (skins.size() % scene::kSpritesPerSkin != 0)
        problems.push_back("skins: has " + std::to_string(skins.size()) +
                           " sprites, expected three per skin (body, thigh, shin)");

    if (!effects)
        problems.push_back("effects: not set (child 7 is the punch shown at a click on the figure)");
    else if (effects->childCount() <= scene::kPunchEffectChild)
        problems.push_back(
            "effects: \"" + effects->name() + "\" has " + std::to_string(effects->childCount()) +
            " children, expected at least 8 (child 7 is the punch shown at a click on the figure)");

    if (!stickCopy)
        problems.push_back("stickCopy: not set (the stick-figure template)");
    else
        Stick::checkTemplate(*stickCopy, "stickCopy", problems);

    if (giftUI) {
        const GameObject* amount = giftUI->child(scene::kGiftAmountChild);
        int texts = 0;
        for (int i = 0; amount && i < scene::kGiftAmountTexts; ++i)
            if (const GameObject* t = amount->child(i); t && t->getComponent<UIText>()) ++texts;
        if (texts < scene::kGiftAmountTexts)
            problems.push_back("giftUI: \"" + giftUI->name() +
                               "\" needs a child 3 whose children 0 and 1 have a UIText (the \"+N\" amount)");
        if (!giftUI->getComponent<Animator>())
            problems.push_back("giftUI: \"" + giftUI->name() +
                               "\" has no Animator (its \"go\" and \"end\" clips)");
    } else {
        problems.push_back("giftUI: not set (the gift panel shown at a death)");
    }

    if (bg && !bg->getComponent<SpriteRenderer>())
        problems.push_back("bg: \"" + bg->name() + "\" has no SpriteRenderer to show the background on");
}

int Display::storedArmor() {
    return engine().settings().getInt(kArmorKey, 0, Settings::Range{0, int(skins.size() / 3)});
}

const std::vector<SpritePtr>& Display::faces() const {
    return noobHead;
}

const std::vector<ClipPtr>& Display::clips() const {
    return sounds;
}

void Display::figureDied() {
    plusGift = engine().random().range(30, 60);
    GameObject* gift = giftUI.get();
    if (!gift) return;
    std::string text = "+" + std::to_string(plusGift);
    if (GameObject* amount = gift->child(scene::kGiftAmountChild)) {
        for (int i = 0; i < scene::kGiftAmountTexts; ++i)
            if (GameObject* t = amount->child(i))
                if (auto* ui = t->getComponent<UIText>()) ui->setText(text);
    }
    gift->setActive(true);
    if (auto* anim = gift->getComponent<Animator>()) anim->setTrigger("go");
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
        .field("globalList", &Display::globalList, &SpawnedItems::list_)
        .field("inventoryIsEnabled", &Display::inventoryIsEnabled)
        .field("orthSize", &Display::orthSize)
        .field("globalKasikara", &Display::kasikara, &Detonation::item)
        .field("globalGranata", &Display::granata, &Detonation::item)
        .field("globalC4", &Display::c4, &Detonation::item)
        .field("globalSmoke", &Display::smoke, &Detonation::item)
        .field("kasikaraButton", &Display::kasikara, &Detonation::button)
        .field("granataButton", &Display::granata, &Detonation::button)
        .field("c4Button", &Display::c4, &Detonation::button)
        .field("smokeButton", &Display::smoke, &Detonation::button)
        .field("explosion", &Display::explosion)
        .field("sounds", &Display::sounds)
        .field("noobHead", &Display::noobHead)
        .field("effects", &Display::effects)
        .field("stickBody", &Display::stickBody)
        .field("invList1", &Display::invList, 0)
        .field("invList2", &Display::invList, 1)
        .field("invList3", &Display::invList, 2)
        .field("invList4", &Display::invList, 3)
        .field("invList5", &Display::invList, 4)
        .field("invList6", &Display::invList, 5)
        .field("invList7", &Display::invList, 6)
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
        .range(0, kCashCap)
        .field("adShowCounterNext", &Display::adPacing, &AdPacing::nextPresses)
        .range(0, 1000000)
        .field("adReady", &Display::adPacing, &AdPacing::ready)
        .field("adTimer", &Display::adPacing, &AdPacing::timer)
        .handler("WearArmor", &Display::WearArmor)
        .handler("ChangeBG", &Display::ChangeBG)
        .handler("otherButtonsOff", &Display::otherButtonsOff);
}
