// What the app layer answers for the engine: frame pacing, the assets folder and the save path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/App.h"

namespace {

/// A clock that only moves when the pacer sleeps or yields, recording what it was asked.
struct FakeClock {
    double t = 0;
    double oversleep = 0; ///< how much later than asked a sleep wakes
    std::vector<double> sleeps;
    int yields = 0, reads = 0;
    sb::SleepingFramePacer::Clock clock() {
        return {[this] {
                    ++reads;
                    return t;
                },
                [this](double s) {
                    sleeps.push_back(s);
                    t += s + oversleep;
                },
                [this] {
                    ++yields;
                    t += 0.0001;
                }};
    }
};

struct PaceCase {
    const char* what;
    double workSeconds; ///< how long the frame's own work took
    double oversleep;   ///< how late the sleep wakes
    size_t sleeps;      ///< sleeps expected
    int maxYields;      ///< yields allowed
};

class FramePacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacing, SleepsThenYieldsAtMostOnceAndNeverSpins) {
    const PaceCase& c = GetParam();
    const double target = 1.0 / 60.0;
    FakeClock fake;
    fake.oversleep = c.oversleep;
    sb::SleepingFramePacer pacer(fake.clock());
    for (int frame = 0; frame < 3; ++frame) {
        fake.sleeps.clear();
        fake.yields = fake.reads = 0;
        fake.t += c.workSeconds;
        double elapsed = pacer.waitForFrame(target);
        EXPECT_EQ(fake.sleeps.size(), c.sleeps);
        if (!fake.sleeps.empty()) {
            EXPECT_NEAR(fake.sleeps[0], target - c.workSeconds - sb::SleepingFramePacer::kWakeMargin, 1e-9);
        }
        EXPECT_LE(fake.yields, c.maxYields);
        // A spin would read the clock over and over; the pacer reads it a fixed few times.
        EXPECT_LE(fake.reads, 3);
        // The frame lasts its target, give or take the wake margin, or its work when that is longer.
        double expected = std::max(target, c.workSeconds);
        EXPECT_NEAR(elapsed, expected, sb::SleepingFramePacer::kWakeMargin + c.oversleep);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacing,
                         ::testing::Values(PaceCase{"short work", 0.004, 0, 1, 1},
                                           PaceCase{"the sleep wakes past the deadline", 0.004, 0.0015, 1, 0},
                                           PaceCase{"work fills the frame but for a sliver",
                                                    1.0 / 60 - 0.0005, 0, 0, 1},
                                           PaceCase{"work overruns the frame", 0.03, 0, 0, 0}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Platform, AssetsAreFoundBesideTheProgram) {
    // The test program runs from the build folder: its assets link, or the tree above it.
    std::vector<std::string> c = sb::assetsDirCandidates();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].substr(c[0].size() - 7), "/assets");
    EXPECT_NE(c[1].find("/../assets"), std::string::npos);
    EXPECT_NE(c[2].find("/../share/stickbox/assets"), std::string::npos);
    std::string found = sb::findAssetsDir();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::exists(found + "/scenes/index.json"));
    EXPECT_EQ(std::filesystem::canonical(found), std::filesystem::canonical(STICKBOX_ASSETS_DIR));
}

TEST(Platform, SettingsPathComesFromTheEnvironmentFirst) {
    const char* old = std::getenv("STICKBOX_SETTINGS");
    std::string saved = old ? old : "";
    setenv("STICKBOX_SETTINGS", "/tmp/somewhere/else.db", 1);
    EXPECT_EQ(sb::defaultSettingsPath(), "/tmp/somewhere/else.db");
    if (old)
        setenv("STICKBOX_SETTINGS", saved.c_str(), 1);
    else
        unsetenv("STICKBOX_SETTINGS");
}

TEST(Platform, RasterCacheFolderFollowsTheEnvironmentAndHeadlessKeepsNone) {
    struct Case {
        const char *cache, *xdg, *home;
        bool headless;
        std::string want;
    };
    const Case cases[] = {
        {nullptr, nullptr, "/home/p", false, "/home/p/.cache/stickbox/rasters"},
        {nullptr, "/xdg", "/home/p", false, "/xdg/stickbox/rasters"},
        {nullptr, "relative", "/home/p", false, "/home/p/.cache/stickbox/rasters"}, // must be absolute
        {nullptr, nullptr, nullptr, false, ""},
        {nullptr, "/xdg", "/home/p", true, ""}, // scripts and tests write nothing into the home
        {"/tmp/kept", "/xdg", "/home/p", true, "/tmp/kept"},
        {"/tmp/kept", nullptr, "/home/p", false, "/tmp/kept"},
        {"off", "/xdg", "/home/p", false, ""},
        {"", "/xdg", "/home/p", false, "/xdg/stickbox/rasters"},
    };
    const char* names[] = {"STICKBOX_CACHE", "XDG_CACHE_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names)
        saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        const char* values[] = {c.cache, c.xdg, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
#ifdef __EMSCRIPTEN__
        EXPECT_EQ(sb::defaultRasterCacheDir(c.headless), ""); // the page keeps none
#else
        EXPECT_EQ(sb::defaultRasterCacheDir(c.headless), c.want);
#endif
    }
    for (int i = 0; i < 3; ++i)
        saved[size_t(i)] ? setenv(names[i], saved[size_t(i)]->c_str(), 1) : unsetenv(names[i]);
}

} // namespace
