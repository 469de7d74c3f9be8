#include "game/GameComponents.h"

#include "core/Display.h"
#include "figure/Bleeding.h"
#include "figure/SenkaRot.h"
#include "figure/Stick.h"
#include "figure/blood.h"
#include "manipulation/StickPress.h"
#include "menu/MenuButton.h"
#include "platform/engine/Registry.h"
#include "progression/AnimEnd.h"
#include "progression/NextButton.h"
#include "progression/WatchAd.h"

using namespace stickbox;

void registerGameComponents() {
    sb::Registry& r = sb::registry();

    // Every field, private ones too, so that clones copy them and state dumps show them. The
    // class-wide Display::cash is not a member; it shows in the dump's settings and cash text.
    r.add<Display>("Display")
        .field("zoomIn", &Display::zoomIn)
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

    r.add<Stick>("Stick")
        .field("childrens", &Stick::childrens)
        .field("health", &Stick::health)
        .field("death", &Stick::death)
        .field("stay", &Stick::stay)
        .field("canMinus", &Stick::canMinus)
        .field("ociZatvorene", &Stick::ociZatvorene)
        .handler("stayOff", &Stick::stayOff)
        .handler("deleteJoints", &Stick::deleteJoints)
        .handler("PlaySoundPunch", &Stick::PlaySoundPunch)
        .handler("PlaySoundDeath", &Stick::PlaySoundDeath)
        .handler("CreateModrice", &Stick::CreateModrice);

    r.add<blood>("blood")
        .field("timer", &blood::timer)
        .field("go", &blood::go)
        .field("childrens", &blood::childrens)
        .field("scale", &blood::scale);

    r.add<SenkaRot>("SenkaRot");

    r.add<Bleeding>("Bleeding")
        .field("spray", &Bleeding::spray)
        .field("pressWindow", &Bleeding::pressWindow)
        .field("lastHealth", &Bleeding::lastHealth)
        .field("pressPoint", &Bleeding::pressPoint)
        .field("pressTime", &Bleeding::pressTime);

    r.add<StickPress>("StickPress")
        .field("press", &StickPress::press)
        .field("pressPos", &StickPress::pressPos)
        .field("rig", &StickPress::rig)
        .field("over", &StickPress::over)
        .field("father", &StickPress::father)
        .field("destroyFather", &StickPress::destroyFather)
        .field("click", &StickPress::click);

    r.add<NextButton>("NextButton").handler("OnClickNextButton", &NextButton::OnClickNextButton);
    r.add<AnimEnd>("AnimEnd").handler("AnimationEnd", &AnimEnd::AnimationEnd);
    r.add<WatchAd>("WatchAd").handler("OnClickWatchAd", &WatchAd::OnClickWatchAd);

    r.add<MenuButton>("MenuButton")
        .field("sprites", &MenuButton::sprites)
        .handler("OnClickMode", &MenuButton::OnClickMode)
        .handler("OnClickPlay", &MenuButton::OnClickPlay);
}
