// Items that leave the world are removed with their list entries; the counter shows the rest.
#include "PlayFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

/// An item spawned the way a slot does: cloned and put on the spawned-item list.
sb::GameObject* spawn(PlayScene& p, const char* prefab, sb::Vec2 at) {
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* t = p.game.engine().prefabs().get(prefab, problems);
    EXPECT_TRUE(t) << prefab;
    if (!t) return nullptr;
    sb::GameObject* o = p.game.scene().instantiate(*t, {at.x, at.y, 0});
    p.display()->globalList.restore(*o); // listed, no undo step
    return o;
}

std::string counter(PlayScene& p) {
    return p.game.find("ItemCount/Text")->getComponent<sb::UIText>()->text;
}

} // namespace

TEST(WorldBounds, ItemsOutsideTheWorldGoWithTheirEntriesAndTheCounterFollows) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    EXPECT_EQ(counter(p), "Items: 0");
    // Past each side of the world, and two inside it.
    const sb::Vec2 outside[] = {{-45, 5}, {45, 5}, {0, -20}, {0, 50}};
    std::vector<sb::ObjectRef> gone;
    for (sb::Vec2 at : outside)
        gone.push_back(spawn(p, "Watermelon", at));
    sb::ObjectRef ball = spawn(p, "BowlingBall", {-4, 3});
    sb::ObjectRef anvil = spawn(p, "Anvil", {4, 3});
    // One the bin took: its entry is the designed list's business and stays.
    sb::GameObject* binned = spawn(p, "Safe", {0, 6});
    p.game.scene().destroy(binned);
    p.game.frames(2);

    for (auto& g : gone)
        EXPECT_FALSE(g.get()) << "an item past the bounds is removed";
    EXPECT_TRUE(ball.get());
    EXPECT_TRUE(anvil.get());
    auto& list = p.display()->globalList;
    ASSERT_EQ(list.size(), 3u) << "the four removed entries are cleared, the others kept in order";
    EXPECT_EQ(list[0].get(), ball.get());
    EXPECT_EQ(list[1].get(), anvil.get());
    EXPECT_FALSE(list[2].get());
    EXPECT_EQ(counter(p), "Items: 2");

    ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
    p.game.frames(1);
    EXPECT_EQ(counter(p), "Items: 0");
}
