// The promo picture in whole runs: a server that never answers, no network at all, what the log
// says, and the headless program showing the picture and opening the link.
#include <chrono>
#include <fstream>
#include <thread>

#include "PromoFixture.h"

TEST(PromoPicture, AServerThatNeverAnswersHoldsNoFrame) {
    for (const char* silent : {"/doc.txt", "/p1.png"}) {
        SCOPED_TRACE(silent);
        PromoScene p;
        p.routes["/doc.txt"] =
            nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
        // Replaces the document's reply in the first round and adds one for the picture in the
        // second, so it has to come after the document's route is set.
        p.routes[silent] = nettest::silence();
        ASSERT_TRUE(p.start());
        // The second character tells the rounds apart: 'd' for the document, 'p' for the picture.
        // A silent document stops the promo at one connection; a silent picture is the second
        // connection, after the document was served. Waiting for the count puts the unanswered
        // request under way before any frame is counted.
        ASSERT_TRUE(p.runUntil([&] { return p.server().connections() == (silent[1] == 'd' ? 1 : 2); }));
        const uint64_t before = p.game().engine().frameCount();
        p.framesWithTime(60);
        EXPECT_EQ(p.game().engine().frameCount(), before + 60);
        EXPECT_TRUE(p.display()->stickBody) << "the figure plays on";
        p.expectHidden();
        // In the picture round the document did arrive, so its values are already in the fields
        // although the promo is still hidden.
        if (silent[1] == 'p') {
            EXPECT_EQ(p.field("urlPic1"), kOtherLink) << "the document was cut";
        }
        EXPECT_FALSE(p.log().contains("promo picture not shown")) << "still waiting, within the time limit";
    }
}

// No network at all (nothing listens on the port): the play scene starts as it always does.
TEST(PromoPicture, WithNoServerThePlaySceneStartsAndShowsNoPromo) {
    sb::TestGameOptions o = gameOptions();
    PlayScene plain(o);
    ASSERT_TRUE(plain.start());
    sb::GameObject* pic = plain.game.scene().findByPath("PromoCanvas/Promo/PromoPicture", false);
    ASSERT_TRUE(pic);
    EXPECT_TRUE(plain.figure()) << "the figure is there on the first frame";
    plain.game.frames(30);
    EXPECT_FALSE(pic->getComponent<sb::UIImage>()->enabled());
    EXPECT_FALSE(pic->child(0)->activeSelf());

    // The server lives only for this block: it supplies a port number that was just in use and,
    // once it is destroyed, has no listener.
    int port;
    {
        nettest::LoopbackServer gone([](const std::string&) { return nettest::ok(""); });
        port = gone.port();
    }
    sb::TestGameOptions closed = gameOptions(
        7, "", {"allowLoopbackHttp=true", "promoUrl1=http://127.0.0.1:" + std::to_string(port) + "/doc.txt"});
    PlayScene q(closed);
    // Capture and level are set up before start(), because the failure is a debug line and may
    // come at any time once the scene runs.
    sb::LogCapture log(q.game.engine().log());
    q.game.engine().log().setLevel(sb::LogLevel::Debug);
    ASSERT_TRUE(q.start());
    EXPECT_TRUE(q.figure());
    // The 30 seconds are only an upper bound: the loop ends as soon as the line is logged. Frames
    // run faster than real time here, so the short sleep gives the connection attempt time to
    // fail.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!log.contains("promo picture not shown") && std::chrono::steady_clock::now() < giveUp) {
        q.game.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The text stops before the port, which differs from run to run.
    EXPECT_TRUE(log.contains("promo picture not shown: the document http://127.0.0.1:")) << log.text();
    EXPECT_FALSE(q.game.scene()
                     .findByPath("PromoCanvas/Promo/PromoPicture", false)
                     ->getComponent<sb::UIImage>()
                     ->enabled());
}

// The failures are the maintainer's to see, not the player's: at the default level nothing is logged.
TEST(PromoPicture, FailuresAreDebugLinesOnly) {
    PromoScene p;
    ASSERT_TRUE(p.start());
    p.game().engine().log().setLevel(sb::LogLevel::Info);
    // No route is set, so the document gets a 404. Waiting for the connection makes sure there is
    // a failure to be silent about before the log is searched.
    ASSERT_TRUE(p.runUntil([&] { return p.server().connections() == 1; }));
    p.framesWithTime(30);
    EXPECT_FALSE(p.log().contains("promo")) << p.log().text();
    p.expectHidden();
}

// A document value cannot start a log line of its own: control characters are escaped.
TEST(PromoPicture, DownloadedTextIsEscapedInTheLog) {
    PromoScene p;
    // The link carries a real line break and a real escape character. The doubled backslashes in
    // the first check below stand for the escaped form in the log; the second check makes sure the
    // raw line break was not logged as well.
    p.routes["/doc.txt"] = nettest::ok(
        document("https://x.example/\nfake: line\x1b[2J", p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.settle());
    EXPECT_TRUE(p.log().contains("https://x.example/\\nfake: line\\x1b[2J")) << p.log().text();
    EXPECT_FALSE(p.log().contains("\nfake: line")) << p.log().text();
    p.expectHidden();
}

// The whole program against a local server, as README's promo section runs it: paced headless
// frames give the downloads real time; the picture is shown and a scripted tap logs the link.
TEST(PromoPicture, HeadlessRunShowsThePictureAndATapOpensTheLink) {
    // start() is not called: the fixture's scene stays unused, and the program run by runStickbox
    // below makes the requests.
    PromoScene p; // its server only
    p.routes["/doc.txt"] = nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    p.routes["/p1.png"] = nettest::ok(png(240, 135));
    const std::string dir = ::testing::TempDir();
    const std::string script = dir + "promo_tap.txt", dump = dir + "promo_dump.json",
                      shot = dir + "promo_shot.png";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program reads it. At 60 frames a second the 200 frames below last 3.33 s, which
    // leaves about 20 frames after a tap at 3.0; change the two together.
    std::ofstream(script) << "3.0 click @PromoFrame\n";
    std::vector<std::string> args = {"stickbox",
                                     "--headless",
                                     "--realtime",
                                     "--scene",
                                     "1",
                                     "--frames",
                                     "200",
                                     "--settings",
                                     ":memory:",
                                     "--set",
                                     "allowLoopbackHttp=true",
                                     "--set",
                                     "promoUrl1=" + p.url("/doc.txt"),
                                     "--input",
                                     script,
                                     "--dump-state",
                                     dump,
                                     "--screenshot",
                                     shot,
                                     "--log-level",
                                     "debug"};
    // The pointers lead into the strings of args, so args must neither change nor go out of scope
    // until runStickbox has returned.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    ASSERT_EQ(sb::runStickbox(int(argv.size()), argv.data(), &registerGameComponents, out, err), 0)
        << err.str();
    // A tap before the reveal opens nothing, so this line also shows that the picture was up by
    // the time of the tap.
    EXPECT_NE(err.str().find(std::string("[stickbox info] open-url ") + kOtherLink), std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("promo picture not shown"), std::string::npos) << err.str();
    std::ifstream f(dump);
    nlohmann::json state = nlohmann::json::parse(f);
    // Without this flag a dump that lacks the object would pass, since the check inside the loop
    // would not run.
    bool found = false;
    for (auto& o : state["objects"]) {
        if (o["path"] != "PromoCanvas/Promo/PromoPicture") continue;
        found = true;
        EXPECT_EQ(o["components"]["LoadPicture"]["loadedImg"], true);
    }
    EXPECT_TRUE(found);
    // Only the existence of the screenshot is checked, not what it shows.
    EXPECT_TRUE(std::ifstream(shot).good());
}

// --log-level debug is how a maintainer sees why no promo shows.
TEST(PromoPicture, DebugLevelShowsWhyThereIsNoPromo) {
    // With no tap to wait for, 40 frames are enough for the document to fail.
    PromoScene p; // answers 404 to everything
    std::vector<std::string> args = {"stickbox",
                                     "--headless",
                                     "--realtime",
                                     "--scene",
                                     "1",
                                     "--frames",
                                     "40",
                                     "--settings",
                                     ":memory:",
                                     "--set",
                                     "allowLoopbackHttp=true",
                                     "--set",
                                     "promoUrl1=" + p.url("/doc.txt"),
                                     "--log-level",
                                     "debug"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    ASSERT_EQ(sb::runStickbox(int(argv.size()), argv.data(), &registerGameComponents, out, err), 0)
        << err.str();
    EXPECT_NE(err.str().find("[stickbox debug] promo picture not shown: the document " + p.url("/doc.txt") +
                             " failed: HTTP status 404"),
              std::string::npos)
        << err.str();
}

// What the promo only reveals must be there and start hidden; the loader says which and where.
TEST(PromoPicture, SceneGuaranteesAreChecked) {
    sb::TestGame game(gameOptions());
    const std::string file = std::string(STICKBOX_TEST_DATA) + "/../game/fixtures/broken_promo.json";
    std::vector<sb::AssetProblem> problems;
    EXPECT_FALSE(sb::checkSceneFile(game.engine(), file, problems));
    std::string all;
    // Joined into one text and searched by substring, so neither the order of the problems nor
    // additional ones matter to the test.
    for (auto& pr : problems)
        all += pr.str() + "\n";
    // The fixture has two faulty objects. Bare lacks what LoadPicture refers to; Shown has its
    // references, but they start visible. The leading path, where given, is the place in the JSON
    // file, counted from 0.
    for (const char* expected : {
             "/objects/0/children/0/components/1: Canvas/Bare LoadPicture: imageToDisplay: not set",
             "Canvas/Bare LoadPicture: \"Bare\" has no UIImage",
             "Canvas/Bare LoadPicture: text: expected an object with a UIText",
             "Canvas/Bare LoadPicture: okvir: not set",
             "Canvas/Bare LoadPicture: bg: not set",
             "Canvas/Bare LoadPicture: \"Bare\" needs a parent with an Animator",
             "/objects/0/children/1/children/0/components/2: Canvas/Card/Shown LoadPicture: \"Shown\" has "
             "its "
             "UIImage enabled",
             "Canvas/Card/Shown LoadPicture: text: the UIText on \"Caption\" must start disabled",
             "Canvas/Card/Shown LoadPicture: okvir: \"Frame\" must start inactive",
             "Canvas/Card/Shown LoadPicture: bg: \"Frame\" must start inactive",
         })
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
    // Shown does have a parent with an Animator, so the complaint made about Bare must not appear
    // for it too.
    EXPECT_EQ(all.find("Canvas/Card/Shown LoadPicture: \"Shown\" needs a parent"), std::string::npos) << all;
}
