// The desktop around the game: the window's size and memory, Escape and Back, stop signals, no
// display, and the checks on scripts and screenshot names.
#include <SDL.h>
#include <SDL_image.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "AppFixture.h"
#include "game/GameComponents.h"

namespace {

using namespace sbtest;
using sb::WindowGeometry;

/// The real game on the real assets, in this process.
RunResult runGame(std::vector<std::string> args) {
    // The program name goes in first because inserting can move the strings, and the pointers
    // collected below must stay valid through the call. The list is taken by value, so the game
    // gets writable characters of its own.
    args.insert(args.begin(), "stickbox");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    RunResult r;
    r.status = sb::runStickbox(int(args.size()), argv.data(), &registerGameComponents, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is handed to a run. An existing file is overwritten, which lets the loops below reuse
// one name.
std::string writeScript(const std::string& name, const std::string& text) {
    std::string file = tempPath(name);
    std::ofstream(file) << text;
    return file;
}

/// The stickbox program built next to this test program.
std::string binary() {
    std::error_code ec;
    // If the link can't be read, the error code keeps this from throwing and the result is just
    // "stickbox", relative to the working folder. The tests that start the program check that the
    // file exists first.
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "stickbox").string();
}

struct FitCase {
    WindowGeometry usable;
    int width, height;
};

TEST(Window, FitsTheDisplayAt16By9AndNeverLarger) {
    // The first three sizes are 80 percent of the side that decides, rounded down before the other
    // side is worked out. For 1366x768 the height is 614.4, cut to 614, and 614 * 16 / 9 gives
    // 1091; starting from 614.4 would give 1092. The portrait display gives 1080 * 0.8 = 864 wide
    // and 864 * 9 / 16 = 486 high.
    for (const FitCase& c : {
             FitCase{{0, 0, 1920, 1040}, 1479, 832}, // a panel takes the bottom 40 points
             FitCase{{0, 0, 1366, 768}, 1091, 614},
             FitCase{{0, 0, 1080, 1920}, 864, 486}, // portrait: the width decides
             FitCase{{0, 0, 300, 170}, 300, 170},   // smaller than the least usable size: all of it
         }) {
        WindowGeometry g = sb::fitWindow(c.usable);
        EXPECT_EQ(g.width, c.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(g.height, c.height) << c.usable.width << "x" << c.usable.height;
        EXPECT_LE(g.width, c.usable.width);
        EXPECT_LE(g.height, c.usable.height);
        // These displays start at 0,0, so the centring offset is the whole position: (1920 - 1479)
        // / 2 = 220. The second monitor below checks that the display's own origin is added.
        EXPECT_EQ(g.x, (c.usable.width - g.width) / 2);
        EXPECT_EQ(g.y, (c.usable.height - g.height) / 2);
    }
    WindowGeometry second = sb::fitWindow({1920, 0, 2560, 1440}); // a second monitor to the right
    EXPECT_EQ(second.x, 1920 + (2560 - second.width) / 2);
}

TEST(Window, ARememberedWindowIsBroughtBackOntoTheDisplay) {
    WindowGeometry usable{0, 0, 1366, 768};
    // This window lies wholly inside the display, since 100 + 800 is less than 1366, so it must
    // come back unmoved. The next one starts at x = 3000, past the right edge, and is centred at
    // 283, 159 with its size kept.
    WindowGeometry kept = sb::keepOnDisplay({100, 50, 800, 450}, usable);
    EXPECT_EQ(kept.x, 100);
    EXPECT_EQ(kept.width, 800);
    WindowGeometry gone = sb::keepOnDisplay({3000, 200, 800, 450}, usable); // its monitor was unplugged
    EXPECT_EQ(gone.x, (1366 - 800) / 2);
    EXPECT_EQ(gone.y, (768 - 450) / 2);
    WindowGeometry big = sb::keepOnDisplay({0, 0, 2560, 1440}, usable);
    EXPECT_EQ(big.width, 1366);
    EXPECT_EQ(big.height, 768);
}

TEST(Window, OpensFittedThenRemembersItsSizeAndTakesWindowOption) {
    // The tests' dummy video driver is a window system with one 1024x768 display.
    std::string db = tempPath("window.db");
    // A settings file on disk, not ":memory:", carries the size from one run to the next. On the
    // 1024x768 display the width decides: 80 percent of 1024 is 819, and 819 * 9 / 16 gives 460.
    RunResult first = run({"--assets", fixtureAssets(), "--frames", "2", "--settings", db});
    ASSERT_EQ(first.status, 0) << first.err;
    {
        sb::Settings st(db);
        EXPECT_EQ(st.getInt(sb::kWindowWidthKey, 0), 819);
        EXPECT_EQ(st.getInt(sb::kWindowHeightKey, 0), 460);
        // 700x400 differs from the fitted 819x460, so a second run that fitted the window again
        // and saved that would be noticed. The block ends this Settings object before the next run
        // opens the same file.
        st.setInt(sb::kWindowWidthKey, 700);
        st.setInt(sb::kWindowHeightKey, 400);
    }
    RunResult again = run({"--assets", fixtureAssets(), "--frames", "2", "--settings", db});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(sb::Settings(db).getInt(sb::kWindowWidthKey, 0), 700) << "the remembered size came back";

    // The option wins over the stored 700x400 and is stored in its turn, so it also decides the
    // size of later runs. 640x480 is kept as asked, although it isn't 16:9.
    RunResult asked =
        run({"--assets", fixtureAssets(), "--frames", "2", "--settings", db, "--window", "640x480"});
    ASSERT_EQ(asked.status, 0) << asked.err;
    sb::Settings st(db);
    EXPECT_EQ(st.getInt(sb::kWindowWidthKey, 0), 640);
    EXPECT_EQ(st.getInt(sb::kWindowHeightKey, 0), 480);
}

TEST(Window, WindowOptionSetsTheHeadlessFrameSize) {
    std::string shot = tempPath("portrait.png");
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--frames", "2", "--settings",
                       ":memory:", "--window", "360x640", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* img = IMG_Load(shot.c_str());
    // A failed load has to stop the test here, because the lines below read through the pointer.
    // The size checks are EXPECTs, so the surface is still freed when one of them fails.
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 360);
    EXPECT_EQ(img->h, 640);
    SDL_FreeSurface(img);
}

struct BadArgs {
    std::vector<std::string> args;
    const char* message;
};

TEST(Window, BadWindowAndScreenshotNamesAreBadOptions) {
    // The sizes fail for a missing height, a zero side, a third number and a side that is too
    // large. "png" without a dot shows that the whole extension is needed, not just the last three
    // letters.
    for (const BadArgs& c : {
             BadArgs{{"--window", "1280"}, "--window expects WIDTHxHEIGHT"},
             BadArgs{{"--window", "0x720"}, "--window expects WIDTHxHEIGHT"},
             BadArgs{{"--window", "1280x720x2"}, "--window expects WIDTHxHEIGHT"},
             BadArgs{{"--window", "99999x720"}, "--window expects WIDTHxHEIGHT"},
             BadArgs{{"--screenshot", "x.jpg"}, "the name must end in .png, got \"x.jpg\""},
             BadArgs{{"--screenshot", "shot"}, "the name must end in .png"},
             BadArgs{{"--screenshot", "png"}, "the name must end in .png"},
         }) {
        RunResult r = run(c.args);
        // Status 2 means the command line itself was wrong. A script that can't be accepted ends
        // with status 1 in the tests below, so the two kinds of failure can be told apart.
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    std::string upper = tempPath("SHOT.PNG");
    EXPECT_EQ(run({"--headless", "--assets", fixtureAssets(), "--frames", "1", "--settings",
                   ":memory:", "--screenshot", upper})
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::exists(upper));
}

TEST(Script, LinesOutOfOrderWarnWithFileAndLine) {
    std::string file = writeScript("order.txt", "0.50 pointer-move 10 10\n0.20 pointer-move 20 20\n");
    // Lines out of order only bring a warning, so the run still ends with status 0. The times in
    // the message are printed as numbers, which is why 0.20 in the script is expected as 0.2.
    RunResult r = run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--input", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[stickbox warning] " + file + ":2: time 0.2 comes before the line above it (0.5)"),
              std::string::npos)
        << r.err;
}

TEST(Script, TimesBeyondTheRunOrADayAreRefusedWithFileAndLine) {
    struct Case {
        std::string text;
        std::vector<std::string> frames;
        std::string message;
    };
    // Without --frames the limit is a day. With it the limit is the run's length: 120 frames at 60
    // per second are 2 s, so 2.5 s is refused. Comment lines count too, which puts the bad line
    // after "# late" at number 2.
    for (const Case& c : {
             Case{"0.1 pointer-move 1 1\n1e9 pointer-move 1 1\n",
                  {},
                  ":2: time 1e9 s is beyond a day (86400 s)"},
             Case{"0.1 pointer-move 1 1\n86401 pointer-move 1 1\n", {}, ":2: time 86401 s is beyond a day"},
             Case{"# late\n2.5 pointer-move 1 1\n",
                  {"--frames", "120"},
                  ":2: time 2.5 s lies beyond the end of the run (--frames 120 is 2 s)"},
         }) {
        std::string file = writeScript("late.txt", c.text);
        std::vector<std::string> args{
            "--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--input", file};
        args.insert(args.end(), c.frames.begin(), c.frames.end());
        RunResult r = run(args);
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_NE(r.err.find(file + c.message), std::string::npos) << r.err;
    }
    // The last frame's own time is still inside the run.
    std::string edge = writeScript("edge.txt", "2 pointer-move 1 1\n");
    EXPECT_EQ(run({"--headless", "--assets", fixtureAssets(), "--settings", ":memory:", "--input", edge,
                   "--frames", "120"})
                  .status,
              0);
}

TEST(Script, AClickOnNextAtTheEndTakesEffect) {
    // The gift panel's Next is pressed on the script's last line; the run must go on long enough for
    // the click's scene change to happen. Here: Play in the menu, the last line of the script.
    std::string file = writeScript("play.txt", "1.0 click @PlayButton\n");
    std::string dump = tempPath("play.json");
    // No --frames is given, so the script sets the length: its last line at 1.0 s plus one more
    // second makes 2 s, or the 120 frames checked below.
    RunResult r = runGame(
        {"--headless", "--scene", "0", "--settings", ":memory:", "--input", file, "--dump-state", dump});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json d = readJson(dump);
    EXPECT_EQ(d["scene"], 1) << "the click on the last line changed the scene";
    EXPECT_EQ(d["frame"], 120);
}

TEST(Keys, EscapeAndBackGoFromPlayToTheMenuAndQuitInTheMenu) {
    // "AC Back" is SDL's name for the key that Android's Back button sends. It contains a space,
    // so the script's key command has to accept a name of two words.
    for (const char* key : {"Escape", "AC Back"}) {
        std::string file = writeScript("back.txt", std::string("0.5 key ") + key + "\n");
        std::string dump = tempPath("back.json");
        RunResult r = runGame({"--headless", "--scene", "1", "--frames", "120", "--settings",
                               ":memory:", "--input", file, "--dump-state", dump});
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json d = readJson(dump);
        EXPECT_EQ(d["scene"], 0) << key;
        // Reaching frame 120 shows that one press does one thing: the key that left play must not
        // be taken again by the menu and quit the game.
        EXPECT_EQ(d["frame"], 120) << key << ": the menu stays";

        RunResult quit = runGame({"--headless", "--scene", "0", "--frames", "120", "--settings",
                                  ":memory:", "--input", file, "--dump-state", dump});
        ASSERT_EQ(quit.status, 0) << quit.err;
        // The key comes at 0.5 s, which is frame 30 at 60 frames per second. A menu that ignored
        // it would run to frame 120.
        EXPECT_EQ(readJson(dump)["frame"], 30) << key << ": the menu quits on the frame of the key";
    }
}

/// Runs the real program with `env` in front (such as "env -u DISPLAY"), returns its exit status and
/// what it printed.
RunResult runBinary(const std::string& env, const std::string& args) {
    // Both output streams are joined, so everything printed ends up in `err` and `out` stays
    // empty. Only the program's path is quoted here; callers quote the paths inside `args`
    // themselves.
    std::string cmd = env + " '" + binary() + "' " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    // The pipe is read to its end before pclose waits, since a program with much to print would
    // otherwise block on a full pipe.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        r.err.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Display, NoDisplayAtAllSaysSoAndSuggestsHeadless) {
    if (!std::filesystem::exists(binary())) GTEST_SKIP() << "stickbox is not built next to the tests";
    // SDL_VIDEODRIVER has to go as well as the two display variables: the tests' dummy driver, if
    // inherited, would open a window and the error would not appear.
    RunResult r = runBinary("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "--frames 2 --settings :memory: --assets '" + fixtureAssets() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    // A driver asked for by name (the tests' dummy one) still opens its window.
    RunResult dummy =
        runBinary("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                  "--frames 2 --settings :memory: --assets '" + fixtureAssets() + "'");
    EXPECT_EQ(dummy.status, 0) << dummy.err;
}

TEST(Signals, TermAndIntEndTheRunThroughTheNormalExit) {
    if (!std::filesystem::exists(binary())) GTEST_SKIP() << "stickbox is not built next to the tests";
    for (int sig : {SIGTERM, SIGINT}) {
        // Each signal gets its own store file. The loop below takes the file's appearance as its
        // cue, and a file left by the first signal would set off the second one too early.
        std::string db = tempPath("signal-" + std::to_string(sig) + ".db");
        std::string dump = tempPath("signal-" + std::to_string(sig) + ".json");
        std::string assets = fixtureAssets(), bin = binary();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The frame count is far too high to be reached during the test, so only the signal
            // can end the run. The store must be a real file, because its appearance is what the
            // parent waits for.
            execl(bin.c_str(), bin.c_str(), "--headless", "--frames", "100000000", "--assets", assets.c_str(),
                  "--settings", db.c_str(), "--dump-state", dump.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit leaves at once, so the forked copy of the test
            // program doesn't carry on with the tests or run its exit handlers.
            _exit(127);
        }
        // The store is opened after the handlers are in place: once it is there, a signal is ours.
        int status = 0;
        while (!std::filesystem::exists(db)) {
            // With WNOHANG, waitpid gives 0 while the child still runs. Without this check, a game
            // that failed to start would leave the loop waiting forever for a file that never
            // comes.
            ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended before the signal";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(pid, sig);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A signal with no handler would kill the process, and WIFEXITED would be false. A normal
        // exit with status 0 and a readable dump show that the run was wound up in the usual way.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        nlohmann::json d = readJson(dump);
        EXPECT_LT(d["frame"].get<int>(), 100000000) << "ended at the signal";
    }
}

} // namespace
