// The promo picture of the play scene against a loopback HTTP server: the document's format, the
// choice of promotion by the game's store link, the reveal and the tap, and every way the document
// or the picture can fail, each of which leaves the promo hidden with no crash and no frame held.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../net/LoopbackServer.h"
#include "PlayFixture.h"
#include "menu/LoadPicture.h"
#include "platform/app/App.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/net/UrlOpener.h"
#include "platform/render/Animator.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;
using namespace std::string_literals;

namespace {

/// A readable test name from a case's description.
std::string testName(const std::string& text) {
    std::string out;
    bool up = true;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += up ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return out;
}

// --- a PNG without a compressor: stored deflate blocks, enough for a test picture --------------

uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out += char((v >> s) & 0xFF);
}

void chunk(std::string& out, const char* kind, const std::string& data) {
    be32(out, uint32_t(data.size()));
    std::string body = std::string(kind, 4) + data;
    out += body;
    be32(out, crc32(body));
}

/// A w x h RGB picture, orange on top, blue below. `claimW` / `claimH` (when given) are what the
/// header says instead, for a picture that lies about its size.
std::string png(int w, int h, int claimW = 0, int claimH = 0) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < w; ++x)
            raw += y < h / 2 ? std::string("\xFF\x9F\x1C", 3) : std::string("\x3F\xA9\xF5", 3);
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t off = 0; off < raw.size() || off == 0; off += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - off);
        z += char(off + n >= raw.size() ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(off, n);
        if (raw.empty()) break;
    }
    be32(z, (b << 16) | a);
    std::string ihdr;
    be32(ihdr, uint32_t(claimW ? claimW : w));
    be32(ihdr, uint32_t(claimH ? claimH : h));
    ihdr += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

// --- the play scene with a promo server ----------------------------------------------------------

const char* kOtherLink = "https://stickbox.example/games/rocket-cart";
const char* kThirdLink = "https://stickbox.example/games/box-tower";

/// A document in the Part's shape: link 1, picture 1, link 2, picture 2.
std::string document(const std::string& link1, const std::string& pic1, const std::string& link2,
                     const std::string& pic2) {
    return "POCETAK!!!" + link1 + "KRAJ!!!POCETAK2!!!" + pic1 + "KRAJ2!!!POCETAK3!!!" + link2 +
           "KRAJ3!!!POCETAK4!!!" + pic2 + "KRAJ4!!!";
}

/// The real play scene whose promo document is served by a loopback server. Routes are set before
/// start(); a path without a route answers 404.
class PromoScene {
  public:
    PromoScene() : server_([this](const std::string& path) { return route(path); }) {}

    std::map<std::string, nettest::Reply> routes;

    std::string url(const std::string& path) const { return server_.url(path); }
    const nettest::LoopbackServer& server() const { return server_; }

    /// Loads the play scene pointed at `docPath` (promoUrl1, or promoUrl2 on iOS) and runs its
    /// first frame; the opener is a recorder and the log keeps debug lines.
    bool start(const std::string& docPath = "/doc.txt", std::string platform = "") {
        sb::TestGameOptions o = gameOptions(
            7, "", {"allowLoopbackHttp=true", "promoUrl1=" + url(docPath), "promoUrl2=" + url("/ios.txt")});
        o.platform = std::move(platform);
        scene_.emplace(o);
        sb::Engine& e = game().engine();
        auto recorder = std::make_unique<sb::RecordingUrlOpener>();
        opened_ = recorder.get();
        e.setUrlOpener(std::move(recorder));
        e.log().setLevel(sb::LogLevel::Debug);
        log_.emplace(e.log());
        return scene_->start();
    }

    sb::TestGame& game() { return scene_->game; }
    Display* display() { return scene_->display(); }
    const std::vector<std::string>& opened() const { return opened_->opened(); }
    const sb::LogCapture& log() const { return *log_; }

    sb::GameObject* picture() { return game().scene().findByPath("PromoCanvas/Promo/PromoPicture", false); }
    LoadPicture* promo() { return picture()->getComponent<LoadPicture>(); }
    /// A reflected field of LoadPicture as the state dump shows it (the private ones too).
    nlohmann::json field(const std::string& name) {
        nlohmann::json state = game().dump();
        for (auto& o : state["objects"])
            if (o["path"] == "PromoCanvas/Promo/PromoPicture") return o["components"]["LoadPicture"][name];
        return nullptr;
    }

    /// What the player sees of the promo: nothing, or the picture with its frame, backdrop and caption.
    bool pictureShown() { return picture()->getComponent<sb::UIImage>()->enabled(); }
    void expectHidden() {
        sb::GameObject* pic = picture();
        EXPECT_FALSE(pic->getComponent<sb::UIImage>()->enabled());
        EXPECT_FALSE(pic->getComponent<sb::UIImage>()->sprite);
        EXPECT_FALSE(game()
                         .scene()
                         .findByPath("PromoCanvas/Promo/PromoCaption", false)
                         ->getComponent<sb::UIText>()
                         ->enabled());
        EXPECT_FALSE(pic->child(0)->activeSelf()) << "the frame";
        EXPECT_FALSE(game().scene().findByPath("PromoCanvas/Promo/PromoBg", false)->activeSelf());
        EXPECT_EQ(field("loadedImg"), false);
        // A tap now does nothing: the frame (and its button) is not there, and the handler refuses.
        promo()->onPictureUrlClick();
        EXPECT_TRUE(opened().empty());
    }
    void expectShown(const sb::Vec2 size = {240, 135}) {
        EXPECT_TRUE(pictureShown());
        const sb::Sprite* s = picture()->getComponent<sb::UIImage>()->sprite.get();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->width, int(size.x));
        EXPECT_EQ(s->height, int(size.y));
        EXPECT_EQ(s->pivot, (sb::Vec2{0, 0}));
        EXPECT_TRUE(game()
                        .scene()
                        .findByPath("PromoCanvas/Promo/PromoCaption", false)
                        ->getComponent<sb::UIText>()
                        ->enabled());
        EXPECT_TRUE(picture()->child(0)->activeSelf()) << "the frame";
        EXPECT_TRUE(game().scene().findByPath("PromoCanvas/Promo/PromoBg", false)->activeSelf());
        EXPECT_EQ(field("loadedImg"), true);
    }

    /// Runs frames until `done` holds, a millisecond of real time apart so the loopback server can
    /// answer. The wall-clock bound only ends a hang; nothing is timed.
    bool runUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            game().frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Until the picture is shown or the promo gave up (its debug line).
    bool settle() {
        return runUntil([this] { return pictureShown() || log_->contains("promo picture not shown"); });
    }
    /// Frames with real time between them, whatever happens.
    void framesWithTime(int n) {
        for (int i = 0; i < n; ++i) {
            game().frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Request paths the server saw, the document's first.
    std::vector<std::string> requests() const { return server_.paths(); }

  private:
    nettest::Reply route(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = routes.find(path);
        return it == routes.end() ? nettest::answer(404, "no such page") : it->second;
    }
    std::mutex mutex_;
    nettest::LoopbackServer server_;
    std::optional<PlayScene> scene_;    // made in start(); goes before the server
    std::optional<sb::LogCapture> log_; // goes before the engine whose log it reads
    sb::RecordingUrlOpener* opened_ = nullptr;
};

} // namespace

// --- the document format ---------------------------------------------------------------------------

struct FormatCase {
    const char* name;
    std::string text;
    bool accepted;
    PromoDocument values;
};
std::ostream& operator<<(std::ostream& o, const FormatCase& c) {
    return o << c.name;
}
class PromoFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PromoFormat, CutsTheFourValuesOrRejectsTheDocument) {
    const FormatCase& c = GetParam();
    PromoDocument got{"untouched", "untouched", "untouched", "untouched"};
    EXPECT_EQ(cutPromoDocument(c.text, got), c.accepted);
    const PromoDocument& want =
        c.accepted ? c.values : PromoDocument{"untouched", "untouched", "untouched", "untouched"};
    EXPECT_EQ(got.urlPic1, want.urlPic1);
    EXPECT_EQ(got.imgPic1, want.imgPic1);
    EXPECT_EQ(got.urlPic2, want.urlPic2);
    EXPECT_EQ(got.imgPic2, want.imgPic2);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PromoFormat,
    ::testing::Values(
        FormatCase{"the example",
                   "POCETAK!!!L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{"promotion 2 first, text around and between",
                   "promos:\nPOCETAK3!!!L2KRAJ3!!!\nPOCETAK4!!!P2KRAJ4!!!\n--\nPOCETAK!!!L1KRAJ!!!POCETAK2!!!"
                   "P1KRAJ2!!!\nend",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{"end markers first, then begin markers, each pair in order",
                   "POCETAK4!!!P2KRAJ4!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK!!!L1KRAJ!!!",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{
            "nothing trimmed: a line break after POCETAK2!!! and spaces stay",
            "POCETAK!!! L1 KRAJ!!!POCETAK2!!!\nP1KRAJ2!!!POCETAK3!!!L2\r\nKRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
            true,
            {" L1 ", "\nP1", "L2\r\n", "P2"}},
        FormatCase{"empty values",
                   "POCETAK!!!KRAJ!!!POCETAK2!!!KRAJ2!!!POCETAK3!!!KRAJ3!!!POCETAK4!!!KRAJ4!!!",
                   true,
                   {"", "", "", ""}},
        FormatCase{"the first occurrence of each marker counts",
                   "POCETAK!!!L1KRAJ!!!POCETAK!!!XKRAJ!!!POCETAK2!!!P1KRAJ2!!!KRAJ2!!!POCETAK3!!!L2KRAJ3!!!"
                   "POCETAK4!!!P2KRAJ4!!!",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{"no KRAJ4!!!",
                   "POCETAK!!!L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2",
                   false,
                   {}},
        FormatCase{"no POCETAK!!! (the numbered markers do not count for it)",
                   "L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
                   false,
                   {}},
        FormatCase{"KRAJ3!!! before POCETAK3!!!",
                   "POCETAK!!!L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!KRAJ3!!!POCETAK3!!!L2POCETAK4!!!P2KRAJ4!!!",
                   false,
                   {}},
        FormatCase{"an end marker inside its begin marker's text", "POCETAK!!!KRAJ!!", false, {}},
        FormatCase{"markers of another case",
                   "pocetak!!!L1kraj!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
                   false,
                   {}},
        FormatCase{"empty", "", false, {}},
        FormatCase{
            "bytes that are not text",
            "\0\xFF\xFEPOCETAK!!!\0KRAJ!!!POCETAK2!!!\x01KRAJ2!!!POCETAK3!!!KRAJ3!!!POCETAK4!!!KRAJ4!!!"s,
            true,
            {"\0"s, "\x01", "", ""}}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return testName(i.param.name); });

// --- shown: the promotion that is not this game, revealed, and its link on a tap --------------------

TEST(PromoPicture, ShowsPromotionOneWhoseLinkATapOpens) {
    PromoScene p;
    p.routes["/doc.txt"] = nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    p.routes["/p1.png"] = nettest::ok(png(240, 135));
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(p.pictureShown()) << "nothing before the downloads";
    // A tap before the picture is there does nothing.
    p.promo()->onPictureUrlClick();
    ASSERT_TRUE(p.settle());
    p.expectShown();
    EXPECT_EQ(p.requests(), (std::vector<std::string>{"/doc.txt", "/p1.png"}));
    EXPECT_EQ(p.field("urlPic1"), kOtherLink);
    EXPECT_EQ(p.field("imgPic2"), p.url("/p2.png"));
    EXPECT_EQ(p.field("url2"), p.url("/doc.txt"));
    EXPECT_TRUE(p.opened().empty());

    // The reveal: the parent's "go" clip, which ends with the card in its place at full size.
    auto* animator = p.game().scene().findByPath("PromoCanvas/Promo", false)->getComponent<sb::Animator>();
    EXPECT_EQ(animator->currentClip(), "go");
    p.game().seconds(1);
    sb::GameObject* card = p.game().scene().findByPath("PromoCanvas/Promo", false);
    EXPECT_EQ(card->getComponent<sb::RectTransform>()->anchoredPosition, (sb::Vec2{16, 140}));
    EXPECT_FLOAT_EQ(card->localScale().x, 1);

    ASSERT_TRUE(p.game().click("PromoFrame"));
    EXPECT_EQ(p.opened(), (std::vector<std::string>{kOtherLink}));
    ASSERT_TRUE(p.game().click("PromoFrame"));
    EXPECT_EQ(p.opened().size(), 2u) << "every tap opens it";
}

TEST(PromoPicture, SkipsThePromotionOfThisVeryGame) {
    PromoScene p;
    // Promotion 2 first in the file: the order of the pairs does not matter.
    p.routes["/doc.txt"] =
        nettest::ok("POCETAK3!!!" + std::string(kOtherLink) + "KRAJ3!!!\nPOCETAK4!!!" + p.url("/p2.png") +
                    "KRAJ4!!!\nPOCETAK!!!{own}KRAJ!!!\nPOCETAK2!!!" + p.url("/p1.png") + "KRAJ2!!!\n");
    p.routes["/p2.png"] = nettest::ok(png(64, 32));
    // The link of promotion 1 is this game's own store link, which the play scene sets.
    {
        sb::TestGame probe(gameOptions());
        std::string own = probe.engine().config().str("androidStoreLink");
        ASSERT_FALSE(own.empty());
        std::string& doc = p.routes["/doc.txt"].body;
        doc.replace(doc.find("{own}"), 5, own);
    }
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.settle());
    EXPECT_EQ(p.field("urlPic1"), p.display()->globalGame);
    p.expectShown({64, 32});
    EXPECT_EQ(p.requests(), (std::vector<std::string>{"/doc.txt", "/p2.png"}));
    p.game().seconds(1);
    ASSERT_TRUE(p.game().click("PromoFrame"));
    EXPECT_EQ(p.opened(), (std::vector<std::string>{kOtherLink}));
}

TEST(PromoPicture, OnIosTheIosDocumentIsRead) {
    PromoScene p;
    p.routes["/ios.txt"] = nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    p.routes["/p1.png"] = nettest::ok(png(16, 16));
    ASSERT_TRUE(p.start("/doc.txt", "ios"));
    ASSERT_TRUE(p.settle());
    EXPECT_EQ(p.field("url2"), p.url("/ios.txt"));
    p.expectShown({16, 16});
    EXPECT_EQ(p.requests(), (std::vector<std::string>{"/ios.txt", "/p1.png"}));
}

// --- hidden: every failure ends the promo for the scene, silently, with the reason in the log --------

struct FailCase {
    const char* name;
    /// Sets the routes; `url` makes a server URL.
    std::function<void(std::map<std::string, nettest::Reply>&,
                       const std::function<std::string(std::string)>& url)>
        serve;
    const char* logged; // part of the debug line that says why
    std::vector<std::string> requests;
};
std::ostream& operator<<(std::ostream& o, const FailCase& c) {
    return o << c.name;
}
class PromoFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(PromoFailure, LeavesThePromoHidden) {
    const FailCase& c = GetParam();
    PromoScene p;
    c.serve(p.routes, [&p](std::string path) { return p.url(path); });
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.settle());
    p.expectHidden();
    EXPECT_TRUE(p.log().contains("promo picture not shown")) << p.log().text();
    EXPECT_TRUE(p.log().contains(c.logged)) << p.log().text();
    EXPECT_EQ(p.requests(), c.requests);
    // Nothing is retried and nothing shows later.
    p.framesWithTime(30);
    p.expectHidden();
    EXPECT_EQ(p.requests(), c.requests);
}

using Routes = std::map<std::string, nettest::Reply>;
using UrlOf = std::function<std::string(std::string)>;
void docWith(Routes& r, const UrlOf& url, const std::string& pic1, const std::string& link1 = kOtherLink) {
    r["/doc.txt"] = nettest::ok(document(link1, pic1, kThirdLink, url("/p2.png")));
}

INSTANTIATE_TEST_SUITE_P(Failures, PromoFailure,
                         ::testing::
                             Values(
                                 FailCase{"document 404",
                                          [](Routes&, const UrlOf&) {},
                                          "HTTP status 404",
                                          {"/doc.txt"}},
                                 FailCase{"document 500 with a valid document as its body",
                                          [](Routes& r, const UrlOf& url) {
                                              r["/doc.txt"] =
                                                  nettest::answer(500, document(kOtherLink, url("/p1.png"),
                                                                                kThirdLink, url("/p2.png")));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "HTTP status 500",
                                          {"/doc.txt"}},
                                 FailCase{"document without KRAJ4!!!",
                                          [](Routes& r, const UrlOf& url) {
                                              std::string d = document(kOtherLink, url("/p1.png"), kThirdLink,
                                                                       url("/p2.png"));
                                              r["/doc.txt"] = nettest::ok(d.substr(0, d.size() - 8));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "lacks a marker",
                                          {"/doc.txt"}},
                                 FailCase{"document with KRAJ2!!! before POCETAK2!!!",
                                          [](Routes& r, const UrlOf& url) {
                                              r["/doc.txt"] = nettest::ok(
                                                  "POCETAK!!!" + std::string(kOtherLink) +
                                                  "KRAJ!!!KRAJ2!!!POCETAK2!!!" + url("/p1.png") +
                                                  "POCETAK3!!!" + kThirdLink + "KRAJ3!!!POCETAK4!!!" +
                                                  url("/p2.png") + "KRAJ4!!!");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "end marker before its begin marker",
                                          {"/doc.txt"}},
                                 FailCase{"document over 64 KB",
                                          [](Routes& r, const UrlOf& url) {
                                              std::string d = document(kOtherLink, url("/p1.png"), kThirdLink,
                                                                       url("/p2.png"));
                                              r["/doc.txt"] =
                                                  nettest::ok(d + std::string(LoadPicture::kMaxDocumentBytes -
                                                                                  d.size() + 1,
                                                                              ' '));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "the document",
                                          {"/doc.txt"}},
                                 FailCase{"document over 64 KB without a length, ending only when the server "
                                          "closes",
                                          [](Routes& r, const UrlOf& url) {
                                              std::string d = document(kOtherLink, url("/p1.png"), kThirdLink,
                                                                       url("/p2.png"));
                                              r["/doc.txt"] = nettest::streamed(
                                                  d + std::string(LoadPicture::kMaxDocumentBytes, '#'));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "the document",
                                          {"/doc.txt"}},
                                 FailCase{"line break typed between POCETAK2!!! and the picture URL",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, "\n" + url("/p1.png"));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "the picture \\nhttp://127.0.0.1",
                                          {"/doc.txt"}},
                                 FailCase{
                                     "picture 404",
                                     [](Routes& r, const UrlOf& url) { docWith(r, url, url("/p1.png")); },
                                     "HTTP status 404",
                                     {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture that is not an image",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              r["/p1.png"] = nettest::ok("<html>not a picture</html>");
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture in another format (GIF)",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              r["/p1.png"] = nettest::ok(
                                                  std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) +
                                                  std::string(32, '\0'));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"PNG cut short",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              r["/p1.png"] = nettest::ok(png(64, 64).substr(0, 60));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture over 4 MB",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              std::string big = png(8, 8);
                                              r["/p1.png"] = nettest::ok(
                                                  big + std::string(LoadPicture::kMaxPictureBytes, '\0'));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture wider than 4096 pixels",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              r["/p1.png"] = nettest::ok(png(4097, 1));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture that claims 20000 x 20000 pixels in a small file",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              r["/p1.png"] = nettest::ok(png(2, 2, 20000, 20000));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"file: link",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"), "file:///etc/passwd");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"javascript: link",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"), "javascript:alert(1)");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"empty link",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"), "");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"plain http link",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"), url("/store"));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"file: picture URL",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, "file:///tmp/p1.png");
                                          },
                                          "the picture file:///tmp/p1.png",
                                          {"/doc.txt"}},
                                 FailCase{"local path as the picture URL",
                                          [](Routes& r, const UrlOf& url) { docWith(r, url, "/tmp/p1.png"); },
                                          "the picture /tmp/p1.png",
                                          {"/doc.txt"}},
                                 FailCase{"plain http picture on another host",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, "http://stickbox.example/p1.png");
                                          },
                                          "the picture http://stickbox.example",
                                          {"/doc.txt"}},
                                 FailCase{"redirect of the picture to file:",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              r["/p1.png"] = nettest::redirect(302, "file:///etc/passwd");
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}}),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return testName(i.param.name); });

// A server that takes the connection and never answers costs the game nothing: frames go on, the
// scene plays, the promo stays hidden, and a tap after the document was cut does nothing.
TEST(PromoPicture, AServerThatNeverAnswersHoldsNoFrame) {
    for (const char* silent : {"/doc.txt", "/p1.png"}) {
        SCOPED_TRACE(silent);
        PromoScene p;
        p.routes["/doc.txt"] =
            nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
        p.routes[silent] = nettest::silence();
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.runUntil([&] { return p.server().connections() == (silent[1] == 'd' ? 1 : 2); }));
        const uint64_t before = p.game().engine().frameCount();
        p.framesWithTime(60);
        EXPECT_EQ(p.game().engine().frameCount(), before + 60);
        EXPECT_TRUE(p.display()->stickBody) << "the figure plays on";
        p.expectHidden();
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

    int port;
    {
        nettest::LoopbackServer gone([](const std::string&) { return nettest::ok(""); });
        port = gone.port();
    }
    sb::TestGameOptions closed = gameOptions(
        7, "", {"allowLoopbackHttp=true", "promoUrl1=http://127.0.0.1:" + std::to_string(port) + "/doc.txt"});
    PlayScene q(closed);
    sb::LogCapture log(q.game.engine().log());
    q.game.engine().log().setLevel(sb::LogLevel::Debug);
    ASSERT_TRUE(q.start());
    EXPECT_TRUE(q.figure());
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!log.contains("promo picture not shown") && std::chrono::steady_clock::now() < giveUp) {
        q.game.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
    ASSERT_TRUE(p.runUntil([&] { return p.server().connections() == 1; }));
    p.framesWithTime(30);
    EXPECT_FALSE(p.log().contains("promo")) << p.log().text();
    p.expectHidden();
}

// A document value cannot start a log line of its own: control characters are escaped.
TEST(PromoPicture, DownloadedTextIsEscapedInTheLog) {
    PromoScene p;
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
    PromoScene p; // its server only
    p.routes["/doc.txt"] = nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    p.routes["/p1.png"] = nettest::ok(png(240, 135));
    const std::string dir = ::testing::TempDir();
    const std::string script = dir + "promo_tap.txt", dump = dir + "promo_dump.json",
                      shot = dir + "promo_shot.png";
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
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    ASSERT_EQ(sb::runStickbox(int(argv.size()), argv.data(), &registerGameComponents, out, err), 0)
        << err.str();
    EXPECT_NE(err.str().find(std::string("[stickbox info] open-url ") + kOtherLink), std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("promo picture not shown"), std::string::npos) << err.str();
    std::ifstream f(dump);
    nlohmann::json state = nlohmann::json::parse(f);
    bool found = false;
    for (auto& o : state["objects"]) {
        if (o["path"] != "PromoCanvas/Promo/PromoPicture") continue;
        found = true;
        EXPECT_EQ(o["components"]["LoadPicture"]["loadedImg"], true);
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(std::ifstream(shot).good());
}

// --log-level debug is how a maintainer sees why no promo shows.
TEST(PromoPicture, DebugLevelShowsWhyThereIsNoPromo) {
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
    for (auto& pr : problems)
        all += pr.str() + "\n";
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
    EXPECT_EQ(all.find("Canvas/Card/Shown LoadPicture: \"Shown\" needs a parent"), std::string::npos) << all;
}
