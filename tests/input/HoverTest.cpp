// Hover: pointer-enter and pointer-exit follow the topmost collider under the pointer that takes it
// (solid colliders, and triggers that say so), reach every enabled component of the object, and stop
// at an active UI button.
#include "InputFixture.h"

namespace {

using namespace sbtest;

// googletest builds a new fixture object for each TEST_F, so each test has its own game and the
// probe counts of one test cannot leak into the next.
class HoverTest : public ::testing::Test {
  protected:
    // A fatal failure here makes googletest skip the test body, so the tests can look up scene
    // objects without checking the load again.
    void SetUp() override { ASSERT_TRUE(game.loadScene(Hover)); }
    // Turns the null that stands for no hovered object into "", so a table row or an EXPECT_EQ can
    // compare names without a null check.
    std::string hovered() {
        sb::GameObject* o = game.inputSystem().hovered();
        return o ? o->name() : "";
    }
    sb::TestGame game{fixtureOptions()};
};

// One pointer position in world units, which px turns into screen pixels. For example {1, 0.5f}
// becomes (712, 324), because screen y grows downwards.
struct HoverCase {
    sb::Vec2 world;
    const char* expected; // "" for nothing hovered
    const char* why;
};

// The rows share one game and run in order, so the totals after the loop depend on that order.
// Adding, removing or moving a row means counting them again.
TEST_F(HoverTest, FollowsTheTopmostCollider) {
    const HoverCase cases[] = {
        {{3.5f, 0}, "", "empty space"},
        {{1, 0.5f}, "Front", "sorting order 5 beats the earlier scene position of Back (order 0)"},
        {{-1, 1.5f}, "Back", "only Back is there"},
        {{-5, 0}, "TwinB", "equal sorting orders: the later object in scene order"},
        {{1.5f, -0.5f}, "Front", "a trigger that says it takes the pointer"},
        {{1, -1.75f}, "Back", "a flame drawn above lets the pointer through to what lies beneath"},
        {{1, -3}, "", "a flame alone takes no pointer"},
        {{1, 0}, "Front", "an inactive button over Front blocks nothing"},
        {{-1.5f, 0}, "", "the active button over Back takes the pointer"},
        {{-1.5f, 1.8f}, "Back", "just off the button"},
        {{9, 9}, "", "off the world"},
    };
    // Each row gets one frame, since the queued move takes effect when the frame runs.
    for (const HoverCase& c : cases) {
        game.pointerMove(px(c.world.x, c.world.y));
        game.frames(1);
        EXPECT_EQ(hovered(), c.expected) << c.why;
    }
    // Each change is one exit and one enter; the run ends on nothing, so every enter was left.
    EXPECT_EQ(probe(game, "Front")->enters, 3);
    // Front is entered by the rows at (1, 0.5), (1.5, -0.5) and (1, 0), and Back by those at (-1,
    // 1.5), (1, -1.75) and (-1.5, 1.8). In between, the pointer is on another object or on
    // nothing, so no two visits merge into one.
    EXPECT_EQ(probe(game, "Front")->exits, 3);
    EXPECT_EQ(probe(game, "Back")->enters, 3);
    EXPECT_EQ(probe(game, "Back")->exits, 3);
    EXPECT_EQ(probe(game, "TwinB")->enters, 1);
    EXPECT_EQ(probe(game, "TwinB")->exits, 1);
    // Zero here shows that the losing twin is not entered and then left on the way to TwinB.
    EXPECT_EQ(probe(game, "TwinA")->enters, 0);
    EXPECT_EQ(probe(game, "Flame")->enters, 0);
}

TEST_F(HoverTest, EveryEnabledComponentHearsIt) {
    game.pointerMove(px(-1, 1.5f));
    game.frames(1);
    game.pointerMove(px(3.5f, 0));
    game.frames(1);
    // The index picks among the HoverProbe components of Back in the order getComponents returns
    // them. The scene must give Back at least three, because probe returns null past the end.
    for (int i : {0, 1}) {
        EXPECT_EQ(probe(game, "Back", i)->enters, 1) << i;
        EXPECT_EQ(probe(game, "Back", i)->exits, 1) << i;
    }
    EXPECT_EQ(probe(game, "Back", 2)->enters, 0) << "a disabled component";
    EXPECT_EQ(probe(game, "Back", 2)->exits, 0);
}

TEST_F(HoverTest, SteadyPointerSendsNothingMore) {
    game.pointerMove(px(1, 0.5f));
    game.frames(5);
    // The pointer really moves, from (712, 324) to (726.4, 331.2), so this covers motion inside
    // one object as well as the idle frames.
    game.pointerMove(px(1.2f, 0.4f)); // still on Front
    game.frames(5);
    EXPECT_EQ(probe(game, "Front")->enters, 1);
    EXPECT_EQ(probe(game, "Front")->exits, 0);
}

TEST_F(HoverTest, ObjectsMovingUnderAStillPointerChangeIt) {
    game.pointerMove(px(-1, 1.5f));
    game.frames(1);
    ASSERT_EQ(hovered(), "Back");
    // Back goes from under the pointer to x = 6 while no new pointer event is queued, so the exit
    // can come only from looking again at what lies under the old position.
    game.find("Back")->setPosition({6, 0, 0});
    game.frames(2);
    EXPECT_EQ(hovered(), "");
    EXPECT_EQ(probe(game, "Back")->exits, 1);
}

TEST_F(HoverTest, DestroyedHoveredObjectHandsOverSafely) {
    game.pointerMove(px(1, 0.5f));
    game.frames(1);
    ASSERT_EQ(hovered(), "Front");
    game.scene().destroy(game.find("Front"));
    game.frames(2);
    // Front is gone (no hook reaches a destroyed object); Back is now under the pointer.
    EXPECT_EQ(hovered(), "Back");
    // The pointer was on Front from its first frame, so this single enter comes from the handover.
    EXPECT_EQ(probe(game, "Back")->enters, 1);
}

TEST_F(HoverTest, InactiveObjectIsNotHovered) {
    // Front is switched off before the first move, so Back should be hovered from the start, with
    // no exit from Front involved.
    game.find("Front")->setActive(false);
    game.pointerMove(px(1, 0.5f));
    game.frames(1);
    EXPECT_EQ(hovered(), "Back");
}

TEST_F(HoverTest, FirstTouchHoversLikeTheMouse) {
    // The id 4 is arbitrary: what lets this finger drive the pointer is that it lands while no
    // other is down.
    game.touchBegin(4, px(1, 0.5f));
    game.frames(1);
    EXPECT_EQ(hovered(), "Front");
    game.touchMove(4, px(-1, 1.5f));
    game.frames(1);
    EXPECT_EQ(hovered(), "Back");
}

TEST_F(HoverTest, NothingIsHoveredBeforeThePointerHasAPlace) {
    game.frames(3);
    EXPECT_EQ(hovered(), "");
}

TEST_F(HoverTest, PressOnAButtonBelongsToTheUi) {
    game.pointerMove(px(-1, 1.5f));
    game.frames(1);
    ASSERT_EQ(hovered(), "Back");

    // This point, (532, 360) on screen, lies over both the active button and Back, so the test
    // shows which of the two gets the press.
    sb::Vec2 button = px(-1.5f, 0);
    game.pointerDown(button);
    game.frames(1);
    EXPECT_TRUE(game.input().pointerDown());
    EXPECT_TRUE(game.input().pointerOverUi());
    EXPECT_EQ(hovered(), "") << "nothing in the world is hovered, so nothing there is pressed";
    game.frames(2);
    EXPECT_TRUE(game.input().pointerOverUi()) << "the press stays the UI's while held";
    game.pointerUp(button);
    game.frames(1);
    EXPECT_TRUE(game.input().pointerUp());
    EXPECT_TRUE(game.input().pointerOverUi()) << "and on the frame of its release";
    EXPECT_EQ(probe(game, "Back")->pokes, 1) << "the button's click ran its handler";
    // One more frame without events ends the UI's claim, which has to outlast the release by
    // exactly the frame that reports pointerUp.
    game.frames(1);
    EXPECT_FALSE(game.input().pointerOverUi());

    // A press in the world is the world's.
    game.pointerDown(px(-1, 1.5f));
    game.frames(1);
    EXPECT_TRUE(game.input().pointerDown());
    EXPECT_FALSE(game.input().pointerOverUi());
    EXPECT_EQ(hovered(), "Back");
}

TEST_F(HoverTest, ScriptedClickPressesTheButtonCentre) {
    ASSERT_TRUE(game.click("Canvas/Button"));
    // No frame is run here after the click, so the handler must have run by the time click
    // returns.
    EXPECT_EQ(probe(game, "Back")->pokes, 1);
    EXPECT_FALSE(game.click("HiddenButton")) << "an inactive button has no active match";
    EXPECT_FALSE(game.click("Back")) << "a world object is no UI button";
    // The count is still 1, so neither refused click reached the handler.
    EXPECT_EQ(probe(game, "Back")->pokes, 1);
}

} // namespace
