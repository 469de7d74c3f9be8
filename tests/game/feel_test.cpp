// What the player sees and feels of the figure's health: the bar over a hurt figure, and the short
// vibrations of hits, shots and blasts, each with its setting.
#include "WeaponsFixture.h"
#include "attacks/buttonGlobalGO.h"
#include "base/SettingsKeys.h"
#include "core/HealthBar.h"
#include "platform/engine/Haptics.h"

namespace {

HealthBar* bar(PlayScene& p) {
    return p.game.find("HealthBar")->getComponent<HealthBar>();
}

} // namespace

// Hidden at full health; over the head while hurt, filled by the health left; fading once healed.
TEST(HealthBar, ShowsWhileHurtOverTheHeadAndFadesWhenHealed) {
    Arena a;
    HealthBar* hb = bar(a);
    EXPECT_EQ(hb->alpha, 0);
    EXPECT_FALSE(hb->back->enabled()) << "nothing drawn while the figure is whole";
    a.hitAndWait(30);
    a.game.frames(1);
    EXPECT_EQ(hb->alpha, 1);
    EXPECT_TRUE(hb->back->enabled());
    EXPECT_TRUE(hb->fill->enabled());
    const float share = float(a.stick()->health) / 100;
    EXPECT_NEAR(hb->fill->gameObject().localScale().x, share, 1e-4f);
    const Vec2 head = a.part(0)->position().xy();
    const Vec2 centre =
        hb->gameObject().position().xy() + Vec2{hb->width * hb->gameObject().localScale().x / 2, 0};
    EXPECT_NEAR(centre.x, head.x, 0.05f);
    EXPECT_NEAR(centre.y, head.y + hb->above, 0.05f);
    // Five a second back to 100, then gone within its fade.
    a.game.seconds(7);
    EXPECT_EQ(a.stick()->health, 100);
    EXPECT_EQ(hb->alpha, 0);
    EXPECT_FALSE(hb->back->enabled());
}

TEST(HealthBar, TheSettingHidesIt) {
    Arena a;
    a.game.settings().setInt(kHealthBarKey, 0);
    a.hitAndWait(30);
    a.game.frames(2);
    EXPECT_EQ(bar(a)->alpha, 0);
    EXPECT_FALSE(bar(a)->back->enabled());
    EXPECT_FALSE(bar(a)->fill->enabled());
}

// A hit on the figure, a shot and a blast each ask for a pulse (headless: the null device counts
// them), the blast the strongest; with the setting off none is asked for.
TEST(Haptics, HitsShotsAndBlastsVibrateUnlessTurnedOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Arena a;
        if (!on) a.game.settings().setInt(kHapticsKey, 0);
        sb::Haptics& h = a.game.engine().haptics();
        const int start = h.pulses();

        a.stick()->minusHealth(10, false);
        EXPECT_EQ(h.pulses() - start, on ? 1 : 0) << "a hit";
        const float hit = h.lastStrength();
        a.stick()->minusHealth(10, false); // in the cool-down: no hit, no pulse
        EXPECT_EQ(h.pulses() - start, on ? 1 : 0);
        a.game.seconds(0.25f);

        sb::GameObject* gun = a.spawn("Pistol", {3, 0});
        a.game.frames(1);
        a.grab(gun);
        for (int f = 0; f < 120 && a.shots(gun) == 0; ++f)
            a.holdAt({3, 0});
        a.release();
        ASSERT_GE(a.shots(gun), 1);
        EXPECT_EQ(h.pulses() - start >= 2, on) << "a shot";

        const int beforeBlast = h.pulses();
        blastAt(*a.display(), {-5, 2}, {5, 10, 5000, 2.5f});
        EXPECT_EQ(h.pulses() - beforeBlast, on ? 1 : 0) << "a blast";
        if (on) {
            EXPECT_GT(h.lastStrength(), hit);
        }
    }
}
