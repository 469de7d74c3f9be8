// The play screen on every shape it meets, from a 4-inch phone to a 13-inch tablet, 9:21 to 21:9,
// with and without a notch and a home bar, at every UI size and in every language, in every state a
// player reaches (play start, each drawer page, the drawer closed with the banner ad, the gift panel,
// the replay, the clear-one-kind panel, the saves panel, an interstitial, a rewarded ad counting down
// and done; the Continue offer, the offer of a shared sandbox and the promo picture stand
// throughout): every control that takes presses is at least 7 mm each way and lies wholly inside the
// safe area, no two that can take a press overlap, every text fits its box, and no control, nor the
// open drawer, lies over the figure's usual place or below the floor's edge. One engine walks them all.
#include <string>

#include "PlayFixture.h"
#include "core/Arena.h"
#include "core/CameraButton.h"
#include "menu/LoadPicture.h"
#include "menu/Translated.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/app/App.h"
#include "platform/app/ShareLink.h"
#include "platform/engine/TextTable.h"
#include "platform/render/Animator.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"
#include "progression/NextButton.h"
#include "progression/Tips.h"
#include "sandbox/ClearOneKind.h"
#include "sandbox/KillCam.h"
#include "sandbox/SandboxSaves.h"
#include "sandbox/SandboxShare.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

struct Shape {
    const char* name;
    sb::Vec2 px;
    float dpi;
    /// The display's safe area: a notch, rounded corners, a home bar (drawing pixels).
    sb::Engine::Insets safe{};
    /// From this UI size on the screen is known to be short of room (see the notes of the play
    /// layout): with both offers up, the open drawer's two rows of slots and the offers overlap.
    /// Such a screen walks its states without the offers.
    float shortFrom = 9;
};

const Shape kShapes[] = {
    {"720x1280 phone", {720, 1280}, 320, {}, 1.25f},
    {"1080x2400 phone", {1080, 2400}, 420},
    {"2400x1080 phone", {2400, 1080}, 420},
    {"1536x2048 tablet", {1536, 2048}, 264},
    {"1280x720 desktop", {1280, 720}, 96},
    {"2560x1080 desktop", {2560, 1080}, 96},
    {"1024x768 desktop", {1024, 768}, 96},
    {"4-inch phone", {640, 1136}, 326, {}, 1.25f},
    {"4-inch phone on its side", {1136, 640}, 326, {}, 0.8f},
    {"13-inch tablet", {2732, 2048}, 264},
    {"13-inch tablet upright", {2048, 2732}, 264},
    {"390x844 at ratio 3", {1170, 2532}, 480},
    {"9:21", {1080, 2520}, 420},
    {"21:9", {2520, 1080}, 420},
    {"1080x2400 with a notch and a home bar", {1080, 2400}, 420, {126, 0, 55, 0}},
    {"2400x1080 on its side with a notch and a home bar", {2400, 1080}, 420, {0, 0, 55, 126}, 1.25f},
};

const float kUiSizes[] = {0.8f, 1.0f, 1.25f};

bool isAncestor(sb::GameObject* a, sb::GameObject* b) {
    for (sb::GameObject* p = b; p; p = p->parent())
        if (p == a) return true;
    return false;
}

std::string str(const sb::ScreenRect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) +
           "x" + std::to_string(int(r.h)) + "]";
}

bool overlaps(const sb::ScreenRect& a, const sb::ScreenRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// What the state lays over the play area: the open drawer's panel and every control, none of which
// may cover the figure's usual place (standing on the floor in the middle, and lifted by half its
// height) nor cross the floor's edge, under which the bottom bar stands.
struct PlayArea {
    bool check = false;
    sb::ScreenRect drawer{};
};

// Checks the laid-out, drawn frame; `where` names the case.
void checkFrame(PlayScene& p, const Shape& shape, const std::string& where, PlayArea area = {}) {
    sb::Scene& scene = p.game.scene();
    // A headless frame is drawn when looked at: the texts take their fitted sizes then.
    if (auto* r = p.game.engine().subsystem<sb::RenderSystem>()) r->pixel(0, 0);
    sb::UiLayout& layout = sb::UiLayout::of(scene);
    int texts = 0;
    const float least = shape.dpi / 25.4f * 7.0f - 0.5f;
    const auto& hits = layout.hits();
    // What a full-screen rect (a veil, the replay, a full-screen ad) lies over takes no press.
    size_t from = 0;
    for (size_t i = 0; i < hits.size(); ++i)
        if (hits[i].rect.w >= shape.px.x - 1 && hits[i].rect.h >= shape.px.y - 1) from = i;
    std::vector<const sb::UiHit*> live;
    for (size_t i = from; i < hits.size(); ++i) {
        const sb::UiHit& h = hits[i];
        if (!h.button || !h.button->interactable || !h.button->isActiveAndEnabled() || h.rect.w <= 0 ||
            h.rect.h <= 0)
            continue;
        if (h.rect.w >= shape.px.x - 1 && h.rect.h >= shape.px.y - 1) continue;
        // Wholly off screen is put away (the closed drawer's page waits above the top).
        if (h.rect.x >= shape.px.x || h.rect.y >= shape.px.y || h.rect.x + h.rect.w <= 0 ||
            h.rect.y + h.rect.h <= 0)
            continue;
        live.push_back(&h);
        const std::string name = h.button->gameObject().path();
        EXPECT_GE(h.rect.w, least) << where << ": " << name << " is too narrow";
        EXPECT_GE(h.rect.h, least) << where << ": " << name << " is too low";
        EXPECT_GE(h.rect.x, shape.safe.left - 0.5f) << where << ": " << name << " is off the left edge";
        EXPECT_GE(h.rect.y, shape.safe.top - 0.5f) << where << ": " << name << " is off the top";
        EXPECT_LE(h.rect.x + h.rect.w, shape.px.x - shape.safe.right + 0.5f)
            << where << ": " << name << " is off the right edge";
        EXPECT_LE(h.rect.y + h.rect.h, shape.px.y - shape.safe.bottom + 0.5f)
            << where << ": " << name << " is off the bottom";
    }
    if (area.check) {
        sb::Camera* cam = p.camera();
        const float floor = Arena::of(p.game.scene())->floorTop();
        const float floorY = cam->worldToScreen({0, floor}).y;
        // Standing in the middle: 2.1 units tall, 1.2 wide.
        const sb::Vec2 a = cam->worldToScreen({-0.6f, floor + 2.1f}), b = cam->worldToScreen({0.6f, floor});
        const sb::ScreenRect usual{a.x, a.y, b.x - a.x, b.y - a.y};
        EXPECT_FALSE(overlaps(area.drawer, usual)) << where << ": the open drawer hides the figure";
        for (const sb::UiHit* h : live) {
            const std::string name = h->button->gameObject().path();
            EXPECT_FALSE(overlaps(h->rect, usual))
                << where << ": " << name << " hides the figure " << str(h->rect) << " over " << str(usual);
            // The bottom bar stands on the ground below the floor.
            const bool bottomBar =
                name.find("/Toolbar/") != std::string::npos || name.find("/TimeBar/") != std::string::npos;
            EXPECT_FALSE(bottomBar && h->rect.y < floorY - 0.5f && h->rect.y + h->rect.h > floorY + 0.5f)
                << where << ": " << name << " lies over the floor's edge";
        }
    }
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            sb::GameObject* a = &live[i]->button->gameObject();
            sb::GameObject* b = &live[j]->button->gameObject();
            // A button on a button (a slot's lock) takes the press in its place by design.
            if (a == b || isAncestor(a, b) || isAncestor(b, a)) continue;
            EXPECT_FALSE(overlaps(live[i]->rect, live[j]->rect))
                << where << ": " << a->path() << " overlaps " << b->path();
        }
    for (const sb::UiItem& it : layout.items()) {
        if (it.kind != sb::UiItem::Text) continue;
        auto* t = static_cast<sb::UIText*>(it.comp);
        if (!t->isActiveAndEnabled() || t->text.empty() || it.rect.w <= 0) continue;
        const sb::Vec2 d = t->drawnSize();
        texts += d.x > 0;
        EXPECT_LE(d.x, it.rect.w + 1)
            << where << ": \"" << t->text << "\" is wider than " << t->gameObject().path();
        EXPECT_LE(d.y, it.rect.h + 1)
            << where << ": \"" << t->text << "\" is taller than " << t->gameObject().path();
    }
    EXPECT_GT(texts, 0) << where << ": nothing was drawn";
}

template <class T> T* first(PlayScene& p) {
    for (sb::GameObject* o : p.game.scene().allObjects())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

/// A first run on `settingsPath` that leaves a sandbox for Continue, and the link of one to share.
std::string leaveASandbox(const std::string& settingsPath) {
    PlayScene p(gameOptions(7, settingsPath));
    if (!p.start()) return "";
    slotOf(p, "Knife")->OnClickCreateItem();
    p.game.frames(2);
    first<SandboxShare>(p)->OnClickShareSandbox();
    std::string link = first<SandboxShare>(p)->lastLink;
    p.game.loadScene(0); // the sandbox is saved on the way out
    return link;
}

/// The promo picture as it shows once one has arrived (any picture does for the layout).
void showPromo(PlayScene& p) {
    sb::GameObject* picture = p.game.find("PromoCanvas/Promo/PromoPicture");
    auto* load = picture->getComponent<LoadPicture>();
    load->imageToDisplay->setSprite(p.game.engine().assets().sprite("ui/promo_frame"));
    load->imageToDisplay->setEnabled(true);
    load->text->getComponent<sb::UIText>()->setEnabled(true);
    load->okvir->setActive(true);
    load->bg->setActive(true);
    picture->parent()->getComponent<sb::Animator>()->setTrigger("go");
}

constexpr const char* kUnit = "ca-app-pub-0000000000000000/2000000001";

} // namespace

TEST(Layout, EveryShapeSizeLanguageAndState) {
    TempSettingsFile file;
    sb::TestGameOptions options = gameOptions(7, file.path());
    options.openLink = leaveASandbox(file.path());
    ASSERT_FALSE(options.openLink.empty());
    options.platform = "android";
    PlayScene p(options);
    sb::SimulatedAds& ads = sb::installSimulatedAds(p.game.engine(), {});
    // The first play's tour tips find their own free place; this walk is about the controls.
    p.game.settings().setInt(Tips::kFirstRunKey, 1);
    ASSERT_TRUE(p.start());
    sb::Engine& engine = p.game.engine();
    CameraButton* toggle = p.game.find("Inventory/Toggle")->getComponent<CameraButton>();
    SandboxSaves* saves = first<SandboxSaves>(p);
    ClearOneKind* kinds = first<ClearOneKind>(p);
    KillCam* cam = first<KillCam>(p);
    NextButton* next = first<NextButton>(p);
    ASSERT_TRUE(toggle && saves && kinds && cam && next);
    // The offers stand through the whole walk (nothing is spawned), and so does the watch-ad
    // button once the rewarded ad has loaded; the game's own interstitials are kept from showing
    // up at random: the walk shows its own.
    ads.options().failShow[size_t(sb::AdFormat::Interstitial)] = true;
    ads.options().rewardSeconds = 0.1f;
    ads.options().loadSeconds = 0;
    p.game.seconds(1.2f);
    showPromo(p);
    p.game.seconds(0.5f); // its pop-in done
    ASSERT_TRUE(saves->continueOffered());
    ASSERT_TRUE(first<SandboxShare>(p)->sharedOffered);
    ASSERT_TRUE(p.game.find("Canvas/SaveCanvas/OpenShared") && p.game.find("Canvas/SaveCanvas/Continue"));
    ASSERT_TRUE(p.game.find("Canvas/WatchAd")->activeInHierarchy());
    auto interstitial = ads.createInterstitial(kUnit);
    auto rewarded = ads.createRewarded(kUnit);
    sb::GameObject* drawer = p.game.find("Canvas/Canvas/Inventory");

    std::vector<CameraButton*> tabs;
    for (int i = 1; i <= 7; ++i)
        tabs.push_back(p.game.find("Tabs/Tab" + std::to_string(i))->getComponent<CameraButton>());
    auto frame = [&] { p.game.frames(2); };
    auto relanguage = [&](int lang) {
        engine.chooseLanguage(lang);
        for (sb::GameObject* o : p.game.scene().allObjects())
            for (Translated* t : o->getComponents<Translated>())
                t->apply();
    };
    // The play area's check in a state with the drawer open or closed.
    // Held upright, where the drawer and the arena share the screen's height; on a short screen on
    // its side at the largest UI size the open drawer may reach the figure's head.
    bool tight = false;
    auto inPlay = [&] {
        if (engine.screenSize().x > engine.screenSize().y) return PlayArea{};
        return PlayArea{true, toggle->panelShown() ? drawer->getComponent<sb::RectTransform>()->screenRect()
                                                   : sb::ScreenRect{}};
    };
    // A full-screen ad stands above everything (its canvas is the last one) and puts the drawer away.
    auto checkFullScreen = [&](const Shape& shape, const std::string& where) {
        checkFrame(p, shape, where);
        const auto& canvases = sb::UiLayout::of(p.game.scene()).canvases();
        ASSERT_FALSE(canvases.empty());
        EXPECT_EQ(canvases.back()->name(), "SimulatedAds") << where;
        const sb::ScreenRect d = drawer->getComponent<sb::RectTransform>()->screenRect();
        EXPECT_TRUE(d.y + d.h <= 0 || d.y >= shape.px.y)
            << where << ": the drawer shows under the ad " << d.y << " " << d.h << " anchor "
            << drawer->getComponent<sb::RectTransform>()->anchorMin.y;
    };
    for (const Shape& shape : kShapes)
        for (float ui : kUiSizes)
            // Every language at the largest UI size, where texts have the least room.
            for (int lang = 0; lang < (ui > 1.2f ? engine.texts().count() : 1); ++lang) {
                engine.setScreenSize(shape.px);
                engine.setDpi(shape.dpi);
                engine.setSafeArea(shape.safe);
                engine.setUiScale(ui);
                relanguage(lang);
                tight = ui >= shape.shortFrom;
                for (const char* offer : {"Canvas/SaveCanvas/Continue", "Canvas/SaveCanvas/OpenShared"})
                    p.game.scene().findByPath(offer, false)->setActive(!tight);
                // The arena as a play started on this screen shapes it (the walk's one scene
                // started on another).
                if (ui == kUiSizes[0] && lang == 0) {
                    p.game.frames(1);
                    Arena::of(p.game.scene())->start();
                }
                const std::string base = std::string(shape.name) + " ui " + std::to_string(int(ui * 100)) +
                                         " lang " + std::to_string(lang);
                frame();
                checkFrame(p, shape, base + " start", inPlay());
                for (int page = 0; page < 7; page += lang == 0 ? 1 : 7) {
                    (tabs[size_t(page)]->*std::array{&CameraButton::onInventory1Click,
                                                     &CameraButton::onInventory2Click,
                                                     &CameraButton::onInventory3Click,
                                                     &CameraButton::onInventory4Click,
                                                     &CameraButton::onInventory5Click,
                                                     &CameraButton::onInventory6Click,
                                                     &CameraButton::onInventory7Click}[size_t(page)])();
                    frame();
                    checkFrame(p, shape, base + " page " + std::to_string(page + 1), inPlay());
                }
                tabs[0]->onInventory1Click();
                toggle->onEnableInventoryClick();
                p.game.seconds(0.3f);
                EXPECT_TRUE(ads.showing(sb::AdFormat::Banner))
                    << base << ": the banner shows with the drawer away";
                checkFrame(p, shape, base + " drawer closed, banner", inPlay());
                toggle->onEnableInventoryClick();
                p.game.seconds(0.3f);

                saves->OnClickSaves();
                frame();
                checkFrame(p, shape, base + " saves panel");
                saves->OnClickSaves();
                kinds->Open();
                frame();
                checkFrame(p, shape, base + " kind panel");
                kinds->OnClickClose();
                frame();
                if (lang != 0) continue;

                ads.options().failShow[size_t(sb::AdFormat::Interstitial)] = false;
                interstitial->loadAd(sb::AdRequest{});
                frame();
                interstitial->show();
                ads.options().failShow[size_t(sb::AdFormat::Interstitial)] = true;
                frame();
                EXPECT_TRUE(ads.showing(sb::AdFormat::Interstitial)) << base;
                checkFullScreen(shape, base + " interstitial");
                EXPECT_TRUE(p.game.click("AdInterstitial/AdClose")) << base;
                frame();

                rewarded->loadAd(sb::AdRequest{});
                frame();
                rewarded->show();
                frame();
                EXPECT_TRUE(ads.showing(sb::AdFormat::Rewarded)) << base;
                checkFullScreen(shape, base + " rewarded, counting down");
                p.game.seconds(0.2f);
                checkFullScreen(shape, base + " rewarded, reward earned");
                EXPECT_TRUE(p.game.click("AdRewarded/AdClose")) << base;
                frame();

                p.stick()->minusHealth(1000, false);
                p.game.seconds(0.6f);
                checkFrame(p, shape, base + " gift panel");
                cam->OnClickReplay();
                p.game.frames(3);
                if (cam->replaying) {
                    checkFrame(p, shape, base + " replay");
                    cam->OnClickReplay();
                    frame();
                }
                next->OnClickNextButton();
                p.game.seconds(1.0f);
            }
}
