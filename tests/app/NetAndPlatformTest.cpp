// What the program wires up for the network and the platform: --platform, the headless URL
// opener, a recorder in its place, and the allowLoopbackHttp switch reaching the HTTP client.
#include <optional>

#include "../net/LoopbackServer.h"
#include "AppFixture.h"
#include "platform/app/TestGame.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlOpener.h"

namespace {

using namespace sbtest;

TEST(PlatformOption, PretendsToBeThePlatformAndSaysSo) {
    for (const char* p : {"android", "ios", "linux"}) {
        SCOPED_TRACE(p);
        RunResult r = run({"--headless", "--assets", fixtureAssets(), "--frames", "1", "--settings",
                           ":memory:", "--platform", p});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("pretending to run on ") + p), std::string::npos) << r.err;
    }
    EXPECT_NE(run({"--help"}).out.find("--platform NAME"), std::string::npos);
}

TEST(PlatformOption, AnyOtherValueIsABadOption) {
    // The values cover an unknown name, wrong capitals, the "=" form, a missing value and an empty
    // one. All must give status 2 and an error that names the option.
    for (std::vector<std::string> args : {std::vector<std::string>{"--platform", "windows"},
                                          {"--platform", "Android"},
                                          {"--platform=web"},
                                          {"--platform"},
                                          {"--platform="}}) {
        RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("--platform"), std::string::npos) << r.err;
    }
}

TEST(UrlOpening, AHeadlessGameLogsTheLinkInsteadOfStartingABrowser) {
    sb::TestGame game;
    sb::UrlOpener* opener = game.engine().urlOpener();
    ASSERT_TRUE(opener);
    sb::LogCapture log(game.engine().log());
    EXPECT_TRUE(opener->open("https://apps.apple.com/app/stickbox/id0000000000"));
    // The whole log is compared, so the link must be written exactly once, at info level, with
    // nothing else beside it.
    EXPECT_EQ(log.text(), "info: open-url https://apps.apple.com/app/stickbox/id0000000000\n");
}

TEST(UrlOpening, OnlyHttpsLinksReachTheOpener) {
    sb::TestGame game;
    auto recorder = std::make_unique<sb::RecordingUrlOpener>();
    // The reference is taken before the pointer is moved into the engine. The recorder itself
    // stays where it is, so `seen` can be read for as long as the engine keeps it.
    sb::RecordingUrlOpener& seen = *recorder;
    game.engine().setUrlOpener(std::move(recorder));
    sb::LogCapture log(game.engine().log());
    // The list mixes other schemes, a bare path, a shell command, plain http even to this machine,
    // and an https link with a space in it. Each must return false and leave nothing in the
    // recorder, whose full list is compared below.
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "http://stickbox.example/", "http://127.0.0.1/",
          "/usr/bin/xterm", "https://stickbox.example/a b", "sh -c reboot"})
        EXPECT_FALSE(game.engine().urlOpener()->open(bad)) << bad;
    EXPECT_TRUE(
        game.engine().urlOpener()->open("https://play.google.com/store/apps/details?id=com.stickbox.game"));
    EXPECT_EQ(seen.opened(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.stickbox.game"}));
    EXPECT_FALSE(log.contains("open-url http")); // refusals are debug lines, not shown at the default level
}

// A download through the engine that makeEngine builds, to the end.
std::optional<sb::HttpResponse> download(sb::TestGame& game, const std::string& url) {
    if (!game.loadSceneFile(fixtureAssets() + "/scenes/falling_box.json")) return std::nullopt;
    // The result is shared with the callback, so an answer that arrives after the wait has been
    // given up still has somewhere to go.
    auto got = std::make_shared<std::optional<sb::HttpResponse>>();
    game.engine().http()->get({url}, {}, [got](sb::HttpResponse r) { *got = std::move(r); });
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Frames are stepped while waiting so that the engine keeps running, with a pause of 1 ms
    // between them. An empty result means the scene didn't load or 30 s passed; a failed request
    // still returns a response, with its error inside.
    while (!*got && std::chrono::steady_clock::now() < giveUp) {
        game.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *got;
}

TEST(LoopbackSwitch, OffByDefaultAndOnWithSet) {
    nettest::LoopbackServer server([](const std::string&) { return nettest::ok("served"); });
    sb::TestGameOptions o;
    o.assetsDir = fixtureAssets();
    {
        sb::TestGame game(o);
        EXPECT_FALSE(game.engine().config().allowLoopbackHttp());
        auto r = download(game, server.url("/doc.txt"));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok());
        // The refusal comes before any connection is made. The same server and address then work
        // with the switch on, so the failure can't be blamed on the server.
        EXPECT_EQ(server.connections(), 0);
    }
    o.configOverrides = {"allowLoopbackHttp=true"};
    sb::TestGame game(o);
    auto r = download(game, server.url("/doc.txt"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->body, "served");

    sb::TestGameOptions bad = o;
    bad.configOverrides = {"allowLoopbackHttp=yes"};
    // The bad value has to stop the constructor with an exception. Falling back to false would
    // hide the typing mistake from whoever set the switch.
    try {
        sb::TestGame refused(bad);
        ADD_FAILURE() << "a bad value must not start the engine";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("allowLoopbackHttp=yes: expected true or false"),
                  std::string::npos)
            << e.what();
    }
}

TEST(LoopbackSwitch, PromoUrlsMayNameALocalServerOnlyWithTheSwitch) {
    struct Case {
        std::vector<std::string> sets;
        const char* error; // nullptr: the engine starts
    };
    // The switch covers promo addresses whose whole host is this machine.
    // "localhost.stickbox.example" only begins like one and is refused, and store links must be
    // https even with the switch on. The settings are judged together, so the switch may come
    // after the address it permits.
    const Case cases[] = {
        {{"promoUrl1=http://127.0.0.1:8000/promo.txt"},
         "promoUrl1: plain http:// (\"http://127.0.0.1:8000/promo.txt\") needs the test switch "
         "allowLoopbackHttp=true"},
        {{"promoUrl1=http://127.0.0.1:8000/promo.txt", "allowLoopbackHttp=true"}, nullptr}, // either order
        {{"allowLoopbackHttp=true", "promoUrl2=http://localhost/promo.txt"}, nullptr},
        {{"allowLoopbackHttp=true", "promoUrl2=http://localhost.stickbox.example/promo.txt"},
         "expected an https:// link"},
        {{"allowLoopbackHttp=true", "promoUrl2=http://stickbox.example/promo.txt"},
         "expected an https:// link"},
        {{"allowLoopbackHttp=true", "iosStoreLink=http://127.0.0.1/store"},
         "expected an https:// link"}, // opened, never fetched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets.back());
        sb::TestGameOptions o;
        o.assetsDir = fixtureAssets();
        o.configOverrides = c.sets;
        try {
            sb::TestGame game(o);
            EXPECT_FALSE(c.error) << "started";
        } catch (const std::runtime_error& e) {
            // This must be an ASSERT: a case that should have started has a null `error`, and the
            // search on the next line can't take a null pointer.
            ASSERT_TRUE(c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

} // namespace
