// The web build's download client (the browser's fetch) under node, against the stand-in network of
// node_support.js: bodies, statuses, limits, where the browser's redirects may end, the URL rules, and
// results that come through the main-thread queue or not at all.
#include <emscripten.h>

#include <SDL.h>
#include <SDL_image.h>

#include "NetFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/net/SpriteDownload.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nettest {
namespace {

// The bodies are JavaScript.
// clang-format off
EM_JS(void, stubServeJs, (const char* path, const char* body, int size, int status, const char* landedAt,
                          int hang), {
    Module.stubRoutes[UTF8ToString(path)] = {
        body : HEAPU8.slice(body, body + size),
        status : status,
        landedAt : UTF8ToString(landedAt),
        hang : hang !== 0
    };
});
EM_JS(int, stubRequestCount, (), { return Module.stubRequests.length; });
EM_JS(int, stubLastTimeout, (), {
    var r = Module.stubRequests;
    return r.length ? r[r.length - 1].timeout : -1;
});
EM_JS(void, stubReset, (), {
    Module.stubRoutes = {};
    Module.stubRequests = [];
});
// clang-format on

const std::string kStub = "https://stub.example";

struct Route {
    std::string body;
    int status = 200;
    std::string landedAt; // where the browser's redirects ended, "" for no redirect
    bool hang = false;
};

void serve(const std::string& path, const Route& r) {
    stubServeJs(path.c_str(), r.body.data(), int(r.body.size()), r.status, r.landedAt.c_str(), r.hang);
}

std::string bytesOfEveryValue(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i * 7 % 256);
    return s;
}

class FetchStub : public NetTest {
  protected:
    void SetUp() override {
        stubReset();
        NetTest::SetUp();
        serve("/hello", {"hello, world"});
        serve("/bytes", {bytesOfEveryValue(100'000)});
        serve("/missing", {"not here", 404});
        serve("/empty204", {"", 204});
        serve("/big", {std::string(5000, 'x')});
        serve("/hang", {"", 0, "", true});
        serve("/toHttps", {"end", 200, kStub + "/end"});
        serve("/toPlainHttp", {"a picture", 200, "http://stickbox.example/x.png"});
        serve("/toLoopbackHttp", {"local", 200, "http://127.0.0.1:8000/x"});
    }
};

TEST_F(FetchStub, Status200GivesTheBodyByteForByte) {
    sb::HttpResponse r = fetch({kStub + "/hello"});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello, world");
    EXPECT_EQ(r.url, kStub + "/hello");
    r = fetch({kStub + "/bytes"});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, bytesOfEveryValue(100'000)); // zero bytes and all
}

TEST_F(FetchStub, EachFailureEndsTheDownloadWithAReasonAndNoBody) {
    struct Case {
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {kStub + "/missing", "HTTP status 404"},
        {kStub + "/empty204", "HTTP status 204"}, // only 200 is a success
        {kStub + "/hang", "timed out"},
        {kStub + "/big", "larger than the limit of 1000 bytes"},
        // The browser followed a redirect off https: where it ended is refused, body and all.
        {kStub + "/toPlainHttp", "refused"},
        {"https://elsewhere.example/x", "failed"}, // no server: a network error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        sb::HttpRequest req{c.url};
        req.maxBytes = 1000;
        req.totalTimeoutMs = 300;
        sb::HttpResponse r = fetch(req);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(stubLastTimeout(), 300); // the time limit went with the request
    }
}

TEST_F(FetchStub, ARedirectMayEndOnlyWhereTheRulesAllow) {
    sb::HttpResponse r = fetch({kStub + "/toHttps"});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "end");
    // Plain http to loopback is the test switch's, at the end of a redirect as anywhere.
    r = fetch({kStub + "/toLoopbackHttp"});
    EXPECT_TRUE(r.ok()) << r.error;
    useClient(false);
    r = fetch({kStub + "/toLoopbackHttp"});
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
}

TEST_F(FetchStub, UrlsOutsideTheRulesAreRefusedBeforeAnyRequest) {
    const std::string refused[] = {
        "",
        "http://stickbox.example/promo.txt",
        "ftp://127.0.0.1:8000/hello",
        "file:///etc/hostname",
        "javascript:alert(1)",
        "127.0.0.1:8000/hello",
        "/hello",
        "http://127.0.0.1@stickbox.example:8000/hello",
        "http://127.0.0.1.stickbox.example:8000/hello",
        "https://stub.example/hello world",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        sb::HttpResponse r = fetch({url});
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(stubRequestCount(), 0);
}

TEST_F(FetchStub, ResultsComeAtAFrameAndNeverForAnOwnerThatIsGone) {
    int answered = 0;
    bool allOk = true;
    for (int i = 0; i < 3; ++i)
        client->get({kStub + "/hello"}, {}, [&](sb::HttpResponse r) {
            ++answered;
            allOk = allOk && r.ok();
        });
    EXPECT_EQ(client->running(), 0u); // the stand-in answers at once...
    EXPECT_EQ(answered, 0);           // ...and the answers wait for the frame
    EXPECT_EQ(engine->mainThread().pending(), 3u);
    frame();
    EXPECT_EQ(answered, 3);
    EXPECT_TRUE(allOk);

    // The stand-in answers inside get(): an owner gone by the next drain hears nothing.
    sb::GameObject* owner = engine->scene()->createObject("LoadPicture");
    sb::PostOwner who = owner;
    engine->scene()->destroy(owner);
    frame(); // destruction happens at the end of the frame
    bool ownerAnswered = false;
    client->get({kStub + "/hello"}, who, [&](sb::HttpResponse) { ownerAnswered = true; });
    frame();
    EXPECT_FALSE(ownerAnswered);

    // A client going away answers nobody, whatever the browser still delivers.
    auto late = std::make_shared<int>(0);
    client->get({kStub + "/hello"}, {}, [late](sb::HttpResponse) { ++*late; });
    engine.reset();
    EXPECT_EQ(*late, 0);
}

TEST_F(FetchStub, ADownloadedPictureIsDecodedAndDrawn) {
    engine->addSubsystem(std::make_unique<sb::RenderSystem>(*engine, true));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFE02020);
    std::string png(200 * 200 * 4 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(png.data(), int(png.size()));
    ASSERT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << SDL_GetError();
    png.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    serve("/promo.png", {png});

    auto* view = engine->scene()->createObject("Promo")->addComponent<sb::SpriteRenderer>();
    bool done = false;
    sb::fetchSprite(*engine, {kStub + "/promo.png"}, view, [&](sb::SpritePtr sprite, std::string error) {
        EXPECT_TRUE(sprite) << error;
        view->setSprite(sprite);
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    frame();
    sb::Rgba8 centre = engine->subsystem<sb::RenderSystem>()->pixel(640, 360);
    EXPECT_EQ(centre.r, 0xE0);
    EXPECT_EQ(centre.g, 0x20);
}

} // namespace
} // namespace nettest
