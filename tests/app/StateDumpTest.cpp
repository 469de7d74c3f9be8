// The state dump: its top level, objects in scene order with world poses, and every kind of field.
#include "platform/app/StateDump.h"
#include "AppFixture.h"
#include "platform/engine/Scene.h"

namespace {

using namespace sbtest;
using nlohmann::json;

// Each test gets its own game with DumpScene loaded and no frame run yet. An ASSERT that fails in
// SetUp makes GoogleTest skip the test body, so the tests may use the scene without checking it.
class StateDumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sb::TestGameOptions o = fixtureOptions();
        o.registerGame = &registerAppProbes;
        game = std::make_unique<sb::TestGame>(o);
        ASSERT_TRUE(game->loadScene(DumpScene));
    }
    std::unique_ptr<sb::TestGame> game;
};

TEST_F(StateDumpTest, TopLevel) {
    game->settings().setInt("cash", 42);
    game->settings().setInt("Armor", 2);
    // Three frames of 1/60 s make 0.05 s; 1/60 has no exact binary form, hence the tolerance on
    // the time.
    game->frames(3);
    json d = game->dump();
    EXPECT_EQ(d["frame"], 3);
    EXPECT_NEAR(d["time"].get<double>(), 0.05, 1e-6);
    EXPECT_EQ(d["scene"], DumpScene);
    EXPECT_EQ(d["settings"], json({{"Armor", 2}, {"cash", 42}}));
    std::vector<std::string> paths;
    for (auto& o : d["objects"])
        paths.push_back(o["path"]);
    // Comparing whole vectors checks the order too: a parent comes before its child, and
    // Holder/Arm is listed although it is inactive.
    EXPECT_EQ(paths, (std::vector<std::string>{"Main Camera", "Holder", "Holder/Arm"}));
}

TEST_F(StateDumpTest, ObjectPoseAndFlags) {
    json d = game->dump();
    const json& holder = *dumped(d, "Holder");
    EXPECT_EQ(holder["name"], "Holder");
    EXPECT_EQ(holder["tag"], "holder");
    EXPECT_EQ(holder["active"], true);
    // nlohmann compares integers and floating-point numbers by value, so these whole numbers match
    // whichever way the dump stores them.
    EXPECT_EQ(holder["position"], json({1, 2, 0}));
    EXPECT_EQ(holder["rotation"], 30);
    EXPECT_EQ(holder["scale"], json({2, 2, 1}));

    const json& arm = *dumped(d, "Holder/Arm");
    EXPECT_EQ(arm["active"], false);
    EXPECT_EQ(arm["activeSelf"], false);
    // Holder is turned by 30 degrees, so 90 in the world means 60 on the arm itself. The scale
    // below is not combined that way: with Holder's factor of 2 it would be (2, 2, 1).
    EXPECT_EQ(arm["rotation"], 90) << "world rotation";
    EXPECT_EQ(arm["scale"], json({1, 1, 1})) << "local scale";
    // (1, 0) in Holder's space: scaled by 2, turned by 30 degrees, moved to (1, 2).
    EXPECT_NEAR(arm["position"][0].get<double>(), 1 + 2 * std::cos(30 * sb::kDegToRad), 1e-5);
    // With sin 30 = 0.5 this gives y = 3, and the x above is about 2.732.
    EXPECT_NEAR(arm["position"][1].get<double>(), 2 + 2 * std::sin(30 * sb::kDegToRad), 1e-5);
}

TEST_F(StateDumpTest, EveryKindOfField) {
    json d = game->dump();
    const json& comps = (*dumped(d, "Holder"))["components"];
    // On a const json, operator[] needs the key to exist, so these two ASSERTs have to come before
    // the lookups below.
    ASSERT_TRUE(comps.contains("DumpProbe"));
    ASSERT_TRUE(comps.contains("DumpProbe#1")) << "a second component of a type";
    // The whole object is compared, so a field missing from this list fails the test as well. The
    // match is exact: speed has to come out as the double 0.1, not as a float 0.1 widened to
    // 0.10000000149. Scene objects appear as paths, prefabs as an object with their name, and an
    // empty list slot stays as null.
    const json expected = json::parse(R"({
        "enabled": true, "flag": true, "count": 7, "speed": 0.1, "label": "hi", "v2": [1.5, -2],
        "v3": [1, 2, 3], "tint": [1, 0.5, 0, 0.25], "mood": "angry", "sprite": "square",
        "sprites": ["square", null], "clip": "tick", "clips": ["tick"], "target": "Holder/Arm",
        "template": {"prefab": "Pebble"}, "list": ["Holder", null, {"prefab": "Pebble"}],
        "probe": "Holder/Arm", "probes": ["Holder", "Holder/Arm"],
        "onClick": [{"target": "Holder", "component": "DumpProbe", "handler": "Poke", "arg": "x"}],
        "data": {"clips": {"go": [1, 2]}}})");
    EXPECT_EQ(comps["DumpProbe"], expected) << comps["DumpProbe"].dump(2);
    EXPECT_EQ(comps["DumpProbe#1"]["enabled"], false);
    EXPECT_EQ(comps["DumpProbe#1"]["count"], 2);
    EXPECT_EQ(comps["DumpProbe#1"]["target"], nullptr);
    EXPECT_EQ(comps["DumpProbe#1"]["mood"], "calm");
    EXPECT_TRUE((*dumped(d, "Main Camera"))["components"].contains("Camera"));
}

TEST_F(StateDumpTest, ReferencesToDestroyedObjectsAreNull) {
    // The false lets the search find inactive objects; Holder/Arm is one.
    game->scene().destroy(game->scene().findByPath("Holder/Arm", false));
    // A frame passes before the dump, so the test does not depend on the object going away at
    // once.
    game->frames(1);
    json d = game->dump();
    const json& probe = (*dumped(d, "Holder"))["components"]["DumpProbe"];
    EXPECT_EQ(probe["target"], nullptr);
    EXPECT_EQ(probe["probe"], nullptr);
    // A dead reference keeps its slot, so the list still has two entries and the others keep their
    // index.
    EXPECT_EQ(probe["probes"], json({"Holder", nullptr}));
    EXPECT_EQ(dumped(d, "Holder/Arm"), nullptr);
}

TEST_F(StateDumpTest, WrittenFileIsTheSameJson) {
    std::string file = tempPath("state.json");
    std::string error;
    ASSERT_TRUE(sb::writeStateDump(game->engine(), file, error)) << error;
    // No frame runs between writing the file and this second dump, so both describe the same
    // state.
    EXPECT_EQ(readJson(file), game->dump());
    EXPECT_FALSE(sb::writeStateDump(game->engine(), "/nonexistent/dir/state.json", error));
    EXPECT_NE(error.find("/nonexistent/dir/state.json"), std::string::npos);
}

} // namespace
