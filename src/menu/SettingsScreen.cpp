/*
 * A click that changes a choice writes the new value, applies it to the running engine where
 * needed, then calls showValues(), which reads every choice afresh and refills the rows. The
 * component's own fields are only references to other objects, so what a row shows comes from the
 * settings or the engine, not from a copy kept here. Sound differs: its change is handed to the
 * menu's mode button.
 */
#include "menu/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "base/SettingsKeys.h"
#include "menu/Translated.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"

namespace stickbox {

using namespace sb;

namespace {
constexpr int uiSizeCount = int(std::size(SettingsScreen::uiSizes));
constexpr Settings::Range percentRange{0, 100};
} // namespace

int SettingsScreen::uiSizeIndex() const {
    const int percent = engine().settings().getInt(kUiScaleKey, 100, Settings::Range{50, 200});
    for (int i = 0; i < uiSizeCount; ++i)
        if (uiSizes[i].percent == percent) return i;
    // A stored percent that matches no row, such as 110, counts as normal, so the next click goes
    // to large (125).
    return 1;
}

void SettingsScreen::OnClickSettings() {
    if (GameObject* p = panel.get()) {
        p->setActive(!p->activeSelf());
        // The veil copies the panel's state after the flip instead of flipping its own, so the two
        // cannot drift apart.
        if (GameObject* v = veil.get()) v->setActive(p->activeSelf());
    }
    showValues();
}

void SettingsScreen::OnClickVeil() {
    // OnClickSettings() toggles, so without the check for an open panel a press here could open
    // it.
    if (GameObject* p = panel.get(); p && p->activeSelf()) OnClickSettings();
}

void SettingsScreen::OnClickSound() {
    // The menu's switch does the storing and the muting, and shows it on its own button too.
    if (MenuButton* mode = modeButton.get()) mode->OnClickMode();
    showValues();
}

void SettingsScreen::changeVolume(int delta) {
    Settings& st = engine().settings();
    // The clamp comes after the step: 95 plus 10 stores 100, and a click down at 0 stays at 0.
    const int volume = std::clamp(st.getInt(kVolumeKey, 100, percentRange) + delta, 0, 100);
    st.setInt(kVolumeKey, volume);
    // The volume is already stored by now, so the choice is kept even when there is no audio
    // subsystem. The mixer takes a fraction: 70 percent becomes 0.7.
    if (auto* audio = engine().subsystem<AudioSystem>()) audio->setMasterVolume(float(volume) / 100.0f);
    showValues();
}

void SettingsScreen::OnClickBlood() {
    engine().settings().setInt(kBloodKey, bloodOn(engine()) ? 0 : 1);
    showValues();
}

// A key not stored yet reads as 1, so its first click stores 0. Any value other than 0 counts as
// on.
void SettingsScreen::toggle(const char* key) {
    Settings& st = engine().settings();
    st.setInt(key, st.getInt(key, 1) != 0 ? 0 : 1);
    showValues();
}

void SettingsScreen::OnClickUiSize() {
    // The remainder wraps the cycle: from large, index 2, (2 + 1) % 3 gives 0, which is small
    // (80).
    const int percent = uiSizes[(uiSizeIndex() + 1) % uiSizeCount].percent;
    engine().settings().setInt(kUiScaleKey, percent);
    engine().setUiScale(float(percent) / 100.0f);
    showValues();
}

void SettingsScreen::OnClickLanguage() {
    // The new language must be chosen before the loop below, because apply() looks its words up
    // through the engine. The last language wraps round to the first.
    engine().chooseLanguage((engine().language() + 1) % engine().texts().count());
    for (GameObject* o : scene().allObjects())
        for (Translated* t : o->getComponents<Translated>())
            t->apply();
    showValues();
}

void SettingsScreen::showValues() {
    // A row whose text is not set is skipped, so a scene may leave rows out.
    auto show = [](Ref<UIText>& where, std::string_view what) {
        if (UIText* t = where.get()) t->setText(std::string(what));
    };
    // Mode 0 means sound on, and it is also the default when nothing is stored.
    const bool soundOn = engine().settings().getInt(kModeKey, 0) == 0;
    show(soundValue, text(engine(), soundOn ? "on" : "off"));
    show(volumeValue, std::to_string(engine().settings().getInt(kVolumeKey, 100, percentRange)) + "%");
    show(bloodValue, text(engine(), bloodOn(engine()) ? "on" : "off"));
    show(uiSizeValue, text(engine(), uiSizes[uiSizeIndex()].text));
    show(languageValue, engine().texts().language(engine().language()).name);
    show(healthBarValue, text(engine(), healthBarOn(engine()) ? "on" : "off"));
    show(hapticsValue, text(engine(), hapticsOn(engine()) ? "on" : "off"));
}

void SettingsScreen::validate(std::vector<std::string>& problems) const {
    // Only the panel is required; the veil, the mode button and the value texts are checked for
    // null where they are used.
    if (!panel) problems.push_back("panel: the settings screen needs the panel its gear opens");
}

} // namespace stickbox

void stickbox::SettingsScreen::reflect(sb::TypeBuilder<SettingsScreen>& t) {
    t.field("panel", &SettingsScreen::panel)
        .field("veil", &SettingsScreen::veil)
        .field("modeButton", &SettingsScreen::modeButton)
        .field("soundValue", &SettingsScreen::soundValue)
        .field("volumeValue", &SettingsScreen::volumeValue)
        .field("bloodValue", &SettingsScreen::bloodValue)
        .field("uiSizeValue", &SettingsScreen::uiSizeValue)
        .field("languageValue", &SettingsScreen::languageValue)
        .field("healthBarValue", &SettingsScreen::healthBarValue)
        .field("hapticsValue", &SettingsScreen::hapticsValue)
        .handler("OnClickSettings", &SettingsScreen::OnClickSettings)
        .handler("OnClickVeil", &SettingsScreen::OnClickVeil)
        .handler("OnClickSound", &SettingsScreen::OnClickSound)
        .handler("OnClickVolumeDown", &SettingsScreen::OnClickVolumeDown)
        .handler("OnClickVolumeUp", &SettingsScreen::OnClickVolumeUp)
        .handler("OnClickBlood", &SettingsScreen::OnClickBlood)
        .handler("OnClickUiSize", &SettingsScreen::OnClickUiSize)
        .handler("OnClickLanguage", &SettingsScreen::OnClickLanguage)
        .handler("OnClickHealthBar", &SettingsScreen::OnClickHealthBar)
        .handler("OnClickHaptics", &SettingsScreen::OnClickHaptics);
}
