#include "game/GameComponents.h"

#include "core/CameraButton.h"
#include "core/CreateInstance.h"
#include "core/Display.h"
#include "core/Recall.h"
#include "figure/Bleeding.h"
#include "figure/SenkaRot.h"
#include "figure/Stick.h"
#include "figure/blood.h"
#include "manipulation/StickPress.h"
#include "menu/Admob.h"
#include "menu/LoadPicture.h"
#include "menu/MenuButton.h"
#include "platform/engine/Registry.h"
#include "progression/AnimEnd.h"
#include "progression/NextButton.h"
#include "progression/SelectArmor.h"
#include "progression/SelectBG.h"
#include "progression/UnlockItem.h"
#include "progression/WatchAd.h"
#include "weapons/Heavy.h"
#include "weapons/HitSound.h"
#include "weapons/Rotate.h"
#include "weapons/Ventilator.h"
#include "weapons/Wall.h"

using namespace stickbox;

void registerGameComponents(sb::Registry& r) {
    // The game's component classes; each declares its own fields and handlers in its reflect.
    r.add<Display>("Display");
    r.add<Stick>("Stick");
    r.add<blood>("blood");
    r.add<SenkaRot>("SenkaRot");
    r.add<Bleeding>("Bleeding");
    r.add<StickPress>("StickPress");
    r.add<NextButton>("NextButton");
    r.add<AnimEnd>("AnimEnd");
    r.add<WatchAd>("WatchAd");
    r.add<MenuButton>("MenuButton");
    r.add<Admob>("Admob");
    r.add<CameraButton>("CameraButton");
    r.add<CreateInstance>("CreateInstance");
    r.add<Recall>("Recall");
    r.add<UnlockItem>("UnlockItem");
    r.add<SelectArmor>("SelectArmor");
    r.add<SelectBG>("SelectBG");
    r.add<Heavy>("Heavy");
    r.add<Wall>("Wall");
    r.add<Ventilator>("Ventilator");
    r.add<Rotate>("Rotate");
    r.add<HitSound>("HitSound");
    r.add<LoadPicture>("LoadPicture");
}
