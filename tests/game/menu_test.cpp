// The main menu: the sound switch stored under "mode", and Play.
#include <ostream>

#include "PlayFixture.h"
#include "menu/MenuButton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/UIImage.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

// Starts the game on the given settings file, loads scene 0 and runs one frame, so a stored mode
// must be in the file before construction. A constructor cannot use gtest's ASSERT macros, so
// loaded carries the result of the load; assert it before calling the helpers, which follow the
// pointers they look up without a check.
struct Menu {
    explicit Menu(const std::string& settingsPath) : game(gameOptions(5, settingsPath)) {
        loaded = game.loadScene(0);
        game.frames(1);
    }
    sb::GameObject* modeButton() { return game.find("ModeButton"); }
    // Sprites are compared by address: a match with element(i) means the button shows that very
    // entry of its MenuButton's array.
    const sb::Sprite* picture() { return modeButton()->getComponent<sb::UIImage>()->sprite.get(); }
    const sb::Sprite* element(int i) {
        return modeButton()->getComponent<MenuButton>()->sprites[size_t(i)].get();
    }
    bool muted() { return game.engine().subsystem<sb::AudioSystem>()->muted(); }
    sb::TestGame game;
    bool loaded = false;
};

} // namespace

// Each click flips the stored mode and the picture; any stored value other than 0 counts as 1.
struct ModeCase {
    int stored; // -1: nothing stored
    int shownAtStart;
    int afterOneClick;
};
std::ostream& operator<<(std::ostream& o, const ModeCase& c) {
    return o << "stored " << c.stored;
}
class ModeButton : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeButton, ClickFlipsModePictureAndSound) {
    TempSettingsFile file;
    // A case of -1 leaves the key out of the file, so the menu has to fall back to its own
    // default.
    if (GetParam().stored >= 0) {
        sb::Settings s(file.path());
        s.setInt("mode", GetParam().stored);
    }
    Menu m(file.path());
    ASSERT_TRUE(m.loaded);
    EXPECT_EQ(m.picture(), m.element(GetParam().shownAtStart));
    EXPECT_EQ(m.muted(), GetParam().shownAtStart == 1);

    ASSERT_TRUE(m.game.click("ModeButton"));
    EXPECT_EQ(m.game.settings().getInt("mode", -1), GetParam().afterOneClick);
    EXPECT_EQ(m.picture(), m.element(GetParam().afterOneClick));
    EXPECT_EQ(m.muted(), GetParam().afterOneClick == 1);

    ASSERT_TRUE(m.game.click("ModeButton"));
    // With 5 stored, the menu shows 1, the first click stores 0 and the second stores 1: the 5
    // does not come back.
    EXPECT_EQ(m.game.settings().getInt("mode", -1), 1 - GetParam().afterOneClick);
    EXPECT_EQ(m.picture(), m.element(1 - GetParam().afterOneClick));

    // Stored across runs.
    sb::Settings fresh(file.path());
    // Read while the menu still runs, so the clicks themselves must have written the file, not a
    // later shutdown.
    EXPECT_EQ(fresh.getInt("mode", -1), 1 - GetParam().afterOneClick);
}

INSTANTIATE_TEST_SUITE_P(Table, ModeButton,
                         ::testing::Values(ModeCase{-1, 0, 1}, ModeCase{0, 0, 1}, ModeCase{1, 1, 0},
                                           ModeCase{5, 1, 0}));

TEST(MenuPlay, OpensThePlaySceneWithAFigure) {
    TempSettingsFile file;
    Menu m(file.path());
    ASSERT_TRUE(m.loaded);
    const sb::Sprite* playPicture = m.game.find("PlayButton")->getComponent<sb::UIImage>()->sprite.get();
    ASSERT_TRUE(m.game.click("PlayButton"));
    EXPECT_EQ(playPicture->name, "ui/button_play") << "the Play button keeps its own picture";
    m.game.frames(1);
    EXPECT_EQ(m.game.scene().index(), 1);
    EXPECT_NE(m.game.find("Stick(Clone)"), nullptr);
}
