// Scene and prefab files: every kind of bad content is reported with the file, the JSON path and
// what was expected, all problems of a file at once, and nothing is half-loaded.
#include "EngineFixture.h"
#include "platform/engine/ContentFile.h"
#include "platform/engine/Log.h"

#include <sys/stat.h>

#include <fstream>

using namespace sb;
using namespace sbtest;

namespace {
// One broken scene and the problem it must produce. When scene is nullptr the name picks the text
// in generatedScene, so rename such a row in both places. An empty path differs from nullptr: it
// matches only a problem whose path is empty.
struct BadCase {
    const char* name;
    const char* scene;
    const char* path;     // the JSON path the problem must name (nullptr: any)
    const char* expected; // a piece of the message
};

// The numbers test different limits. A float ends near 3.4e38, so 1e39 would overflow it, while
// -3e38 and 1e20 fit and must be refused by the allowed range alone. 3000000000 is above
// 2147483647, the top of a 32-bit int. Paths count from 0: "nope" is the second sprite, so its
// path ends in /sprites/1. The misspelt keys hpp and positon are what their rows test.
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
    {"missing reference",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "b/c"}]}]})",
     "/objects/0/components/0/target", "no object at path \"b/c\""},
    {"reference without the component",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "partner": "b"}]}, {"name": "b"}]})",
     "/objects/0/components/0/partner", "has no sbtest::Probe component"},
    {"missing prefab", R"({"objects": [{"prefab": "Ghost"}]})", "/objects/0/prefab", "prefab \"Ghost\""},
    {"missing template",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": {"prefab": "Ghost"}}]}]})",
     "/objects/0/components/0/target", "prefab \"Ghost\""},
    {"missing sprite",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sprites": ["dot", "nope"]}]}]})",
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
    {"bad vector", R"({"objects": [{"name": "a", "position": [1]}]})", "/objects/0/position",
     "expected [x, y]"},
    {"non-finite position", R"({"objects": [{"name": "a", "position": [1e39, 0]}]})", "/objects/0/position/0",
     "from -10000 to 10000, got 1e+39"},
    {"position outside the world", R"({"objects": [{"name": "a", "position": [0, -3e38]}]})",
     "/objects/0/position/1", "from -10000 to 10000"},
    {"huge scale", R"({"objects": [{"name": "a", "scale": 1e20}]})", "/objects/0/scale",
     "from -1000 to 1000"},
    {"huge rotation", R"({"objects": [{"name": "a", "rotation": [0, 0, 1e300]}]})", "/objects/0/rotation/2",
     "got 1e+300"},
    {"float field overflow",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": 1e39}]}]})",
     "/objects/0/components/0/speed", "from -1000000 to 1000000"},
    {"int field overflow",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "hp": 3000000000}]}]})",
     "/objects/0/components/0/hp", "got 3000000000"},
    {"vector part overflow",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "v2": [0, -1e39]}]}]})",
     "/objects/0/components/0/v2/1", "got -1e+39"},
    {"negative orthographic size",
     R"({"objects": [{"name": "c", "components": [{"type": "Camera", "orthographicSize": -5}]}]})",
     "/objects/0/components/0/orthographicSize", "more than 0 and up to 10000"},
    {"zero orthographic size",
     R"({"objects": [{"name": "c", "components": [{"type": "Camera", "orthographicSize": 0}]}]})",
     "/objects/0/components/0/orthographicSize", "more than 0"},
    {"gravity overflow", R"({"gravity": [0, -1e39], "objects": []})", "/gravity/1", "got -1e+39"},
    {"deep JSON", nullptr, "", "nested more than 100 levels deep"},
    {"deep objects", nullptr, nullptr, "objects nested more than 40 levels deep"},
    {"huge bad value described briefly", nullptr, "/objects/0/components/0/hp",
     "expected an integer, got an array of 200000 values"},
    {"path escaping the assets",
     R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sprite": "../../etc/x"}]}]})",
     "/objects/0/components/0/sprite", "no sprite named"},
};
} // namespace

// Files too large or too deep to write out in the table.
std::string generatedScene(const std::string& name) {
    // 100000 nested arrays against a limit of 100. The brackets balance and the tail closes the
    // rest, so the text is well-formed JSON and no syntax error hides the depth.
    if (name == "deep JSON")
        return R"({"objects": [{"name": "a", "components": [{"type": "Probe", "hp": )" +
               std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
    // Each wrapper adds one object level but two JSON levels, the object and its children array.
    // 45 wrappers and the leaf make 46 objects, above the limit of 40, while the JSON depth is 2 +
    // 90 + 1 = 93, still below its own limit of 100. 49 wrappers would reach 101 and break that
    // one too.
    if (name == "deep objects") {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < 45; ++i)
            s += R"({"name": "n", "children": [)";
        s += R"({"name": "leaf"})";
        for (int i = 0; i < 45; ++i)
            s += "]}";
        return s + "]}";
    }
    // Any other name ends up here. The string starts with one value and the loop adds 199999,
    // which gives the 200000 that the expected message reports. hp takes an integer, so the array
    // is a wrong type.
    std::string big = "[0";
    for (int i = 1; i < 200000; ++i)
        big += ",0";
    return R"({"objects": [{"name": "a", "components": [{"type": "Probe", "hp": )" + big + "]}]}]}";
}

TEST_F(EngineTest, BadContentIsReportedWithFileAndPath) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        std::string file = writeTemp("bad.json", c.scene ? c.scene : generatedScene(c.name));
        std::vector<AssetProblem> problems;
        EXPECT_FALSE(checkSceneFile(*engine, file, problems));
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (auto& p : problems) {
            // One problem has to match in file, path and message together; a row may report others
            // beside it.
            found |= p.file == file && (!c.path || p.path == c.path) &&
                     p.message.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << problems.front().str();
        // The check and the loader are one path: what the check refuses never loads.
        EXPECT_FALSE(engine->loadSceneFile(file));
    }
}

TEST_F(EngineTest, EveryProblemOfAFileIsReportedAndNothingLoads) {
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "keep"}]})"));
    // Starts after the good load, so the bad file's messages are not mixed with those of the
    // first.
    LogCapture log(engine->log());
    // Four problems in one file: an unknown type, a boolean for the integer hp, a number for the
    // string label and a missing prefab in a child. A loader that stopped at the first would fail
    // the later log checks.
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

// Standard JSON has no comments, so this is an extension the reader must keep. The line break
// matters: without it the // comment would swallow the whole scene.
TEST_F(EngineTest, CommentsAreAllowed) {
    EXPECT_TRUE(loadText("// a scene\n{\"objects\": [ /* none yet */ {\"name\": \"a\"}]}"));
}

// Works without an engine. The library is built from the context and the assets, and the context
// from the registry and the log, so keep the declarations in this order.
TEST(PrefabLibraryTest, NestedPrefabCycleIsReported) {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-cycle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        FILE* f = std::fopen((dir / name).c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
    };
    // A asks for B and B asks for A. Getting A leads to B and then back to A, which gives the
    // chain A -> B -> A in the message.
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
    for (auto& p : problems)
        cycle |= p.message.find("prefab cycle: A -> B -> A") != std::string::npos;
    EXPECT_TRUE(cycle);
    std::filesystem::remove_all(dir);
}

// The counterpart of the bad cases: a checker that refused everything would pass those but fail
// here. Each problem is added as its own failure, so one run lists them all.
TEST_F(EngineTest, CheckAllAssetsPassesOnGoodFixtures) {
    std::vector<AssetProblem> problems;
    EXPECT_TRUE(checkAllAssets(*engine, problems));
    for (auto& p : problems)
        ADD_FAILURE() << p.str();
}

TEST(SceneListTest, BadListsAreRefusedNamingTheEntry) {
    struct ListCase {
        const char* name;
        const char* index;
        const char* expected;
    };
    // The number in a path is the entry's index from 0: menu passes at 0 and the escaping name is
    // reported at 1. A null or empty list has no entry to name, so its problem stands at /scenes.
    const ListCase cases[] = {
        {"null list", R"({"scenes": null})", "/scenes: expected an array of scene names"},
        {"empty list", R"({"scenes": []})", "/scenes: expected an array of scene names"},
        {"no list", R"({"scene": ["menu"]})", "expected {\"scenes\": [...]}"},
        {"a name escaping the folder", R"({"scenes": ["menu", "../../../etc/passwd"]})",
         "/scenes/1: expected a scene name inside assets/scenes"},
        {"an absolute name", R"({"scenes": ["/etc/passwd"]})", "/scenes/0: expected a scene name"},
        {"a number", R"({"scenes": [1]})", "/scenes/0: expected a scene name"},
    };
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "game.json") << "{}";
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the engine reads it.
        std::ofstream(dir / "scenes" / "index.json") << c.index;
        EngineOptions o;
        o.assetsDir = dir.string();
        o.settingsPath = ":memory:";
        try {
            // A bad list is reported by an exception from the constructor, so getting past this
            // line is the failure.
            Engine engine(o);
            ADD_FAILURE() << "the engine started";
        } catch (const std::exception& e) {
            std::string what = e.what();
            // Asks for the path of index.json too, so a start that fails for some other reason in
            // this nearly empty folder does not count as a pass.
            EXPECT_NE(what.find((dir / "scenes" / "index.json").string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ContentFileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string fifo = (dir / "pipe.json").string();
    // mkfifo fails if the name exists, so repeating this test in one process relies on the folder
    // removal at the end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string big = (dir / "big.json").string();
    std::ofstream(big) << std::string(2000, ' ');
    struct ReadCase {
        std::string file;
        size_t limit;
        const char* expected;
    };
    // Opening a pipe that has no writer normally blocks, and /dev/zero never ends, so both must be
    // refused for their kind and not by reading them to the limit. In the big row 2000 bytes meet
    // a limit of 1000, so there the size alone is wrong.
    const ReadCase cases[] = {
        {"/dev/zero", 1 << 20, "expected a regular file"},
        {fifo, 1 << 20, "expected a regular file"},
        {dir.string(), 1 << 20, "expected a file, found a folder"},
        {big, 1000, "more than the 1000 allowed"},
        {(dir / "missing.json").string(), 1000, "cannot read the file"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::string out, error;
        EXPECT_FALSE(readContentFile(c.file, c.limit, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(EngineTest, APrefabThatIsAPipeOrDeviceIsAnErrorNotAHang) {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "Pipe.json").c_str(), 0600), 0);
    // The link has an ordinary .json name, so the check has to judge what it points to, the
    // device, and not the link itself.
    std::filesystem::create_symlink("/dev/zero", dir / "Zero.json");
    AssetLibrary assets(fixtureAssets());
    PrefabLibrary lib(engine->context(), assets, dir.string());
    for (const char* name : {"Pipe", "Zero"}) {
        std::vector<AssetProblem> problems;
        EXPECT_EQ(lib.get(name, problems), nullptr);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, lib.fileOf(name));
        EXPECT_NE(problems[0].message.find("expected a regular file"), std::string::npos)
            << problems[0].str();
    }
    std::filesystem::remove_all(dir);
}
