// The command line: help, bad options, --check-assets, and the failures that end a run with 1.
#include "AppFixture.h"
#include "platform/engine/Log.h"

namespace {

using namespace sbtest;

// run() puts the program name in front and captures both streams, so this pins where help goes as
// well as what it says: all of it to standard output, with status 0.
TEST(CommandLine, HelpListsEveryOption) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // Each entry includes the placeholder for its value, so renaming N or FILE in the help text
    // fails here too. The list is kept by hand: a new option is checked only once it is added.
    for (const char* opt : {"--headless", "--scene N", "--frames N", "--seed N", "--input FILE",
                            "--record FILE", "--dump-state FILE", "--screenshot FILE", "--window WxH",
                            "--dpi N", "--settings PATH", "--assets DIR", "--set KEY=VALUE", "--check-assets",
                            "--mute", "--realtime", "--log-level LEVEL", "--frame-times FILE", "--help"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
    EXPECT_TRUE(r.err.empty());
}

// One rejected command line. args leaves out the program name, which run() adds, and message is a
// fragment looked for in the error output, not the whole line.
struct BadArgs {
    std::vector<std::string> args;
    const char* message;
};

class BadOptionTest : public ::testing::TestWithParam<BadArgs> {};

// Status 2 means the command line itself was refused, and the usage text follows the message. Runs
// that fail on their assets, script or output files end with 1 instead.
TEST_P(BadOptionTest, ExitsTwoWithMessageAndUsage) {
    RunResult r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: stickbox"), std::string::npos);
}

// Some cases differ only in how a token is read. After --input, "--headless" counts as a missing
// value, while "-3" after --frames is taken as the value and then refused as a number. "Debug"
// fails because level names are case-sensitive. "s.txt" and "./s.txt" count as the same file
// although the spellings differ, and the message quotes the one given to --record.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptionTest,
    ::testing::Values(BadArgs{{"--bogus"}, "unknown option --bogus"},
                      BadArgs{{"stray"}, "unexpected argument \"stray\""},
                      BadArgs{{"--frames"}, "--frames needs a value"},
                      BadArgs{{"--input", "--headless"}, "--input needs a value"},
                      BadArgs{{"--frames", "ten"}, "--frames expects a whole number"},
                      BadArgs{{"--frames", "-3"}, "--frames expects a whole number"},
                      BadArgs{{"--scene", "1.5"}, "--scene expects a whole number"},
                      BadArgs{{"--seed", "-1"}, "--seed expects a whole number"},
                      BadArgs{{"--set", "blood"}, "--set expects KEY=VALUE"},
                      BadArgs{{"--headless=yes"}, "--headless takes no value"},
                      BadArgs{{"--log-level", "loud"}, "--log-level expects debug, info"},
                      BadArgs{{"--log-level=Debug"}, "--log-level expects debug, info"},
                      BadArgs{{"--dump-state="}, "--dump-state needs a non-empty value"},
                      BadArgs{{"--input", "s.txt", "--record", "./s.txt"},
                              "--record and --input name the same file (\"./s.txt\")"},
                      BadArgs{{"--dpi", "30"}, "--dpi expects pixels per inch from 40 to 1200"},
                      BadArgs{{"--dpi", "lots"}, "--dpi expects pixels per inch from 40 to 1200"}));

TEST(CommandLine, OptionsTakeAnEqualsSignToo) {
    std::string dump = tempPath("equals.json");
    RunResult r = run({"--headless", "--assets=" + fixtureAssets(), "--frames=2",
                       "--settings=:memory:", "--dump-state=" + dump});
    // Must stop the test on failure: readJson throws when there is no dump to parse.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readJson(dump)["frame"], 2);
}

// The dump's screen: the frame's size, the density --dpi gave (96 without it) and the world rect the
// main camera shows, its shorter side twice the camera's size.
TEST(CommandLine, DumpShowsTheScreenAndItsDensity) {
    // Both rounds write the same dump file, so the status check in the loop has to return before a
    // failed second run could read the first one's dump.
    for (const char* dpi : {"", "320"}) {
        SCOPED_TRACE(dpi);
        std::string dump = tempPath("screen.json");
        std::vector<std::string> args{"--headless", "--assets", fixtureAssets(), "--frames", "2",
                                      "--window",   "720x1280", "--settings",    ":memory:", "--dump-state",
                                      dump};
        // *dpi looks at the first character, so the option is passed only when there is text to
        // pass; the expected density below is chosen by the same test.
        if (*dpi) args.insert(args.end(), {"--dpi", dpi});
        RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json s = readJson(dump)["screen"];
        EXPECT_EQ(s["width"], 720);
        EXPECT_EQ(s["height"], 1280);
        EXPECT_EQ(s["dpi"], *dpi ? 320 : 96);
        ASSERT_EQ(s["view"].size(), 4u);
        // The view is two corners, x then y: entries 0 and 1 are the lower one, 2 and 3 the upper.
        const double w = s["view"][2].get<double>() - s["view"][0].get<double>();
        const double h = s["view"][3].get<double>() - s["view"][1].get<double>();
        // Needed beside the ratio: if both corners were swapped, h / w would still come out
        // positive and right.
        EXPECT_GT(w, 0);
        // Only the shape is compared, so the fixture camera's size can change freely. At 720x1280
        // the ratio is about 1.778, so a view 10 units wide must be about 17.78 high.
        EXPECT_NEAR(h / w, 1280.0 / 720.0, 1e-3);
    }
}

// A measuring run writes one entry per frame for the whole and for each phase, every frame drawn
// (a headless run otherwise draws only what something looks at); the parts never exceed the whole.
// Only the shape and those sums are checked: the times themselves are the machine's.
TEST(CommandLine, FrameTimesHoldEveryFrameWithItsPhasesAndEveryFrameIsDrawn) {
    std::string times = tempPath("times.json");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--frames", "5",
                       "--frame-times", times});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json t = readJson(times);
    EXPECT_EQ(t["frames"], 5);
    // The sizes are asserted first because the loop below indexes all three arrays up to 4.
    for (const char* key : {"total", "physics", "draw"})
        ASSERT_EQ(t[key].size(), 5u) << key;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const double total = t["total"][i], physics = t["physics"][i], draw = t["draw"][i];
        EXPECT_GE(physics, 0);
        // Strictly above zero, unlike physics: this is how the test tells that the frame was
        // really drawn.
        EXPECT_GT(draw, 0);
        EXPECT_LE(physics + draw, total + 1e-3);
    }
    // The folder does not exist, so the timings cannot be written; the run must then fail and name
    // the path.
    r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--frames", "1",
             "--frame-times", "/nonexistent/dir/times.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/dir/times.json"), std::string::npos) << r.err;
}

TEST(CommandLine, CheckAssetsReportsEveryProblemWithFileAndJsonPath) {
    const std::string assets = inputData() + "/broken_assets";
    RunResult r = run({"--check-assets", "--assets", assets});
    EXPECT_EQ(r.status, 1);
    const std::string scene = assets + "/scenes/broken.json: ";
    // All four must come from a single run, so checking carries on past the first problem.
    // Positions in the JSON paths count from 0: /objects/1 is the second object in the scene.
    for (std::string expected :
         {scene + "/objects/1/components/0/type: unknown component \"Rigidbdy2D\"",
          scene + "/objects/2/components/0/size: expected a 2D vector",
          scene + "/objects/3/components/0/onClick/0/target: no object at path \"Nowhere\"",
          assets + "/prefabs/Crate.json: /components/0/colour: unknown field \"colour\""})
        EXPECT_NE(r.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << r.err;
    // The total covers the whole folder, so adding another broken asset there means updating this
    // number as well as the list above.
    EXPECT_NE(r.err.find("4 problems"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("assets ok"), std::string::npos);
}

TEST(CommandLine, CheckAssetsPassesGoodAssets) {
    RunResult r = run({"--check-assets", "--assets", fixtureAssets()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared whole, not searched: any extra line on standard output breaks this.
    EXPECT_EQ(r.out, "assets ok\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(CommandLine, BadConfigOverrideIsAClearError) {
    // The override is well formed as KEY=VALUE, so it gets past option parsing and fails with 1,
    // not 2, when its value is applied. Checking assets and running must both notice it.
    for (auto extra : {std::vector<std::string>{"--check-assets"}, std::vector<std::string>{"--headless"}}) {
        std::vector<std::string> args = {"--assets", fixtureAssets(), "--settings",
                                         ":memory:", "--set",         "targetFrameRate=fast"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = run(args);
        EXPECT_EQ(r.status, 1) << extra[0];
        EXPECT_NE(r.err.find("targetFrameRate"), std::string::npos) << r.err;
    }
}

TEST(CommandLine, SceneThatCannotLoadEndsWithOne) {
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--scene", "99"});
    EXPECT_EQ(r.status, 1);
    // Two messages are expected: this one from the command line and the logged one below, which
    // shows that engine errors reach the captured stream too.
    EXPECT_NE(r.err.find("scene 99 could not be loaded"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[stickbox error] no scene at index 99"), std::string::npos) << r.err;
}

TEST(CommandLine, UnreadableScriptLineStopsBeforeTheRun) {
    // This name must stay unique: tests share one temporary folder until the program ends, and a
    // leftover file would fail the last check.
    std::string dump = tempPath("never.json");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--input",
                       script("unreadable.txt"), "--dump-state", dump});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script("unreadable.txt") + ":2: unknown event \"pointer-dwn\""), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dump)) << "nothing ran";
}

TEST(CommandLine, ScriptObjectWithoutMatchEndsTheRunWithOne) {
    std::string dump = tempPath("missing.json");
    // Unlike an unknown event, a missing object is found only when its line comes due. With 60
    // frames to the second, 0.2 s is frame 12, far short of the 300 asked for, and the dump is
    // still written despite status 1.
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--frames", "300",
                       "--input", script("missing_object.txt"), "--dump-state", dump});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script("missing_object.txt") + ":3: no active object matches @Crate"),
              std::string::npos)
        << r.err;
    // The run ended at the failing line (0.2 s), and the dump shows where it stood.
    EXPECT_EQ(readJson(dump)["frame"], 12);
}

TEST(CommandLine, UnwritableOutputsEndWithOne) {
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--frames", "1",
                       "--dump-state", "/nonexistent/dir/dump.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/dir/dump.json"), std::string::npos) << r.err;
    // The recording is opened separately from the dump, so it gets its own run; one frame is
    // enough to reach either failure.
    r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--frames", "1", "--record",
             "/nonexistent/dir/rec.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/dir/rec.txt"), std::string::npos) << r.err;
}

} // namespace
