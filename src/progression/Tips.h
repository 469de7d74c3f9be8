#pragma once
// Short tips for a newcomer, on the play scene's Canvas.
// - The first play leads through the loop: drag the figure, punch it with quick taps, collect the
//   gift, open the inventory and buy something. Each tip goes as soon as the player has done what
//   it says, "Skip tips" ends them all, and a later run of the game shows none (the stored
//   "tips.firstRun" says the first play has begun).
// - The first time each kind of explosive is spawned, a tip over it says to tap it; once its
//   detonation button shows, a ring pulses round the button until it is first used. Both are
//   remembered per kind in the stored settings.
// A tip never covers a control: it stands beside what it points at, wherever no button (nor an
// object in `avoid`) lies, and is hidden while there is no such place. Only the skip button takes
// a press: the bubbles let every press through to what lies beneath.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIText.h"

namespace stickbox {

class Display;

class Tips : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Tips>& t);

    /// The first-run bubble, its text and its skip button (a child of the bubble).
    sb::ObjectRef tip;
    sb::Ref<sb::UIText> tipText;
    sb::ObjectRef skipButton;
    /// The bubble over a new explosive, and its text.
    sb::ObjectRef itemTip;
    sb::Ref<sb::UIText> itemTipText;
    /// What the player opens the inventory with (the shop tip stands beside it).
    sb::ObjectRef inventoryButton;
    /// The gift panel's Next (the gift tip stands beside it).
    sb::ObjectRef nextButton;
    /// What a tip must not cover besides the buttons (the cash, the gift panel).
    std::vector<sb::ObjectRef> avoid;

    /// The first-run tip showing now ("drag", "punch", "gift", "shop") or empty; the explosive
    /// whose tip shows ("kasikara", ...) or empty. Tests and dumps read them.
    std::string shown, itemShown;
    /// This run leads through the first play.
    bool tour = false;

    void start() override;
    void update(float dt) override;
    void OnClickSkip();
    void validate(std::vector<std::string>& problems) const override;

    /// Stored: the first play has begun (no first-run tips after it).
    static constexpr const char* kFirstRunKey = "tips.firstRun";

  private:
    void followTour(Display& d, float dt);
    void followExplosives(Display& d, float dt);
    /// Puts `panel` next to `anchor` (screen pixels) where it covers nothing it must not; hides it
    /// when there is no such place. `others` are rects it must not cover either.
    bool place(sb::GameObject& panel, sb::Vec2 anchor, const std::vector<sb::ScreenRect>& others);
    /// Adds what a tip must not cover to `out`.
    void obstacles(const sb::GameObject& panel, std::vector<sb::ScreenRect>& out);
    void showTip(const char* key, sb::Vec2 anchor);
    void hide(sb::ObjectRef& panel);

    // The tour's steps, done in this run.
    bool dragged_ = false, punched_ = false, gifted_ = false, bought_ = false;
    bool giftSeen_ = false;
    int punchesAtStart_ = -1;
    int lastCash_ = -1;
    sb::ObjectRef held_; // the figure part held now, and where its hold began
    sb::Vec2 heldFrom_;
    // New explosives: the items already looked at, and the one whose tip shows.
    size_t itemsSeen_ = 0;
    sb::ObjectRef itemFor_;
    float itemFor_seconds_ = 0;
    // The pulse: per kind, the button's clicks when its pulse began (-1: not pulsing).
    int pulseClicks_[4] = {-1, -1, -1, -1};
    // Scratch lists of the placing, kept so that a tip placed every frame allocates nothing.
    std::vector<sb::ScreenRect> blocked_, others_;
    std::vector<sb::Vec2> parts_, centres_, grid_;
    float pulseTime_ = 0;
    // Each bubble's size as the scene made it (the first-run one, the item one).
    sb::Vec2 homeSizes_[2];
};

} // namespace stickbox
