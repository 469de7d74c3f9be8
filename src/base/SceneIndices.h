#pragma once
// Child indices and table places that the scene author guarantees and the game's code relies on.
// Every component that uses one checks it in validate(), so a scene that breaks it fails to load
// with the file and the JSON path instead of misbehaving in play.
#include <cstddef>

namespace stickbox::scene {

// The figure root (a clone of Display.stickCopy): its direct children are the body parts.
inline constexpr int kHeadChild = 0; ///< the head; its sprite shows the faces
inline constexpr int kBodyChild = 1; ///< the body, Display.stickBody
inline constexpr int kFigureChildren = 2;
/// Audio sources on the figure root: the first cries, the second punches.
inline constexpr int kCryVoice = 0;
inline constexpr int kPunchVoice = 1;
inline constexpr int kFigureVoices = 2;
/// A body part shows bruises when its first child has this name.
inline constexpr const char* kBruiseName = "rana";

/// One armor overlay: child `overlay` of the figure root's child `part`, and which sprite of the
/// skin's three (body, thigh, shin) it wears.
struct ArmorPlace {
    int part;
    int overlay;
    int sprite;
};
/// The five armor overlays in the order WearArmor walks them.
inline constexpr ArmorPlace kArmorPlaces[] = {{1, 1, 0}, {2, 1, 1}, {3, 0, 1}, {4, 0, 2}, {5, 1, 2}};
inline constexpr int kSpritesPerSkin = 3;

// Display.sounds: cries, punches, then the C4 beep and the blast.
inline constexpr int kCrySoundsBegin = 0;
inline constexpr int kCrySoundsEnd = 4; ///< excluded
inline constexpr int kPunchSoundsBegin = 4;
inline constexpr int kPunchSoundsEnd = 8; ///< excluded
inline constexpr int kC4BeepSound = 8;
inline constexpr int kBlastSound = 9;
inline constexpr int kSoundCount = 10;

// Display.noobHead: the faces.
inline constexpr int kNormalFace = 0;
inline constexpr int kClosedFace = 1;
inline constexpr int kFaceCount = 2;

/// Display.strujaEffectSprite: the tesla coil's arcs, each a picture of its own.
inline constexpr int kArcSpriteCount = 4;

/// Display.effects: the child that is the punch shown at a click on the figure.
inline constexpr int kPunchEffectChild = 7;

/// Display.giftUI: the child holding the amount texts, and how many texts (children 0 and 1) it has.
inline constexpr int kGiftAmountChild = 3;
inline constexpr int kGiftAmountTexts = 2;

/// MenuButton.sprites on the mode button: one picture per mode.
inline constexpr int kModePictures = 2;

} // namespace stickbox::scene
