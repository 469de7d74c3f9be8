// Sharing: a sandbox as a link (made from the sandbox in play, opened in another game, every check
// of a save file on the way in, sizes bounded before any work) and a kill-cam clip (the frozen
// replay rendered again as an animated WebP, off the frame loop).
#include <webp/demux.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "PlayFixture.h"
#include "core/CreateInstance.h"
#include "platform/app/ShareLink.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ClipEncoder.h"
#include "platform/render/RenderSystem.h"
#include "sandbox/KillCam.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxFile.h"
#include "sandbox/SandboxShare.h"
#include "sandbox/ShareClip.h"

using namespace stickbox;
using namespace stickbox::test;
using nlohmann::json;

namespace {

SandboxShare* share(PlayScene& p) {
    sb::GameObject* o = p.game.find("Canvas/SaveCanvas");
    return o ? o->getComponent<SandboxShare>() : nullptr;
}

void spawnRow(PlayScene& p, const std::vector<std::string>& kinds, int n) {
    for (int i = 0; i < n; ++i) {
        CreateInstance* slot = slotOf(p, kinds[size_t(i) % kinds.size()]);
        ASSERT_TRUE(slot);
        slot->OnClickCreateItem();
        sb::GameObject* item = p.display()->globalList.back().get();
        item->setPosition({-7.5f + float(i % 16), 1.0f + float(i / 16) * 1.2f, 0});
    }
}

std::string linkOf(const std::string& text) {
    return sb::makeShareLink("https://stickbox.example/play/", text);
}

} // namespace

TEST(ShareLink, TextComesBackWholeAndEveryDamageIsRefusedWithAReason) {
    for (std::string text :
         {std::string(), std::string("{}"), std::string(5000, 'x'), std::string("ü€\x01\xff")}) {
        std::string error;
        const std::string link = linkOf(text);
        EXPECT_TRUE(sb::isShareLink(link));
        EXPECT_EQ(link.find_first_of("+/=", link.find('#') + 9), std::string::npos) << "base64url, unpadded";
        std::optional<std::string> back = sb::readShareLink(link, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, text);
    }
    // A page address that had a fragment loses it.
    EXPECT_EQ(sb::makeShareLink("https://a.example/p#old", "x").rfind("https://a.example/p#sandbox=", 0), 0u);

    std::string bomb = std::string(sb::kShareLinkMaxText + 1, ' ');
    const std::string packed = sb::base64UrlEncode(sb::deflateRaw("{\"a\":1}"));
    struct Case {
        const char* name;
        std::string url;
        const char* says;
    } cases[] = {
        {"no fragment", "https://stickbox.example/play/", "holds no sandbox"},
        {"another fragment", "https://stickbox.example/play/#top", "holds no sandbox"},
        {"padding", "x#sandbox=" + packed + "==", "not base64url"},
        {"outside the alphabet", "x#sandbox=ab+c", "not base64url"},
        {"impossible length", "x#sandbox=abcde", "not base64url"},
        {"cut short", "x#sandbox=" + packed.substr(0, packed.size() - 4), "damaged or cut short"},
        {"bytes after its end", "x#sandbox=" + sb::base64UrlEncode(sb::deflateRaw("{}") + "junk"), "damaged"},
        {"not deflate", "x#sandbox=" + sb::base64UrlEncode("plain text, not deflated"), "damaged"},
        {"too long", "x#sandbox=" + std::string(sb::kShareLinkMaxFragment + 4, 'A'), "too long"},
        // A few kilobytes that would inflate past the limit stop at it.
        {"decompression bomb", linkOf(bomb), "unpacks to more than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(sb::readShareLink(c.url, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_LT(linkOf(bomb).size(), sb::kShareLinkMaxFragment) << "the bomb must pass the length check";
}

TEST(ShareLink, ASandboxSharedFromOneGameOpensInAnotherWithoutTouchingItsMoney) {
    std::string link;
    {
        PlayScene p;
        sb::LogCapture log(p.game.engine().log());
        ASSERT_TRUE(p.start());
        spawnRow(p, {"Pistol", "Knife", "BowlingBall", "Anvil", "CinderBlock"}, 50);
        p.game.frames(2);
        share(p)->OnClickShareSandbox();
        link = share(p)->lastLink;
        ASSERT_FALSE(link.empty()) << "50 items fit a link";
        EXPECT_LE(link.size(), sb::kShareLinkMaxLength);
        EXPECT_NE(log.text().find("share-link https://stickbox.example/play/#sandbox="), std::string::npos);
    }
    sb::TestGameOptions o = gameOptions();
    o.openLink = link;
    PlayScene q(o);
    // Opened with a link, the game goes from the menu straight to the play scene and its offer.
    ASSERT_TRUE(q.game.loadScene(0));
    q.game.frames(3);
    ASSERT_EQ(q.game.scene().index(), 1);
    ASSERT_TRUE(q.display());
    q.display()->addCash(123);
    const int cash = q.display()->cash();
    ASSERT_TRUE(share(q)->sharedOffered);
    ASSERT_TRUE(q.game.click("SaveCanvas/OpenShared"));
    q.game.frames(1);
    EXPECT_FALSE(share(q)->sharedOffered);
    EXPECT_EQ(q.display()->globalList.size(), 50u);
    EXPECT_EQ(q.display()->cash(), cash);
    // The link is offered once: back in the menu, the game stays there.
    ASSERT_TRUE(q.game.loadScene(0));
    q.game.frames(3);
    EXPECT_EQ(q.game.scene().index(), 0);
}

TEST(ShareLink, HostileLinksAreRefusedInOneLineAndChangeNothing) {
    // A real sandbox's text, then altered as an attacker would.
    std::string text;
    {
        PlayScene p;
        ASSERT_TRUE(p.start());
        spawnRow(p, {"Pistol"}, 2);
        text = stickbox::sandboxToText(captureSandbox(p.game.scene()));
    }
    auto altered = [&](auto change) {
        json j = json::parse(text);
        change(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"a newer format", linkOf(altered([](json& j) { j["format"] = SandboxFile::kFormat + 1; }))},
        {"an item outside the inventory",
         linkOf(altered([](json& j) { j["items"][0]["prefab"] = "../../prefabs/Secret"; }))},
        {"a position far outside the world", linkOf(altered([](json& j) {
             j["camera"]["position"] = json::array({1e30, 0});
         }))},
        {"not JSON", linkOf("{\"format\": 1, ")},
        {"damaged", "https://stickbox.example/play/#sandbox=%%%"},
    };
    for (const Case& c : cases) {
        sb::TestGameOptions o = gameOptions();
        o.openLink = c.url;
        PlayScene q(o);
        sb::LogCapture log(q.game.engine().log());
        ASSERT_TRUE(q.start()) << c.name;
        EXPECT_FALSE(share(q)->sharedOffered) << c.name;
        EXPECT_FALSE(q.game.find("Canvas/SaveCanvas/OpenShared")) << c.name;
        EXPECT_NE(log.text().find("shared sandbox refused"), std::string::npos) << c.name;
        EXPECT_TRUE(q.display()->globalList.empty()) << c.name;
    }
}

TEST(ShareLink, ASandboxTooBigForALinkSaysSoAndOffersTheFileInstead) {
    PlayScene p;
    sb::LogCapture log(p.game.engine().log());
    ASSERT_TRUE(p.start());
    spawnRow(p, {"Pistol", "Knife", "BowlingBall", "Anvil", "CinderBlock", "Watermelon"}, 1500);
    p.game.seconds(0.5f); // tumbling: poses and speeds of their own
    share(p)->OnClickShareSandbox();
    EXPECT_TRUE(share(p)->lastLink.empty());
    EXPECT_GT(share(p)->lastLinkLength, int(sb::kShareLinkMaxLength));
    EXPECT_NE(log.text().find("share-link too long"), std::string::npos);
}

namespace {

struct Decoded {
    int width = 0, height = 0, frames = 0;
    int durationMs = 0;         // when the last frame ends
    std::vector<uint8_t> first; // RGBA of the first frame
};

Decoded decodeWebp(const std::string& bytes) {
    Decoded d;
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions opt;
    WebPAnimDecoderOptionsInit(&opt);
    opt.color_mode = MODE_RGBA;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opt);
    if (!dec) return d;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(dec, &info);
    d.width = int(info.canvas_width);
    d.height = int(info.canvas_height);
    while (WebPAnimDecoderHasMoreFrames(dec)) {
        uint8_t* buf = nullptr;
        int ts = 0;
        if (!WebPAnimDecoderGetNext(dec, &buf, &ts)) break;
        if (d.frames++ == 0) d.first.assign(buf, buf + size_t(d.width) * size_t(d.height) * 4);
        d.durationMs = ts;
    }
    WebPAnimDecoderDelete(dec);
    return d;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ShareClip, TheFrozenReplayBecomesAnAnimatedPictureOffTheFrameLoop) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stickbox-clips-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    sb::TestGameOptions o = gameOptions();
    o.clipDir = dir.string();
    PlayScene p(o);
    sb::LogCapture log(p.game.engine().log());
    ASSERT_TRUE(p.start());
    for (int i = 0; i < 60 * 30 && !p.stick()->death; ++i) {
        if (i % 12 == 0) p.game.pointerDownWorld(p.part(1)->position().xy());
        if (i % 12 == 2) p.game.pointerUpWorld(p.part(1)->position().xy());
        p.game.frames(1);
    }
    ASSERT_TRUE(p.stick()->death);
    p.game.seconds(0.5f);
    ShareClip* clip = p.game.find("Canvas")->getComponent<ShareClip>();
    KillCam* cam = p.game.find("Canvas")->getComponent<KillCam>();
    ASSERT_TRUE(p.game.find("Canvas/GiftPanel/ShareClip")) << "offered beside Replay";

    // The replay's first frame as the player sees it, for the comparison below.
    ASSERT_TRUE(p.game.click("GiftPanel/Replay"));
    p.game.frames(1);
    ASSERT_TRUE(cam->replaying);
    ASSERT_EQ(cam->playhead(), 0.0f);
    sb::ClipImage full;
    ASSERT_TRUE(p.game.engine().subsystem<sb::RenderSystem>()->captureFrame(full));
    const sb::ClipImage expected = sb::shrinkToLongSide(full, 480);
    for (int i = 0; cam->replaying && i < 60 * 60; ++i)
        p.game.frames(1);
    ASSERT_FALSE(cam->replaying);
    const int framesHeld = cam->framesHeld;

    ASSERT_TRUE(p.game.click("GiftPanel/ShareClip"));
    // The frames are taken two a frame; then the worker encodes while play goes on.
    int frames = 0;
    for (; clip->making && frames < 60 * 60; ++frames) {
        p.game.frames(1);
        if (frames > clip->clipFrames) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(clip->making);
    // Two frames drawn per frame of play: the loop never waited for the whole clip.
    EXPECT_GE(frames, clip->clipFrames / 2);
    EXPECT_EQ(clip->clipFrames, (framesHeld - 1) / 3 + 1);
    ASSERT_FALSE(clip->lastClip.empty());
    EXPECT_NE(log.text().find("clip " + clip->lastClip), std::string::npos);
    const std::string bytes = readFile(clip->lastClip);
    EXPECT_EQ(int(bytes.size()), clip->lastClipBytes);
    EXPECT_LE(bytes.size(), 3u << 20) << "a 3-s clip at 480 px stays under 3 MB";

    const Decoded d = decodeWebp(bytes);
    EXPECT_EQ(std::max(d.width, d.height), 480);
    EXPECT_EQ(d.width, expected.width);
    EXPECT_EQ(d.height, expected.height);
    // The encoder merges frames that did not change (the figure lying still) into longer ones.
    EXPECT_GT(d.frames, 1);
    EXPECT_LE(d.frames, clip->clipFrames);
    EXPECT_EQ(d.durationMs, clip->clipFrames * 50) << "20 frames a second, the whole replay";
    // Its first picture is the replay's first frame, within what lossy coding changes; the bars
    // above and below differ on purpose (no badge, bar or hint in a clip; the mark instead).
    ASSERT_EQ(d.first.size(), expected.rgba.size());
    double diff = 0;
    size_t n = 0;
    const size_t row = size_t(d.width) * 4;
    for (size_t y = size_t(d.height) * 15 / 100; y < size_t(d.height) * 85 / 100; ++y)
        for (size_t i = y * row; i < (y + 1) * row; ++i, ++n)
            diff += std::abs(int(d.first[i]) - int(expected.rgba[i]));
    EXPECT_LT(diff / double(n), 6.0);

    // The world is as the clip found it: the replay and the gift still answer.
    EXPECT_FALSE(cam->replaying);
    EXPECT_FALSE(p.game.engine().timeHeld());
    EXPECT_TRUE(p.game.find("Canvas/GiftPanel/Replay"));
    std::filesystem::remove_all(dir);
}
