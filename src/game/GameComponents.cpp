/*
 * Gives the engine's registry one entry per component class, pairing the C++ type with the text
 * name it is known by. The function is handed to sb::runStickbox by main as a callback, and it
 * keeps no state of its own: all it produces goes into the registry it receives. A new component
 * class needs its header included here and its own add line below.
 */
#include "game/GameComponents.h"

#include "attacks/buttonGlobalGO.h"
#include "core/Arena.h"
#include "core/CameraButton.h"
#include "core/CameraGestures.h"
#include "core/CreateInstance.h"
#include "core/Display.h"
#include "core/HealthBar.h"
#include "core/KeepInView.h"
#include "core/Recall.h"
#include "core/WarmUp.h"
#include "core/WorldBounds.h"
#include "figure/Bleeding.h"
#include "figure/SenkaRot.h"
#include "figure/Stick.h"
#include "figure/blood.h"
#include "manipulation/StickPress.h"
#include "manipulation/bin.h"
#include "menu/Admob.h"
#include "menu/LoadPicture.h"
#include "menu/MenuButton.h"
#include "menu/MenuLayout.h"
#include "menu/PlayLayout.h"
#include "menu/SettingsScreen.h"
#include "menu/Translated.h"
#include "platform/engine/Registry.h"
#include "progression/AnimEnd.h"
#include "progression/NextButton.h"
#include "progression/SelectArmor.h"
#include "progression/SelectBG.h"
#include "progression/Tips.h"
#include "progression/UnlockItem.h"
#include "progression/WatchAd.h"
#include "sandbox/ClearOneKind.h"
#include "sandbox/KillCam.h"
#include "sandbox/SandboxSaves.h"
#include "sandbox/SandboxShare.h"
#include "sandbox/ShareClip.h"
#include "sandbox/TimeControls.h"
#include "sandbox/Undo.h"
#include "weapons/Fire.h"
#include "weapons/Glove.h"
#include "weapons/GunShot.h"
#include "weapons/Heavy.h"
#include "weapons/HitSound.h"
#include "weapons/Molotov.h"
#include "weapons/Noz.h"
#include "weapons/Pegla.h"
#include "weapons/Rotate.h"
#include "weapons/Smoke.h"
#include "weapons/Taser.h"
#include "weapons/Tesla.h"
#include "weapons/Toster.h"
#include "weapons/Ventilator.h"
#include "weapons/Wall.h"
#include "weapons/Weapon.h"

using namespace stickbox;

// Sits outside the stickbox namespace, as its header declares it, so the class names below resolve
// through the using directive above.
void registerGameComponents(sb::Registry& r) {
    // The game's component classes; each declares its own fields and handlers in its reflect.
    r.add<Display>("Display");
    r.add<Stick>("Stick");
    // The text repeats the class's own spelling, lower case included. The compiler does not
    // compare the two, so renaming the class leaves the old text in place without an error.
    r.add<blood>("blood");
    r.add<SenkaRot>("SenkaRot");
    r.add<Bleeding>("Bleeding");
    // Its reflect lists press and click but not clickEnds and clickUntil, the times that decide
    // whether a release counts as a tap; a new press sets those again.
    r.add<StickPress>("StickPress");
    r.add<bin>("bin");
    r.add<NextButton>("NextButton");
    r.add<AnimEnd>("AnimEnd");
    r.add<WatchAd>("WatchAd");
    r.add<PlayLayout>("PlayLayout");
    r.add<MenuLayout>("MenuLayout");
    r.add<MenuButton>("MenuButton");
    r.add<SettingsScreen>("SettingsScreen");
    r.add<Translated>("Translated");
    // Its reflect also names three handlers: ShowBanner, HideBanner and ShowRewardedAd. The ad
    // objects are not among its fields, since start and RequestRewarded create them while the game
    // runs.
    r.add<Admob>("Admob");
    r.add<CameraButton>("CameraButton");
    r.add<CreateInstance>("CreateInstance");
    r.add<Recall>("Recall");
    r.add<KillCam>("KillCam");
    r.add<TimeControls>("TimeControls");
    r.add<Undo>("Undo");
    r.add<ClearOneKind>("ClearOneKind");
    r.add<WorldBounds>("WorldBounds");
    r.add<SandboxSaves>("SandboxSaves");
    r.add<SandboxShare>("SandboxShare");
    r.add<ShareClip>("ShareClip");
    r.add<KeepInView>("KeepInView");
    r.add<HealthBar>("HealthBar");
    r.add<Arena>("Arena");
    r.add<CameraGestures>("CameraGestures");
    r.add<WarmUp>("WarmUp");
    r.add<UnlockItem>("UnlockItem");
    r.add<SelectArmor>("SelectArmor");
    r.add<SelectBG>("SelectBG");
    r.add<Tips>("Tips");
    r.add<Heavy>("Heavy");
    r.add<Wall>("Wall");
    r.add<Ventilator>("Ventilator");
    r.add<Rotate>("Rotate");
    r.add<HitSound>("HitSound");
    r.add<Weapon>("Weapon");
    r.add<GunShot>("GunShot");
    r.add<Noz>("Noz");
    r.add<Pegla>("Pegla");
    r.add<Taser>("Taser");
    r.add<Glove>("Glove");
    r.add<Molotov>("Molotov");
    r.add<Fire>("Fire");
    r.add<Smoke>("Smoke");
    r.add<LoadPicture>("LoadPicture");
    r.add<buttonGlobalGO>("buttonGlobalGO");
    r.add<Tesla>("Tesla");
    r.add<Toster>("Toster");
}
