#pragma once
// The promo tests' fixture: a play scene with its promo canvas against a loopback server, and
// small builders of documents and pictures.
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
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

using namespace stickbox;
using namespace stickbox::test;
using namespace std::string_literals;

namespace promotest {

/// A readable test name from a case's description.
inline std::string testName(const std::string& text) {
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

inline uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline void be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out += char((v >> s) & 0xFF);
}

inline void chunk(std::string& out, const char* kind, const std::string& data) {
    be32(out, uint32_t(data.size()));
    std::string body = std::string(kind, 4) + data;
    out += body;
    be32(out, crc32(body));
}

/// A w x h RGB picture, orange on top, blue below. `claimW` / `claimH` (when given) are what the
/// header says instead, for a picture that lies about its size.
inline std::string png(int w, int h, int claimW = 0, int claimH = 0) {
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

inline const char* kOtherLink = "https://stickbox.example/games/rocket-cart";
inline const char* kThirdLink = "https://stickbox.example/games/box-tower";

/// A document in the Part's shape: link 1, picture 1, link 2, picture 2.
inline std::string document(const std::string& link1, const std::string& pic1, const std::string& link2,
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

} // namespace promotest

using namespace promotest;
