#pragma once
// The menu's settings screen: sound on and off (the menu's own mode switch, so the two always
// agree), the volume, blood, the UI size, the language, the health bar over a hurt figure and the
// vibration. Each choice is stored in the settings at
// once and applied at once; the app applies the stored ones again at every start.
#include <vector>

#include "base/SettingsKeys.h"
#include "menu/MenuButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIText.h"

namespace stickbox {

class SettingsScreen : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SettingsScreen>& t);

    /// The panel that the gear opens and closes, and the veil beneath it: a press anywhere off the
    /// panel (the gear's place included) closes it.
    sb::ObjectRef panel, veil;
    /// The menu's mode switch: the sound choice clicks it.
    sb::Ref<MenuButton> modeButton;
    /// Where each row shows its value.
    sb::Ref<sb::UIText> soundValue, volumeValue, bloodValue, uiSizeValue, languageValue, healthBarValue,
        hapticsValue;

    /// One volume click, in percent.
    static constexpr int volumeStep = 10;
    /// The UI sizes in the order a click cycles them: a text row and a scale in percent.
    struct UiSize {
        const char* text;
        int percent;
    };
    static constexpr UiSize uiSizes[] = {{"small", 80}, {"normal", 100}, {"large", 125}};

    void OnClickSettings();
    /// A press on the veil, off the open panel: closes it as the gear does (its own handler, so
    /// whoever looks for the gear by its handler finds the gear and the panel's close only).
    void OnClickVeil();
    void OnClickSound();
    void OnClickVolumeDown() { changeVolume(-volumeStep); }
    void OnClickVolumeUp() { changeVolume(volumeStep); }
    void OnClickBlood();
    void OnClickUiSize();
    void OnClickLanguage();
    void OnClickHealthBar() { toggle(kHealthBarKey); }
    void OnClickHaptics() { toggle(kHapticsKey); }

    void start() override { showValues(); }
    void validate(std::vector<std::string>& problems) const override;

  private:
    void changeVolume(int delta);
    /// Flips a stored on/off switch whose default is on.
    void toggle(const char* key);
    int uiSizeIndex() const;
    /// Every row's value in the run's language, and every Translated text of the scene again.
    void showValues();
};

} // namespace stickbox
