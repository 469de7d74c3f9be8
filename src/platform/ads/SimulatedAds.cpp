/*
 * Plays a made-up ads network inside the engine: the ad objects given to the game record what it
 * asks for, and a per-frame update turns that into loads, a countdown, pictures and events. The
 * ads reach the backend through a shared link while the backend holds them weakly, so either side
 * may go first. A call on an ad only changes state or queues an event; update then ticks the loads
 * and the countdown, matches the overlay to the result and flushes the queue. The rewarded ad
 * alone raises events, while the others change state without reporting back.
 */
#include "platform/ads/SimulatedAds.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string_view>

#include "platform/ads/SimulatedAdView.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WorkerPool.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace sb {

namespace {

// Must stay in the order of AdFormat's values: the index of a name here becomes the index at which
// failLoad and failShow are read with size_t(format).
constexpr std::string_view kFormatNames[] = {"interstitial", "banner", "rewarded"};

// "interstitial,rewarded" -> those entries set (the config has checked the names).
std::array<bool, 3> formatsIn(const std::string& list) {
    std::array<bool, 3> on{};
    size_t begin = 0;
    // "interstitial,rewarded": the first comma is at 12, so the first name is characters 0 to 11
    // and begin becomes 13; no further comma is found, so the rest is the last name, giving {true,
    // false, true}. The `<=` lets a trailing comma yield one empty name, which matches nothing.
    while (begin <= list.size() && !list.empty()) {
        size_t end = list.find(',', begin);
        std::string_view name =
            std::string_view(list).substr(begin, end == std::string::npos ? end : end - begin);
        for (size_t i = 0; i < on.size(); ++i)
            if (name == kFormatNames[i]) on[i] = true;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return on;
}

} // namespace

// The reward time is not read from the config, so it keeps the struct's default of 5 seconds
// unless the caller changes it.
SimulatedAdsOptions SimulatedAdsOptions::fromConfig(const Config& config) {
    SimulatedAdsOptions o;
    o.loadSeconds = config.simulatedAdLoadSeconds();
    o.failLoad = formatsIn(config.str("simulatedAdLoadFails"));
    o.failShow = formatsIn(config.str("simulatedAdShowFails"));
    return o;
}

// ---- the ad objects -----------------------------------------------------------------------------

// How an ad reaches its backend; the backend clears it when it goes, and the ads then do nothing.
struct SimulatedAds::Link {
    SimulatedAds* ads = nullptr;
};

// The simulation side of every ad object: its format, unit and load.
class SimulatedAds::Ad {
  public:
    // requestLoad moves Empty to Loading, and tickLoads ends that in Loaded, or in Empty after a
    // failure. Showing a full-screen ad takes it back to Empty, but a banner stays Loaded once it
    // has loaded.
    enum class State { Empty, Loading, Loaded };
    Ad(std::shared_ptr<Link> link, AdFormat format, std::string unitId)
        : link(std::move(link)), format(format), unitId(std::move(unitId)) {}
    virtual ~Ad() = default;

    void requestLoad() {
        SimulatedAds* sim = link->ads;
        if (!sim) return;
        // Counted before the state is looked at, so a repeated loadAd shows up in loadRequests
        // even though it starts nothing.
        ++sim->loadRequests_[size_t(format)];
        // One load at a time, and a loaded ad is kept until it is shown.
        if (state != State::Empty) return;
        state = State::Loading;
        // Even with loadSeconds at 0 the load ends in a later tickLoads, so loadAd never finishes
        // a load inside the call.
        loadLeft = sim->options_.loadSeconds;
    }
    /// The load has ended; `error` is empty when it succeeded.
    virtual void loadEnded(const std::string& error) { (void)error; }

    std::shared_ptr<Link> link;
    // The backend casts an Ad to its concrete class on the strength of this value alone, so each
    // create method must pair the class with its own format.
    const AdFormat format;
    const std::string unitId;
    State state = State::Empty;
    float loadLeft = 0;
};

// A refused or failed show is silent here: no event tells the game, which can only ask isLoaded.
class SimulatedAds::Interstitial : public InterstitialAd, public Ad {
  public:
    using Ad::Ad;
    void loadAd(const AdRequest&) override { requestLoad(); }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override {
        SimulatedAds* sim = link->ads;
        if (!sim || state != State::Loaded || sim->fullScreenUp()) return;
        // Showing uses the ad up, whether or not it makes it to the screen.
        state = State::Empty;
        if (sim->options_.failShow[size_t(format)]) return;
        // A weak reference: if the game drops its last pointer to the ad while it is up,
        // fullScreenUp turns false and the next syncOverlay hides the picture.
        sim->fullScreen_ = self;
        ++sim->shows_[size_t(format)];
    }
    // Weak because the object holds it itself: a shared pointer here would keep the ad alive
    // forever.
    std::weak_ptr<Ad> self;
};

// Visibility and loading are independent: hide keeps the load, so a later show brings the strip
// back without another loadAd.
class SimulatedAds::Banner : public BannerView, public Ad {
  public:
    using Ad::Ad;
    void loadAd(const AdRequest&) override { requestLoad(); }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool onScreen() const override {
        SimulatedAds* sim = link->ads;
        // failShow is read at every query, so changing the option between frames hides or restores
        // a banner that is already loaded.
        return sim && visible && state == State::Loaded && !sim->options_.failShow[size_t(format)];
    }
    bool visible = true; // a new banner view shows itself once loaded, until hidden
};

class SimulatedAds::Rewarded : public RewardedAd, public Ad {
  public:
    using Ad::Ad;
    void loadAd(const AdRequest&) override { requestLoad(); }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override {
        SimulatedAds* sim = link->ads;
        if (!sim) return;
        // The queued events capture this shared pointer, which keeps the ad alive until its
        // handlers have run, even if the game lets go of it meanwhile.
        std::shared_ptr<Rewarded> me = self.lock();
        auto failed = [&](const char* message) {
            sim->raise([me, m = AdErrorEventArgs{message}] { me->onAdFailedToShow.raise(m); });
        };
        if (state != State::Loaded) return failed(kNotLoadedMessage);
        if (sim->fullScreenUp()) return failed(kBusyMessage);
        // Only past both refusals is the load spent: an ad refused as busy stays Loaded and can be
        // shown later, while one that fails through failShow has to be loaded again.
        state = State::Empty;
        if (sim->options_.failShow[size_t(format)]) return failed(kShowFailedMessage);
        sim->fullScreen_ = self;
        // The countdown belongs to the backend, which is enough because one full-screen ad is up
        // at a time. Each show must reset all three fields: with rewardPaid_ left true,
        // tickFullScreen would return at once and a second ad would never pay.
        sim->rewardLeft_ = sim->options_.rewardSeconds;
        sim->rewardPaid_ = false;
        sim->rewardSoundPlayed_ = false;
        ++sim->shows_[size_t(format)];
        sim->raise([me] { me->onAdOpening.raise(); });
    }
    void loadEnded(const std::string& error) override {
        SimulatedAds* sim = link->ads;
        std::shared_ptr<Rewarded> me = self.lock();
        if (!sim || !me) return;
        if (error.empty())
            sim->raise([me] { me->onAdLoaded.raise(); });
        else
            sim->raise([me, e = AdErrorEventArgs{error}] { me->onAdFailedToLoad.raise(e); });
    }
    std::weak_ptr<Rewarded> self;
};

// ---- the backend --------------------------------------------------------------------------------

SimulatedAds::SimulatedAds(Engine& engine, SimulatedAdsOptions options)
    : engine_(engine), options_(options), link_(std::make_shared<Link>()) {
    link_->ads = this;
}

SimulatedAds::~SimulatedAds() {
    // Ads the game still holds do nothing from now on.
    link_->ads = nullptr;
}

// The returned pointer is the owner and ads_ keeps only a weak one. `self` is filled in here
// because no shared pointer to the ad exists yet while its constructor runs.
std::shared_ptr<InterstitialAd> SimulatedAds::createInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<Interstitial>(link_, AdFormat::Interstitial, adUnitId);
    ad->self = ad;
    ads_.push_back(ad);
    return ad;
}

// The size and position are ignored: every banner is drawn as the same strip at the top.
std::shared_ptr<BannerView> SimulatedAds::createBanner(const std::string& adUnitId, AdSize, AdPosition) {
    auto ad = std::make_shared<Banner>(link_, AdFormat::Banner, adUnitId);
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedAd> SimulatedAds::createRewarded(const std::string& adUnitId) {
    auto ad = std::make_shared<Rewarded>(link_, AdFormat::Rewarded, adUnitId);
    ad->self = ad;
    ads_.push_back(ad);
    return ad;
}

bool SimulatedAds::fullScreenUp() const {
    return !fullScreen_.expired();
}

// Any banner on screen is enough, so several loaded banners share the one strip and it goes only
// when none of them is showing.
bool SimulatedAds::showing(AdFormat format) const {
    if (format == AdFormat::Banner) {
        for (const auto& w : ads_)
            if (auto ad = w.lock();
                ad && ad->format == AdFormat::Banner && static_cast<Banner&>(*ad).onScreen())
                return true;
        return false;
    }
    auto full = fullScreen_.lock();
    return full && full->format == format;
}

float SimulatedAds::rewardSecondsLeft() const {
    return showing(AdFormat::Rewarded) && !rewardPaid_ ? rewardLeft_ : 0;
}

// The ad is taken down at once, but onAdClosed waits in the queue for the next flush. Closing a
// rewarded ad before its countdown ends forfeits the reward, since tickFullScreen no longer finds
// the ad.
void SimulatedAds::closeFullScreen() {
    std::shared_ptr<Ad> full = fullScreen_.lock();
    fullScreen_.reset();
    if (full && full->format == AdFormat::Rewarded) {
        auto me = std::static_pointer_cast<Rewarded>(std::shared_ptr<Ad>(full));
        raise([me] { me->onAdClosed.raise(); });
    }
}

// The ticks come first so that the overlay draws this frame's results. Events go last, after every
// step here that reads or changes the ads, because their handlers may call back into them.
void SimulatedAds::update(Scene& scene, float dt) {
    tickLoads(dt);
    tickFullScreen(dt);
    syncOverlay(scene);
    flushEvents();
}

void SimulatedAds::tickLoads(float dt) {
    // Ads the game has let go of are forgotten.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    // loadEnded at most queues an event, so no handler runs inside this loop and ads_ cannot grow
    // while it is walked.
    for (const auto& w : ads_) {
        std::shared_ptr<Ad> ad = w.lock();
        if (!ad || ad->state != Ad::State::Loading) continue;
        // With loadSeconds 1 and dt 0.25 the fourth tick brings this to 0 and ends the load.
        ad->loadLeft -= dt;
        if (ad->loadLeft > 0) continue;
        std::string error;
        // A malformed unit id is reported ahead of failLoad, so it gives the same message whatever
        // the options say.
        if (!isAdUnitId(ad->unitId))
            error = "Invalid ad unit id \"" + ad->unitId + "\": expected ca-app-pub-<16 digits>/<10 digits>";
        else if (options_.failLoad[size_t(ad->format)])
            error = kNoFillMessage;
        // A failed load returns to Empty, which lets the game call loadAd again.
        ad->state = error.empty() ? Ad::State::Loaded : Ad::State::Empty;
        ad->loadEnded(error);
    }
}

void SimulatedAds::tickFullScreen(float dt) {
    std::shared_ptr<Ad> full = fullScreen_.lock();
    // An interstitial has no clock and stays until closed. The rewardPaid_ test makes the reward
    // come once per show, however long the ad then stays up.
    if (!full || full->format != AdFormat::Rewarded || rewardPaid_) return;
    rewardLeft_ -= dt;
    if (rewardLeft_ > 0) return;
    rewardLeft_ = 0;
    rewardPaid_ = true;
    auto me = std::static_pointer_cast<Rewarded>(full);
    raise([me] { me->onUserEarnedReward.raise(Reward{"reward", 1}); });
}

// Runs nothing itself: callers can raise from the middle of a state change, and the handlers see
// the finished state at the flush.
void SimulatedAds::raise(std::function<void()> event) {
    outbox_.push_back(std::move(event));
}

// Hands the queued events to a worker and blocks the calling thread until they have run. A handler
// must therefore never wait for the main thread, or both would stop for good.
void SimulatedAds::flushEvents() {
    if (outbox_.empty()) return;
    // One job for the frame's events keeps them in the order they happened.
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared rather than on the stack: the waiting thread may return as soon as `done` is set and
    // the mutex released, while the worker is still leaving Signal's destructor.
    auto done = std::make_shared<Done>();
    // Marks the job done however it ends, even when a shutting-down pool drops it unrun.
    struct Signal {
        std::shared_ptr<Done> d;
        explicit Signal(std::shared_ptr<Done> d) : d(std::move(d)) {}
        Signal(Signal&&) = default;
        ~Signal() {
            // A moved-from Signal has no Done left and must not report the job as finished.
            if (!d) return;
            std::lock_guard lock(d->mutex);
            d->done = true;
            d->cv.notify_all();
        }
    };
    auto events = std::make_shared<std::vector<std::function<void()>>>(std::move(outbox_));
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. Events that
    // handlers raise during the job land in this emptied queue and go out with the next flush.
    outbox_.clear();
    auto signal = std::make_shared<Signal>(done);
    bool queued = engine_.workers().submit([events, signal](std::stop_token) mutable {
        for (auto& e : *events)
            e();
        // Reports completion as soon as the handlers are through, instead of whenever the pool
        // destroys the job object.
        signal.reset();
    });
    // This thread's own reference has to go before the wait: while it lived, Signal's destructor
    // could not run and the wait below would never end.
    signal.reset();
    // A refused job takes its events with it, and there is nothing to wait for.
    if (!queued) return;
    std::unique_lock lock(done->mutex);
    // The predicate covers a job that finished before the wait began, as well as spurious wakeups.
    done->cv.wait(lock, [&] { return done->done; });
}

// ---- on screen ----------------------------------------------------------------------------------

namespace {

// The full-screen art is drawn for a 1280x720 screen, the banner's at two pixels a dp; rects below
// are in the art's pixels, from its top left. SimulatedAdView fits both to the screen.
constexpr Vec2 kScreen{SimulatedAdView::kCardWidth, SimulatedAdView::kCardHeight};
// 640x100 art pixels at two to a dp make the standard 320x50 dp.
constexpr Vec2 kBannerArt{SimulatedAdView::kBannerArtWidth, 100};

GameObject* uiChild(Scene& scene, GameObject* parent, const std::string& name) {
    GameObject* o = scene.createObject(name);
    o->setParent(parent);
    return o;
}

// Anchors are fractions of the parent's rect and the pivot of the object's own, with y pointing
// up: {0.5, 1} for all three hangs a rect from the middle of its parent's top edge, as the banner
// strip does.
RectTransform* rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 at) {
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = size;
    r->anchoredPosition = at;
    return r;
}

// A rect inside a picture, given in the picture's pixels from its top left.
RectTransform* inArt(GameObject* o, float x, float y, float w, float h) {
    // Picture coordinates grow downwards and anchored positions upwards, hence the minus: the
    // banner's "SHOP" text at (498, 16) is placed at (498, -16) from the top left.
    return rect(o, {0, 1}, {0, 1}, {0, 1}, {w, h}, {x, -y});
}

// The whole parent's rect.
RectTransform* stretch(GameObject* o) {
    return rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

UIImage* image(GameObject* o, SpritePtr sprite, Color color = {1, 1, 1, 1}, bool raycast = true) {
    auto* i = o->addComponent<UIImage>();
    i->sprite = std::move(sprite);
    i->color = color;
    i->raycastTarget = raycast;
    return i;
}

UIText* text(GameObject* o, std::string s, int size, Color color, bool bold,
             TextAlignment align = TextAlignment::Center) {
    auto* t = o->addComponent<UIText>();
    t->text = std::move(s);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = align;
    return t;
}

UIText* text(RectTransform* r, std::string s, int size, Color color, bool bold,
             TextAlignment align = TextAlignment::Center) {
    return text(&r->gameObject(), std::move(s), size, color, bold, align);
}

constexpr Color kInk{0.13f, 0.11f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackdrop{0.1f, 0.06f, 0.18f, 1};

} // namespace

// Builds all three ads at once, each inactive, and fills two sets of handles: the view's, for
// fitting to the screen, and this class's, for switching and updating in syncOverlay.
void SimulatedAds::buildOverlay(Scene& scene) {
    AssetLibrary& art = engine_.assets();
    GameObject* root = scene.createObject("SimulatedAds");
    root->addComponent<Canvas>();
    auto* view = root->addComponent<SimulatedAdView>();
    auto* sound = root->addComponent<AudioSource>();
    sound->clip = art.clip("ad_reward");
    root_ = root;
    // The handler is bound by name, so both strings must match what SimulatedAdView is registered
    // under, and the view has to sit on this same root object.
    const std::vector<HandlerBinding> close{{ObjectRef(root), "SimulatedAdView", "Close", ""}};
    // The view puts the close buttons in the screen's corner; the sizes here are its.
    auto closeButton = [&](GameObject* parent) {
        GameObject* b = uiChild(scene, parent, "AdClose");
        inArt(b, 0, 0, SimulatedAdView::kCloseUnits, SimulatedAdView::kCloseUnits);
        image(b, art.sprite("ui/ad_close"));
        b->addComponent<UIButton>()->onClick = close;
        return b;
    };

    // The banner: the standard banner's strip at the top, centred.
    {
        GameObject* strip = uiChild(scene, root, "AdBanner");
        rect(strip, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, kBannerArt, {0, 0});
        image(strip, art.sprite("ui/ad_banner"));
        text(inArt(uiChild(scene, strip, "Headline"), 120, 16, 346, 64), "Boing Boots: bounce twice as high!",
             22, kInk, true);
        text(inArt(uiChild(scene, strip, "Shop"), 498, 16, 120, 58), "SHOP", 26, kWhite, true);
        strip->setActive(false);
        banner_ = strip;
        view->banner = strip;
    }

    // A full-screen ad: a dark backdrop that takes every press, and the card centred on it.
    auto fullScreen = [&](const std::string& name, const char* sprite) {
        GameObject* ad = uiChild(scene, root, name);
        stretch(ad);
        image(ad, nullptr, kBackdrop);
        GameObject* card = uiChild(scene, ad, "Card");
        rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, kScreen, {0, 0});
        image(card, art.sprite(sprite));
        ad->setActive(false);
        // Callers get the card, for placing the art's texts; the ad object that is switched on and
        // off is its parent.
        return card;
    };

    {
        GameObject* card = fullScreen("AdInterstitial", "ui/ad_interstitial");
        text(inArt(uiChild(scene, card, "Headline"), 676, 136, 528, 60), "FIZZ ROCKET", 40,
             {0.62f, 0.07f, 0.24f, 1}, true);
        text(inArt(uiChild(scene, card, "Body"), 696, 204, 488, 100),
             "The soda with lift-off: twice the fizz, zero gravity.", 27, kInk, false);
        text(inArt(uiChild(scene, card, "Install"), 744, 444, 392, 102), "DRINK UP!", 40, kWhite, true);
        view->interstitialCard = card;
        view->interstitialClose = closeButton(card->parent());
        interstitial_ = card->parent();
    }

    {
        GameObject* card = fullScreen("AdRewarded", "ui/ad_rewarded");
        view->rewardedCard = card;
        GameObject* ring = uiChild(scene, card->parent(), "Countdown");
        inArt(ring, 0, 0, SimulatedAdView::kCloseUnits, SimulatedAdView::kCloseUnits);
        // Takes no presses itself, so a press on the countdown falls to the backdrop behind it and
        // not to the game.
        image(ring, art.sprite("ui/ad_countdown"), {1, 1, 1, 1}, false);
        countdown_ = text(ring, "5", 44, kWhite, true);
        countdownRing_ = ring;
        view->countdown = ring;
        text(inArt(uiChild(scene, card, "Headline"), 370, 566, 650, 62), "BOING BOOTS", 40, kWhite, true,
             TextAlignment::Left);
        status_ = text(inArt(uiChild(scene, card, "Status"), 370, 626, 650, 56), "", 27, {1, 0.88f, 0.45f, 1},
                       false, TextAlignment::Left);
        // Shares its corner with the countdown; syncOverlay keeps just one of the two active.
        rewardClose_ = closeButton(card->parent());
        view->rewardedClose = rewardClose_;
        rewarded_ = card->parent();
    }
}

void SimulatedAds::syncOverlay(Scene& scene) {
    const bool banner = showing(AdFormat::Banner);
    const bool interstitial = showing(AdFormat::Interstitial);
    const bool rewarded = showing(AdFormat::Rewarded);
    GameObject* root = root_.get();
    // An overlay left in another scene counts as none, so a fresh one is built in this scene and
    // the handles are pointed at it.
    if (root && root->scene() != &scene) root = nullptr;
    if (!root) {
        // Nothing is built before something has to show.
        if (!banner && !interstitial && !rewarded) return;
        buildOverlay(scene);
        root = root_.get();
    }
    auto setActive = [](const ObjectRef& o, bool on) {
        // Acts only on a change, so an object already in the wanted state is not switched again
        // each frame.
        if (o && o->activeSelf() != on) o->setActive(on);
    };
    setActive(banner_, banner);
    setActive(interstitial_, interstitial);
    setActive(rewarded_, rewarded);
    if (!rewarded) return;
    setActive(countdownRing_, !rewardPaid_);
    setActive(rewardClose_, rewardPaid_);
    // Rounded up, so 4.2 seconds left reads "5" and 0.1 reads "1": the count does not reach 0
    // while there is still time to watch.
    if (countdown_) countdown_->setText(std::to_string(int(std::ceil(rewardLeft_))));
    if (status_)
        status_->setText(rewardPaid_ ? "Reward earned! You can close the ad now."
                                     : "Keep watching to earn your reward");
    // syncOverlay runs every frame while the paid ad stays up; the flag keeps the sound to one
    // play per show.
    if (rewardPaid_ && !rewardSoundPlayed_) {
        rewardSoundPlayed_ = true;
        if (auto* sound = root->getComponent<AudioSource>()) sound->play();
    }
}

// ---- installing ---------------------------------------------------------------------------------

namespace {

/// Runs the simulated ads' clock after the per-frame steps, so what a frame's handlers asked for
/// shows in its own picture.
class SimulatedAdsClock : public Subsystem {
  public:
    explicit SimulatedAdsClock(SimulatedAds& ads) : ads_(ads) {}
    void afterUpdate(Scene& scene, float dt) override { ads_.update(scene, dt); }

  private:
    SimulatedAds& ads_;
};

} // namespace

SimulatedAds& installSimulatedAds(Engine& engine, SimulatedAdsOptions options) {
    auto ads = std::make_unique<SimulatedAds>(engine, options);
    // Taken before the move: ownership passes to the engine but the object stays at its address.
    // The clock keeps only this reference, so the ads must live for as long as the clock runs.
    SimulatedAds& out = *ads;
    engine.setAds(std::move(ads));
    engine.addSubsystem(std::make_unique<SimulatedAdsClock>(out));
    return out;
}

} // namespace sb
