#include "menu/MenuButton.h"

#include "base/SceneIndices.h"
#include "base/SettingsKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Settings.h"
#include "platform/render/UIImage.h"

namespace stickbox {

using namespace sb;

void MenuButton::awake() {
    if (gameObject().name() != "ModeButton") return;
    int mode = engine().settings().getInt(kModeKey, 0);
    showMode(mode);
    // A stored mode 1 silences the menu already; mode 0 leaves a --mute from the command line alone.
    if (mode != 0)
        if (auto* audio = engine().subsystem<AudioSystem>()) audio->setMuted(true);
}

void MenuButton::OnClickMode() {
    Settings& settings = engine().settings();
    int mode = settings.getInt(kModeKey, 0) != 0 ? 0 : 1;
    settings.setInt(kModeKey, mode);
    showMode(mode);
    // The mode is the sound switch: mode 1 mutes the game.
    if (auto* audio = engine().subsystem<AudioSystem>()) audio->setMuted(mode != 0);
}

void MenuButton::start() {
    // A game opened with a shared sandbox goes straight to the play scene, where it is offered.
    if (engine().openLinkWaiting()) OnClickPlay();
}

void MenuButton::OnClickPlay() {
    engine().requestScene(1);
}

void MenuButton::validate(std::vector<std::string>& problems) const {
    if (gameObject().name() != "ModeButton") return;
    if (sprites.size() < size_t(scene::kModePictures))
        problems.push_back("sprites: has " + std::to_string(sprites.size()) +
                           " elements, expected 2 on the mode button (0 for mode 0, 1 for mode 1)");
    if (!gameObject().getComponent<UIImage>())
        problems.push_back("\"ModeButton\" has no UIImage to show the mode on");
}

void MenuButton::showMode(int mode) {
    size_t i = mode != 0 ? 1 : 0;
    // With too few sprites the bounds check leaves the old picture in place.
    if (auto* image = gameObject().getComponent<UIImage>())
        if (i < sprites.size()) image->setSprite(sprites[i]);
}

} // namespace stickbox

void stickbox::MenuButton::reflect(sb::TypeBuilder<MenuButton>& t) {
    t.field("sprites", &MenuButton::sprites)
        .handler("OnClickMode", &MenuButton::OnClickMode)
        .handler("OnClickPlay", &MenuButton::OnClickPlay);
}
