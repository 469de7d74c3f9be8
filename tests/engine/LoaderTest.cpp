// Scene and prefab files: every kind of bad content is reported with the file, the JSON path and
// what was expected, all problems of a file at once, and nothing is half-loaded.
#include "EngineFixture.h"
#include "platform/engine/Log.h"

using namespace sb;
using namespace sbtest;

namespace {
struct BadCase {
    const char* name;
    const char* scene;
    const char* path;     // the JSON path the problem must name
    const char* expected; // a piece of the message
};

const BadCase kBadCases[] = {
    {"unknown component", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "unknown component \"Nope\""},
    {"unknown field", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "hpp": 1}]}]})",
     "/objects/0/components/0/hpp", "unknown field \"hpp\" of Probe"},
    {"wrong type", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "hp": "many"}]}]})",
     "/objects/0/components/0/hp", "expected an integer, got \"many\""},
    {"float for int", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "hp": 1.5}]}]})",
     "/objects/0/components/0/hp", "expected an integer"},
    {"bad enum", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "mood": "sad"}]}]})",
     "/objects/0/components/0/mood", "expected one of calm, angry"},
    {"missing reference", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "b/c"}]}]})",
     "/objects/0/components/0/target", "no object at path \"b/c\""},
    {"reference without the component",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "partner": "b"}]}, {"name": "b"}]})",
     "/objects/0/components/0/partner", "has no sbtest::Probe component"},
    {"missing prefab", R"({"objects": [{"prefab": "Ghost"}]})", "/objects/0/prefab", "prefab \"Ghost\""},
    {"missing template", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": {"prefab": "Ghost"}}]}]})",
     "/objects/0/components/0/target", "prefab \"Ghost\""},
    {"missing sprite", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sprites": ["dot", "nope"]}]}]})",
     "/objects/0/components/0/sprites/1", "no sprite named \"nope\""},
    {"missing sound", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "clip": "quiet"}]}]})",
     "/objects/0/components/0/clip", "no sound named \"quiet\""},
    {"unknown handler",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "onClick": [{"component": "Probe", "handler": "Shout"}]}]}]})",
     "/objects/0/components/0/onClick/0/handler", "unknown handler \"Shout\" of Probe"},
    {"handler on an object without the component",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "onClick": [{"target": "b", "component": "Probe", "handler": "Poke"}]}]}, {"name": "b"}]})",
     "/objects/0/components/0/onClick/0/component", "object \"b\" has no Probe"},
    {"unknown object key", R"({"objects": [{"name": "a", "positon": [1, 2]}]})", "/objects/0/positon",
     "unknown key \"positon\""},
    {"bad vector", R"({"objects": [{"name": "a", "position": [1]}]})", "/objects/0/position", "expected [x, y]"},
    {"path escaping the assets", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sprite": "../../etc/x"}]}]})",
     "/objects/0/components/0/sprite", "no sprite named"},
};
} // namespace

TEST_F(EngineTest, BadContentIsReportedWithFileAndPath) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        std::string file = writeTemp("bad.json", c.scene);
        std::vector<AssetProblem> problems;
        EXPECT_FALSE(checkSceneFile(*engine, file, problems));
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (auto& p : problems) {
            found |= p.file == file && p.path == c.path && p.message.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << problems.front().str();
    }
}

TEST_F(EngineTest, EveryProblemOfAFileIsReportedAndNothingLoads) {
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "keep"}]})"));
    LogCapture log(engine->log());
    EXPECT_FALSE(loadText(R"({"objects": [
        {"name": "a", "components": [{"type": "Nope"}, {"type": "Probe", "hp": true, "label": 3}]},
        {"name": "b", "children": [{"prefab": "Ghost"}]}]})"));
    EXPECT_TRUE(log.contains("/objects/0/components/0/type"));
    EXPECT_TRUE(log.contains("/objects/0/components/1/hp"));
    EXPECT_TRUE(log.contains("/objects/0/components/1/label"));
    EXPECT_TRUE(log.contains("/objects/1/children/0/prefab"));
    // The scene that was running stays, and none of the bad file's objects exist.
    EXPECT_NE(scene().findByPath("keep"), nullptr);
    EXPECT_EQ(scene().findByPath("a"), nullptr);
}

TEST_F(EngineTest, MalformedJsonNamesLineAndColumn) {
    std::string file = writeTemp("broken.json", "{\"objects\": [\n  {\"name\": \"a\",,}\n]}");
    std::vector<AssetProblem> problems;
    EXPECT_FALSE(checkSceneFile(*engine, file, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("line 2"), std::string::npos) << problems[0].message;
}

TEST_F(EngineTest, CommentsAreAllowed) {
    EXPECT_TRUE(loadText("// a scene\n{\"objects\": [ /* none yet */ {\"name\": \"a\"}]}"));
}

TEST(PrefabLibraryTest, NestedPrefabCycleIsReported) {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-cycle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        FILE* f = std::fopen((dir / name).c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
    };
    write("A.json", R"({"children": [{"prefab": "B"}]})");
    write("B.json", R"({"children": [{"prefab": "A"}]})");
    Registry registry;
    registerProbe(registry);
    Log log;
    ObjectContext context(registry, log);
    AssetLibrary assets(fixtureAssets());
    PrefabLibrary lib(context, assets, dir.string());
    std::vector<AssetProblem> problems;
    EXPECT_EQ(lib.get("A", problems), nullptr);
    bool cycle = false;
    for (auto& p : problems) cycle |= p.message.find("prefab cycle: A -> B -> A") != std::string::npos;
    EXPECT_TRUE(cycle);
    std::filesystem::remove_all(dir);
}

TEST_F(EngineTest, CheckAllAssetsPassesOnGoodFixtures) {
    std::vector<AssetProblem> problems;
    EXPECT_TRUE(checkAllAssets(*engine, problems));
    for (auto& p : problems) ADD_FAILURE() << p.str();
}
