// The curl client against a loopback server in the test: bodies, statuses, limits, redirects,
// the URL rules, and results that come through the main-thread queue or not at all.
#include <condition_variable>
#include <mutex>

#include "LoopbackServer.h"
#include "NetFixture.h"
#include "platform/net/UrlRules.h"

namespace nettest {
namespace {

// Builds reply bodies and a route table for a loopback server, then runs the HTTP client against
// it and checks what comes back. An answer travels from the download into the engine's main-thread
// queue, and its callback runs when a frame drains that queue. Tests of single downloads use the
// fixture's fetch(), which runs frames until the answer is in; those about timing, owners and
// shutdown call client->get() and decide themselves when frames run. Routes run on the server's
// connection threads, so what they share must be read-only or locked.
std::string bytesOfEveryValue(size_t n) {
    std::string s(n, '\0');
    // 7 and 256 have no common factor, so i * 7 % 256 takes all 256 values before it repeats. It
    // is 0 at i = 0 and at every 256th byte after, which would expose code that treats the body as
    // a C string.
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i * 7 % 256);
    return s;
}

// The routes most tests share.
Reply standardRoutes(const std::string& path) {
    if (path == "/hello") return ok("hello, world");
    if (path == "/bytes") return ok(bytesOfEveryValue(100'000));
    if (path == "/empty204") return answer(204, "");
    if (path == "/big") return ok(std::string(5000, 'x'));
    if (path == "/bigstream") return streamed(std::string(5000, 'x'));
    if (path == "/hang") return silence();
    if (path == "/end") return ok("end");
    // /r/N redirects N times (relative locations), then lands on /end.
    if (path.rfind("/r/", 0) == 0) {
        // rfind with start 0 can match only at the front, which makes it a prefix test; the number
        // begins after those three characters.
        int n = std::stoi(path.substr(3));
        // /r/3 points to /r/2, that to /r/1 and that to /end: three redirects before the body.
        return redirect(302, n > 1 ? "/r/" + std::to_string(n - 1) : "/end");
    }
    if (path == "/toPlainHttpElsewhere") return redirect(302, "http://stickbox.example/x.png");
    if (path == "/toFile") return redirect(301, "file:///etc/hostname");
    // redirect() adds no Location header for an empty string, so this is a 302 that leads nowhere.
    if (path == "/noLocation") return redirect(302, "");
    return answer(404, "not here");
}

TEST_F(NetTest, Status200GivesTheBodyByteForByte) {
    LoopbackServer server(standardRoutes);
    sb::HttpResponse r = fetch({server.url("/hello")});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello, world");
    EXPECT_EQ(r.url, server.url("/hello"));

    r = fetch({server.url("/bytes")});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, bytesOfEveryValue(100'000)); // zero bytes and all, nothing cut at a NUL
}

TEST_F(NetTest, EachFailureEndsTheDownloadWithAReasonAndNoBody) {
    struct Case {
        const char* path;
        long status;
        const char* error;
    };
    // The status is the last one the server sent: 200 for a body that is too large, 302 or 301 for
    // a hop not taken, and 0 when no answer came. /r/4 needs four redirects, one more than the
    // limit.
    const Case cases[] = {
        {"/missing", 404, "HTTP status 404"},
        {"/empty204", 204, "HTTP status 204"},                      // only 200 is a success
        {"/hang", 0, "timed out"},                                  // accepts, never answers
        {"/big", 200, "larger than the limit of 1000 bytes"},       // says so in Content-Length
        {"/bigstream", 200, "larger than the limit of 1000 bytes"}, // no length: caught as it arrives
        {"/r/4", 302, "more than 3 redirects"},
        {"/toPlainHttpElsewhere", 302, "refused"},
        {"/toFile", 301, "refused"},
        {"/noLocation", 302, "without a Location"},
    };
    // One server does for all cases: each connection has its own thread, so the one stuck in /hang
    // does not hold up the next request.
    LoopbackServer server(standardRoutes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        sb::HttpRequest req{server.url(c.path)};
        req.maxBytes = 1000;
        req.totalTimeoutMs = 300; // the silent server costs this much, no more
        sb::HttpResponse r = fetch(req);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // The 404 reply carries the text "not here" and /bigstream sends 5000 bytes, yet a failed
        // response hands none of it on.
        EXPECT_EQ(r.body, "");
    }
}

TEST_F(NetTest, ThreeRedirectsAreFollowedAndEachHopIsAsked) {
    LoopbackServer server(standardRoutes);
    sb::HttpResponse r = fetch({server.url("/r/3")});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "end");
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/r/3", "/r/2", "/r/1", "/end"}));
}

TEST_F(NetTest, PlainHttpToLoopbackNeedsTheTestSwitch) {
    LoopbackServer server(standardRoutes);
    // Replaces the fixture's client, which was made with the switch on. Status 0 and no accepted
    // connection show that the URL itself was refused, not the server's answer.
    useClient(false);
    sb::HttpResponse r = fetch({server.url("/hello")});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("https"), std::string::npos) << r.error;
    EXPECT_EQ(server.connections(), 0);

    useClient(true);
    // The host by name this time, as url() gives the numeric address; the switch has to cover
    // both.
    r = fetch({"http://localhost:" + std::to_string(server.port()) + "/hello"});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "hello, world");
}

TEST_F(NetTest, UrlsOutsideTheRulesAreRefusedBeforeAnyConnection) {
    // The server really listens on the port used in the URLs below, so a rule that wrongly let one
    // of them reach loopback would show up as a connection.
    LoopbackServer server(standardRoutes);
    std::string port = std::to_string(server.port());
    const std::string refused[] = {
        "",
        "http://stickbox.example/promo.txt", // plain http to anywhere but loopback
        "ftp://127.0.0.1:" + port + "/hello",
        "file:///etc/hostname",
        "javascript:alert(1)",
        "127.0.0.1:" + port + "/hello", // no scheme
        "/hello",
        "http://127.0.0.1@stickbox.example:" + port + "/hello", // the host is stickbox.example
        "http://127.0.0.1.stickbox.example:" + port + "/hello",
        "http://localhost.stickbox.example:" + port + "/hello",
        "http://127.0.0.1:" + port + "/hello world",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        sb::HttpResponse r = fetch({url});
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST(UrlRulesTest, WhatMayBeFetchedAndWhatMayBeOpened) {
    struct Case {
        const char* url;
        bool fetch, fetchWithSwitch, open;
    };
    const Case cases[] = {
        {"https://stickbox.example/promo.txt", true, true, true},
        {"HTTPS://Stickbox.Example/Promo.png", true, true, true},
        {"https://play.google.com/store/apps/details?id=com.stickbox.game", true, true, true},
        {"http://127.0.0.1:8000/promo.txt", false, true, false},
        {"http://localhost/promo.txt", false, true, false},
        {"http://LOCALHOST:1/x", false, true, false},
        {"http://[::1]:8000/x", false, false, false},
        {"http://10.0.0.1/x", false, false, false},
        {"https://", false, false, false}, // no host
        {"https://:8080/promo.txt", false, false, false},
        {"https://stickbox.example/a b", false, false, false},
        {"https://stickbox.example/\n", false, false, false},
        {"file:///home/player/.ssh/id_rsa", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"data:text/html,hi", false, false, false},
        {"stickbox.example/promo.txt", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A refusal is a reason in words and an empty string means allowed, so a mismatch prints
        // the rule that was applied.
        EXPECT_EQ(sb::fetchRefusal(c.url, false).empty(), c.fetch) << sb::fetchRefusal(c.url, false);
        EXPECT_EQ(sb::fetchRefusal(c.url, true).empty(), c.fetchWithSwitch) << sb::fetchRefusal(c.url, true);
        EXPECT_EQ(sb::openRefusal(c.url).empty(), c.open) << sb::openRefusal(c.url);
    }
}

TEST_F(NetTest, ResultsRunOnTheMainThreadAtTheStartOfAFrame) {
    LoopbackServer server(standardRoutes);
    // Plain variables without a lock are enough only because the callbacks run inside frame(), on
    // this thread.
    int answered = 0;
    bool allOnMain = true;
    for (int i = 0; i < 5; ++i)
        client->get({server.url("/hello")}, {}, [&](sb::HttpResponse r) {
            ++answered;
            allOnMain = allOnMain && engine->mainThread().onMainThread() && r.ok();
        });
    // No frames meanwhile: with every answer in, nothing has run until a frame drains the queue.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // runUntil() would not do here: it runs frames, and those would drain the queue this test
    // wants to see full.
    while (client->running() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(engine->mainThread().pending(), 5u);
    frame();
    EXPECT_EQ(answered, 5);
    EXPECT_TRUE(allOnMain);
}

// Holds every request to /gate until opened, so a test can act while downloads are under way.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    // Guarded by m. It turns true once and stays so, which lets requests that arrive after
    // release() through at once.
    bool open = false;
    void release() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
    Reply pass(const std::string& path) {
        if (path != "/gate") return standardRoutes(path);
        std::unique_lock lock(m);
        // The condition is tested under the lock before the first wait, so a release() that came
        // earlier is not missed, and a spurious wakeup goes back to waiting.
        cv.wait(lock, [&] { return open; });
        return ok("through");
    }
};

TEST_F(NetTest, AResultWhoseOwnerIsGoneIsDropped) {
    // Declared before the server and so destroyed after it: the server's destructor joins threads
    // that may still be inside pass().
    Gate gate;
    LoopbackServer server([&](const std::string& p) { return gate.pass(p); });
    sb::GameObject* owner = engine->scene()->createObject("LoadPicture");
    bool ownerAnswered = false, otherAnswered = false;
    client->get({server.url("/gate")}, owner, [&](sb::HttpResponse) { ownerAnswered = true; });
    // The same request without an owner. Its answer proves that results got through, so the other
    // one was dropped and is not just late.
    client->get({server.url("/gate")}, {}, [&](sb::HttpResponse r) { otherAnswered = r.ok(); });
    // Once the server has read both requests, both downloads are held at the gate while the owner
    // is destroyed.
    ASSERT_TRUE(runUntil([&] { return server.paths().size() == 2; }));
    engine->scene()->destroy(owner);
    frame(); // destruction happens at the end of the frame
    gate.release();
    ASSERT_TRUE(runUntil([&] { return client->running() == 0; }));
    // running() can be 0 while callbacks still wait in the queue; one more frame drains them
    // before the flags are read.
    frame();
    EXPECT_TRUE(otherAnswered);
    EXPECT_FALSE(ownerAnswered);
}

TEST_F(NetTest, ShuttingDownMidDownloadAnswersNobodyAndDoesNotWait) {
    LoopbackServer server(standardRoutes);
    // Held by the callbacks as a shared pointer, so a late call would still count into live
    // memory.
    auto answered = std::make_shared<int>(0);
    sb::HttpRequest slow{server.url("/hang")};
    slow.totalTimeoutMs = 600'000; // only the shutdown can end it
    client->get(slow, {}, [answered](sb::HttpResponse) { ++*answered; });
    ASSERT_TRUE(runUntil([&] { return server.connections() == 1; }));
    for (int i = 0; i < 10; ++i)
        frame(); // frames go on while the server says nothing
    // One more that has not even reached the network thread.
    client->get({server.url("/hello")}, {}, [answered](sb::HttpResponse) { ++*answered; });
    // The pending request has a timeout of ten minutes, so a shutdown that waited for it would
    // stall the test here.
    engine.reset();
    EXPECT_EQ(*answered, 0);
}

} // namespace
} // namespace nettest
