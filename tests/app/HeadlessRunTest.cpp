// Headless runs of the command line: a scripted run ends in the state the dump shows, replays give
// identical dumps, and the real stickbox program does the same.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "AppFixture.h"

namespace {

using namespace sbtest;

void expectLanded(const nlohmann::json& dump) {
    const nlohmann::json* box = dumped(dump, "Box");
    ASSERT_NE(box, nullptr);
    // The floor's top is at y = -3.5 and the box is 1 unit tall.
    EXPECT_NEAR((*box)["position"][1].get<double>(), -3.0, 0.05) << box->dump();
    EXPECT_NEAR((*box)["rotation"].get<double>(), 0.0, 1.0);
    EXPECT_TRUE((*box)["components"].contains("Rigidbody2D"));
}

TEST(HeadlessRun, ScriptedFallingBoxLandsInTheDump) {
    std::string dump = tempPath("falling.json");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--scene", "0", "--frames", "120",
                       "--settings", ":memory:", "--input", script("falling_box.txt"), "--dump-state", dump});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json d = readJson(dump);
    EXPECT_EQ(d["frame"], 120);
    EXPECT_NEAR(d["time"].get<double>(), 2.0, 1e-4);
    EXPECT_EQ(d["scene"], 0);
    expectLanded(d);
}

TEST(HeadlessRun, WithoutFramesTheRunEndsASecondAfterTheScript) {
    std::string dump = tempPath("until_done.json");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--input",
                       script("falling_box.txt"), "--dump-state", dump});
    ASSERT_EQ(r.status, 0) << r.err;
    // What the last line starts (a click's scene change, a throw) gets a second to happen.
    EXPECT_EQ(readJson(dump)["frame"], 126) << "the last line is at 1.10 s";
}

// --window sets the headless frame; upright, the camera fits the width, so the box lands as many
// pixels below the centre as on a landscape screen of the same short side.
TEST(HeadlessRun, WindowSizesTheFrameAndThePortraitView) {
    std::string shot = tempPath("portrait.png");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--frames", "90", "--settings",
                       ":memory:", "--window", "720x1280", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 720);
    EXPECT_EQ(img->h, 1280);
    // World (0, -3) at 72 px per unit: (360, 640 + 216).
    const Uint8* p = static_cast<const Uint8*>(img->pixels) + 856 * img->pitch + 360 * 4;
    EXPECT_NEAR(p[0], 0x3a, 8);
    EXPECT_NEAR(p[1], 0x7b, 8);
    EXPECT_NEAR(p[2], 0xd5, 8);
    SDL_FreeSurface(img);
}

TEST(HeadlessRun, ScreenshotShowsTheLastFrame) {
    std::string shot = tempPath("falling.png");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--frames", "90", "--settings",
                       ":memory:", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1280);
    EXPECT_EQ(img->h, 720);
    auto pixel = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The landed box's centre, world (0, -3), is drawn in the square sprite's fill, #3a7bd5.
    auto box = pixel(640, 576);
    EXPECT_NEAR(box[0], 0x3a, 8);
    EXPECT_NEAR(box[1], 0x7b, 8);
    EXPECT_NEAR(box[2], 0xd5, 8);
    // Where the box started, world (0, -1), there is only sky now.
    EXPECT_NE(pixel(640, 432), box);
    SDL_FreeSurface(img);
}

/// A kicked box: what the input does shows in the final state.
nlohmann::json kickRun(const std::string& input, const std::string& name, const std::string& record = "") {
    std::string dump = tempPath(name + ".json");
    std::vector<std::string> args = {"--headless", "--assets", fixtureAssets(), "--scene",      "3",
                                     "--frames",   "240",      "--seed",        "11",           "--settings",
                                     ":memory:",   "--input",  input,           "--dump-state", dump};
    if (!record.empty()) {
        args.push_back("--record");
        args.push_back(record);
    }
    RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return readJson(dump);
}

TEST(HeadlessRun, ReplaysGiveIdenticalDumps) {
    std::string recording = tempPath("kick.rec");
    nlohmann::json first = kickRun(script("kick.txt"), "kick1", recording);
    nlohmann::json second = kickRun(script("kick.txt"), "kick2");
    nlohmann::json replayed = kickRun(recording, "kick3");

    const nlohmann::json* box = dumped(first, "Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["components"]["Kicker"]["presses"], 2) << "both presses landed on the box";
    EXPECT_EQ(first["settings"]["kicks"], 2);
    EXPECT_GT(std::abs((*box)["position"][0].get<double>()), 0.5) << "the kicks moved it sideways";

    EXPECT_EQ(first, second) << "the same script twice";
    EXPECT_EQ(first, replayed) << "the recording of the first run\n" << readFile(recording);
}

TEST(HeadlessRun, DifferentInputGivesADifferentEnd) {
    nlohmann::json kicked = kickRun(script("kick.txt"), "kicked");
    nlohmann::json still = kickRun(script("falling_box.txt"), "still");
    EXPECT_NE(kicked, still);
    EXPECT_FALSE(still["settings"].contains("kicks"));
}

/// The stickbox program built next to this test program.
std::string stickboxBinary() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "stickbox").string();
}

TEST(HeadlessRun, TheRealProgramRunsTheFixture) {
    std::string bin = stickboxBinary();
    if (!std::filesystem::exists(bin)) GTEST_SKIP() << "stickbox is not built next to the tests: " << bin;
    std::string dump = tempPath("binary.json");
    std::string cmd = "'" + bin + "' --headless --assets '" + fixtureAssets() +
                      "' --frames 120 --settings :memory: --input '" + script("falling_box.txt") +
                      "' --dump-state '" + dump + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        output.append(buf, n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    expectLanded(readJson(dump));
}

} // namespace
