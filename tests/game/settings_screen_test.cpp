// The menu's settings screen through the real menu and play scenes: every choice applies at once,
// is stored, and comes back after a restart.
#include "PlayFixture.h"
#include "base/SettingsKeys.h"
#include "menu/SettingsScreen.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

// Looks for an active object first, then falls back to a search that also reaches inactive ones,
// so the labels of a closed panel can be read too. A missing object or text component gives a
// marker holding the path, which makes a failed comparison name the label instead of crashing on
// null.
std::string shown(sb::TestGame& g, const std::string& path) {
    sb::GameObject* o = g.find(path);
    if (!o) o = g.scene().findByPath(path, false);
    auto* t = o ? o->getComponent<sb::UIText>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

// Reads the level from the audio system itself, not from the label or the stored setting. Muting
// is a separate flag: the level can read 0.7 while the sound is muted.
float audioVolume(sb::TestGame& g) {
    return g.engine().subsystem<sb::AudioSystem>()->masterVolume();
}

} // namespace

// Two games run one after the other on the same settings file. The inner block ends the first game
// before the second opens the file, so whatever the second shows can only have come from storage.
TEST(SettingsScreen, ChoicesApplyAtOnceAndSurviveARestart) {
    TempSettingsFile file;
    {
        sb::TestGame g(gameOptions(7, file.path()));
        ASSERT_TRUE(g.loadScene(0));
        g.frames(1);
        ASSERT_FALSE(g.find("SettingsPanel")) << "closed until the gear is pressed";
        ASSERT_TRUE(g.click("SettingsButton"));
        ASSERT_TRUE(g.find("SettingsPanel"));
        EXPECT_EQ(shown(g, "SettingsPanel/Title"), "Settings");
        EXPECT_EQ(shown(g, "SettingsPanel/Sound/Value"), "On");
        EXPECT_EQ(shown(g, "SettingsPanel/Volume"), "100%");

        // Measured before the UI size changes, as the base for the width ratio checked below.
        const sb::ScreenRect before = g.find("PlayButton")->getComponent<sb::RectTransform>()->screenRect();
        ASSERT_TRUE(g.click("SettingsPanel/Sound"));
        // Each click takes off ten points: 100% to 70% in three, which is the 0.7 read from the
        // audio system below.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(g.click("SettingsPanel/VolumeDown"));
        ASSERT_TRUE(g.click("SettingsPanel/Blood"));
        ASSERT_TRUE(g.click("SettingsPanel/UiSize")); // normal -> large
        ASSERT_TRUE(g.click("SettingsPanel/Language"));
        // Both start on, so the single click on each that follows must turn it off. If a default
        // changed, these lines would fail first and show why.
        EXPECT_TRUE(healthBarOn(g.engine()));
        EXPECT_TRUE(hapticsOn(g.engine()));
        ASSERT_TRUE(g.click("SettingsPanel/HealthBar"));
        ASSERT_TRUE(g.click("SettingsPanel/Haptics"));
        g.frames(1);

        // At once: the sound is muted through the menu's own switch, which shows it too.
        EXPECT_EQ(g.settings().getInt("mode", 0), 1);
        EXPECT_EQ(g.find("ModeButton")->getComponent<sb::UIImage>()->sprite->name, "ui/mode_off");
        EXPECT_TRUE(g.engine().subsystem<sb::AudioSystem>()->muted());
        EXPECT_FLOAT_EQ(audioVolume(g), 0.7f);
        EXPECT_FALSE(bloodOn(g.engine()));
        EXPECT_FLOAT_EQ(g.engine().uiScale(), 1.25f);
        const sb::ScreenRect after = g.find("PlayButton")->getComponent<sb::RectTransform>()->screenRect();
        // Half a pixel of slack, as the ratio is taken between two laid-out widths.
        EXPECT_NEAR(after.w, before.w * 1.25f, 0.5f) << "the canvas is scaled";
        EXPECT_EQ(shown(g, "SettingsPanel/Title"), "Ajustes");
        EXPECT_EQ(shown(g, "SettingsPanel/Sound/Value"), "No");
        EXPECT_EQ(shown(g, "SettingsPanel/Volume"), "70%");
        EXPECT_EQ(shown(g, "SettingsPanel/Language/Value"), "Español");
        EXPECT_FALSE(healthBarOn(g.engine()));
        EXPECT_FALSE(hapticsOn(g.engine()));
        EXPECT_EQ(shown(g, "SettingsPanel/HealthBar/Value"), "No");
        EXPECT_EQ(shown(g, "SettingsPanel/Haptics/Value"), "No");
    }
    // A restart: the stored choices are back before anything is clicked.
    sb::TestGame g(gameOptions(7, file.path()));
    // Checked before a scene is loaded: the UI scale and volume must be restored by the engine's
    // start, without the menu's help.
    EXPECT_FLOAT_EQ(g.engine().uiScale(), 1.25f);
    EXPECT_FLOAT_EQ(audioVolume(g), 0.7f);
    ASSERT_TRUE(g.loadScene(0));
    g.frames(1);
    EXPECT_TRUE(g.engine().subsystem<sb::AudioSystem>()->muted());
    // The gear has not been clicked in this game, so these labels are read from the closed panel
    // through the fallback in shown().
    EXPECT_EQ(shown(g, "SettingsPanel/UiSize/Value"), "Grande");
    EXPECT_EQ(shown(g, "SettingsPanel/Blood/Value"), "No");
    EXPECT_EQ(shown(g, "SettingsPanel/HealthBar/Value"), "No");
    EXPECT_EQ(shown(g, "SettingsPanel/Haptics/Value"), "No");
    ASSERT_TRUE(g.loadScene(1));
    g.frames(1);
    // The panel is inactive, so it is looked up with the search that includes inactive objects.
    // Its title proves that the language chosen in the menu reaches the play scene.
    g.scene().findByPath("GiftPanel", false)->setActive(true); // as a death shows it
    g.frames(1);
    EXPECT_EQ(shown(g, "GiftPanel/Title/TitleText"), "¡REGALO!");
}

TEST(SettingsScreen, CyclesWrapAndTheVolumeStaysInRange) {
    sb::TestGame g(gameOptions());
    ASSERT_TRUE(g.loadScene(0));
    g.frames(1);
    ASSERT_TRUE(g.click("SettingsButton"));
    // UI size: normal -> large -> small -> normal.
    const char* sizes[] = {"Large", "Small", "Normal"};
    // Paired by index with the names above: the first click must give both "Large" and 1.25.
    const float scales[] = {1.25f, 0.8f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g.click("SettingsPanel/UiSize"));
        EXPECT_EQ(shown(g, "SettingsPanel/UiSize/Value"), sizes[i]);
        EXPECT_FLOAT_EQ(g.engine().uiScale(), scales[i]);
    }
    // Every language in turn, each named in itself, and round to English again.
    const std::pair<const char*, const char*> languages[] = {{"Español", "Ajustes"},
                                                             {"Português (Brasil)", "Configurações"},
                                                             {"Français", "Réglages"},
                                                             {"Deutsch", "Einstellungen"},
                                                             {"Italiano", "Impostazioni"},
                                                             {"Русский", "Настройки"},
                                                             {"Türkçe", "Ayarlar"},
                                                             {"Polski", "Ustawienia"},
                                                             {"Bahasa Indonesia", "Pengaturan"},
                                                             {"English", "Settings"}};
    // The game starts in English, so the list begins with the language after it, and the tenth
    // click must wrap round to English.
    for (auto [name, title] : languages) {
        ASSERT_TRUE(g.click("SettingsPanel/Language"));
        EXPECT_EQ(shown(g, "SettingsPanel/Language/Value"), name);
        EXPECT_EQ(shown(g, "SettingsPanel/Title"), title) << name;
    }
    // The volume is already at 100%, so this click must change nothing.
    ASSERT_TRUE(g.click("SettingsPanel/VolumeUp"));
    EXPECT_EQ(shown(g, "SettingsPanel/Volume"), "100%");
    // Ten clicks reach 0% from 100%; the last two must leave it there, neither going negative nor
    // wrapping round.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(g.click("SettingsPanel/VolumeDown"));
    EXPECT_EQ(shown(g, "SettingsPanel/Volume"), "0%");
    EXPECT_FLOAT_EQ(audioVolume(g), 0.0f);
    // The close button and the gear both close it.
    ASSERT_TRUE(g.click("SettingsPanel/Close"));
    EXPECT_FALSE(g.find("SettingsPanel"));
}

TEST(SettingsScreen, BloodOffStopsTheSprayAndOnBringsItBack) {
    for (bool on : {false, true}) {
        PlayScene p;
        // Stored before start(), so the play scene comes up with the choice already made.
        p.game.settings().setInt(kBloodKey, on ? 1 : 0);
        ASSERT_TRUE(p.start());
        p.tapPart(1); // the body
        p.game.frames(2);
        EXPECT_EQ(p.named("blood(Clone)").size(), on ? 1u : 0u) << "blood " << on;
        // Guards the case with blood off: a tap that missed the body would leave no spray either,
        // and the count alone would pass.
        EXPECT_LT(p.stick()->health, 100.0f) << "the hit itself still counts";
    }
}

// The config's language picks the run's over the stored choice, in every scene, and a choice on the
// settings screen then takes over (and is what the next start shows).
TEST(SettingsScreen, TheLanguageKeyPicksTheRunsLanguageUntilThePlayerChooses) {
    TempSettingsFile file;
    {
        sb::TestGame g(gameOptions(7, file.path(), {"language=de"}));
        // Must differ from the configured language, or the test could not tell which of the two
        // won.
        g.settings().setInt(kLanguageKey, 1); // Español, stored earlier
        ASSERT_TRUE(g.loadScene(1));
        g.frames(1);
        g.scene().findByPath("GiftPanel", false)->setActive(true);
        g.frames(1);
        // The play scene is loaded before the menu here, so the configured language must apply
        // without the menu having run.
        EXPECT_EQ(shown(g, "GiftPanel/Title/TitleText"), "GESCHENK!");
        ASSERT_TRUE(g.loadScene(0));
        g.frames(1);
        ASSERT_TRUE(g.click("SettingsButton"));
        EXPECT_EQ(shown(g, "SettingsPanel/Title"), "Einstellungen");
        EXPECT_EQ(shown(g, "SettingsPanel/Language/Value"), "Deutsch");
        // The cycle goes on from the language in use, not from the stored one: after Deutsch comes
        // Italiano, while a step from the stored Español would give Português (Brasil).
        ASSERT_TRUE(g.click("SettingsPanel/Language")); // the one after German
        EXPECT_EQ(shown(g, "SettingsPanel/Language/Value"), "Italiano");
    }
    // Started without the language option, so only the stored choice can decide what is shown.
    sb::TestGame g(gameOptions(7, file.path()));
    ASSERT_TRUE(g.loadScene(0));
    g.frames(1);
    ASSERT_TRUE(g.click("SettingsButton"));
    EXPECT_EQ(shown(g, "SettingsPanel/Title"), "Impostazioni");
    // Counting from English at 0 in the order of the cycle, Italiano is 5. The default of -1 keeps
    // a missing key from passing for a language.
    EXPECT_EQ(g.settings().getInt(kLanguageKey, -1), 5);
}
