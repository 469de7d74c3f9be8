// The test harness itself: frame counts, its throw-away settings, and taps that reach the world.
#include "AppFixture.h"
#include "platform/engine/Scene.h"

namespace {

using namespace sbtest;

// Drives sb::TestGame through small games, each built from a fresh copy of the same options, so a
// test can change a field without touching the others. Steps that run frames, look up objects or
// tap need a scene loaded first, while the settings can be used as soon as a game is constructed.
sb::TestGameOptions appOptions() {
    sb::TestGameOptions o = fixtureOptions();
    o.registerGame = &registerAppProbes;
    return o;
}

TEST(TestGame, SecondsRoundToWholeFrames) {
    sb::TestGame game(appOptions());
    ASSERT_TRUE(game.loadScene(KickBox));
    struct {
        float seconds;
        // Frames at 60 a second, rounded to the nearest: 0.01 s is 0.6 of a frame and gives 1,
        // 0.005 s is 0.3 and gives 0.
        uint64_t frames;
    } const cases[] = {{0.5f, 30}, {0.01f, 1}, {0.005f, 0}, {1.0f / 3, 20}, {2, 120}};
    // The scene's counter runs on between cases, so the expected values are running sums: 30, 31,
    // 31, 51, 171.
    uint64_t total = 0;
    for (auto& c : cases) {
        game.seconds(c.seconds);
        total += c.frames;
        EXPECT_EQ(game.scene().frame(), total) << c.seconds;
    }
}

TEST(TestGame, SettingsAreThrownAwayUnlessKept) {
    std::string path;
    {
        sb::TestGame game(appOptions());
        path = game.settingsPath();
        game.settings().setInt("cash", 5);
        // Proves the file was on disk, or its absence after the block would show nothing.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    sb::TestGameOptions keep = appOptions();
    keep.keepSettings = true;
    {
        sb::TestGame game(keep);
        path = game.settingsPath();
        game.settings().setInt("cash", 6);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // A given path is the caller's: a second game reads what the first stored, and leaves it.
    sb::TestGameOptions again = appOptions();
    again.settingsPath = path;
    {
        sb::TestGame game(again);
        EXPECT_EQ(game.settings().getInt("cash", 0), 6);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    // Deletes the whole parent folder, so path must be one the harness chose, not one in a shared
    // folder.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(TestGame, TwoGamesNeverShareSettings) {
    // Both games are alive together, so neither can reuse a path the other has given up.
    sb::TestGame a(appOptions()), b(appOptions());
    EXPECT_NE(a.settingsPath(), b.settingsPath());
    a.settings().setInt("cash", 1);
    EXPECT_FALSE(b.settings().hasKey("cash"));
}

TEST(TestGame, TapWorldPressesTheObjectThere) {
    sb::TestGame game(appOptions());
    ASSERT_TRUE(game.loadScene(KickBox));
    game.seconds(1.5f); // the box has landed at (0, -3)
    Kicker* kicker = game.find("Box")->getComponent<Kicker>();
    game.tapWorld({5, 0});
    EXPECT_EQ(kicker->presses, 0) << "a tap on empty space";
    game.tapWorld({0, -3});
    EXPECT_EQ(kicker->presses, 1);
    EXPECT_EQ(game.settings().getInt("kicks", 0), 1);
    EXPECT_FALSE(game.input().pointerHeld());
}

TEST(TestGame, SceneWithoutLoadThrows) {
    sb::TestGame game(appOptions());
    EXPECT_THROW(game.scene(), std::logic_error);
    EXPECT_FALSE(game.loadScene(42));
}

TEST(TestGame, BadConfigThrows) {
    sb::TestGameOptions o = appOptions();
    o.configOverrides = {"noSuchKey=1"};
    // The variable needs its name: sb::TestGame(o); would declare a new o instead of passing the
    // options.
    EXPECT_THROW(sb::TestGame game(o), std::runtime_error);
}

} // namespace
