/*
 * Records the local pose of moving bodies into a ring of frames, stops when the figure dies, and
 * plays the ring back while time is held. In running frames update drives the recording: record
 * frees the slots of destroyed objects, finds new ones and writes one row of samples. In held
 * frames heldFrame drives the replay through beginReplay, showFrame and endReplay; the posing
 * calls use the same three without the clock. Recording and replay share the slot numbers, so a
 * replay must end before recording goes on, and update sees to that first.
 */
#include "sandbox/KillCam.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Display.h"
#include "figure/Stick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"

namespace stickbox {

using namespace sb;

namespace {
// Compares unequal even to itself, so absence has to be tested with isnan. Only x carries the
// mark.
constexpr float kAbsent = std::numeric_limits<float>::quiet_NaN();

/// Home of an address in a table of `mask + 1` entries.
size_t homeOf(const GameObject* o, size_t mask) {
    // Aligned addresses share their low bits and would crowd into few entries; the multiplication
    // spreads them and the upper half of the product is used. The table size is a power of two, so
    // the mask replaces a modulo.
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(o)) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 32) & mask;
}

// Counts `top` itself as under it. With a null `top` the answer is false for every object.
bool isUnder(const GameObject* o, const GameObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}
} // namespace

// Must follow the sizes resize allocates. With 2048 objects and 180 frames the poses alone take
// 2048 * 180 * 12 = 4,423,680 bytes, and the look-up table has 4096 entries.
int KillCam::bytesFor(int objects, int frames) {
    size_t table = 1;
    while (table < size_t(objects) * 2)
        table <<= 1;
    const size_t total = size_t(objects) * size_t(frames) * sizeof(Pose) + size_t(frames) * sizeof(uint64_t) +
                         size_t(objects) * (sizeof(Slot) + sizeof(int) + sizeof(char)) + table * sizeof(int);
    return int(std::min<size_t>(total, size_t(std::numeric_limits<int>::max())));
}

void KillCam::awake() {
    resize(capacity, frameCapacity);
    if (overlay) overlay->setActive(false);
    showReplayButton(false);
}

// A running replay is ended first, because its saved poses refer to slots that are about to be
// wiped. The clamped sizes are written back to the public fields, so those show what was really
// allocated.
void KillCam::resize(int objects, int frames) {
    if (replaying) endReplay();
    // The whole buffer is made here, once: recording a frame only writes into it.
    capacity = capacity_ = std::clamp(objects, 1, 100000);
    // Two frames are the least a replay can run between.
    frameCapacity = frameCapacity_ = std::clamp(frames, 2, 3600);
    samples_.assign(size_t(capacity_) * size_t(frameCapacity_), Pose{kAbsent, 0, 0});
    frameNo_.assign(size_t(frameCapacity_), 0);
    slots_.assign(size_t(capacity_), Slot{});
    freeSlots_.clear();
    // Room for every slot up front, so release never has to allocate while a frame is recorded.
    freeSlots_.reserve(size_t(capacity_));
    present_.assign(size_t(capacity_), 0);
    // At least twice as many entries as slots keeps the table at most half full. The probing loops
    // in slotOf and track rely on this: they stop only at an empty entry.
    size_t table = 1;
    while (table < size_t(capacity_) * 2)
        table <<= 1;
    table_.assign(table, 0);
    bytes = bytesFor(capacity_, frameCapacity_);
    highWater_ = 0;
    head_ = 0;
    frameCount_ = 0;
    overflowLogged_ = false;
    frozen_ = false;
    recording = true;
    framesHeld = 0;
    objectsRecorded = 0;
}

void KillCam::onDestroy() {
    // The engine was given this component as its listener, so it is withdrawn before the component
    // is gone.
    if (replaying || requested_) engine().setHeldFrameListener(nullptr, nullptr);
}

Stick* KillCam::currentStick() const {
    Display* d = Display::of(scene());
    return d ? Stick::ofPart(d->stickBody.get()) : nullptr;
}

void KillCam::showReplayButton(bool on) {
    if (GameObject* b = replayButton.get())
        if (b->activeSelf() != on) b->setActive(on);
}

void KillCam::update(float) {
    // Time ran on under a replay (something let go of the hold): put everything back first, so that
    // nothing is stepped from a replayed pose. The frame of the click itself still runs whole.
    if (replaying) endReplay();
    // The click's own frame may still reach this point and must keep the request. Reaching it in a
    // later frame means time was not held after all, so the request is dropped.
    if (requested_ && engine().frameCount() != requestFrame_) {
        requested_ = false;
        engine().setHeldFrameListener(nullptr, nullptr);
    }
    // A missing figure keeps a frozen buffer frozen, but does not freeze one that is recording.
    Stick* stick = currentStick();
    if (frozen_) {
        // Frozen until a live figure stands again (Next made a fresh one).
        if (!stick || !stick->stay) {
            showReplayButton(framesHeld > 1);
            return;
        }
        restartRecording();
    }
    // Comes before the death test, so that the fatal frame is itself in the buffer.
    record();
    if (stick && !stick->stay) {
        // The killing blow landed in this frame: keep the frames up to it.
        frozen_ = true;
        recording = false;
        showReplayButton(framesHeld > 1);
    }
}

void KillCam::restartRecording() {
    frozen_ = false;
    recording = true;
    // Emptying the ring needs only this count. The slots, head_ and frameCount_ carry on, so each
    // slot's firstFrame still compares correctly with the rows written later.
    framesHeld = 0;
    showReplayButton(false);
}

// Walks from the address's home entry until the key or an empty entry turns up; -1 means not
// recorded. Entries hold slot + 1 because 0 marks an empty one. resize must have made the table.
int KillCam::slotOf(const GameObject* o) const {
    const size_t mask = table_.size() - 1;
    for (size_t i = homeOf(o, mask); table_[i] != 0; i = (i + 1) & mask)
        if (slots_[size_t(table_[i] - 1)].key == o) return table_[i] - 1;
    return -1;
}

// The caller must have checked that the object has no slot yet, or it would be entered twice.
// Freed slots are used up before highWater_ grows, which keeps the loops over the slots short.
void KillCam::track(GameObject& o) {
    int s;
    if (!freeSlots_.empty()) {
        s = freeSlots_.back();
        freeSlots_.pop_back();
    } else if (highWater_ < capacity_) {
        s = highWater_++;
    } else {
        if (!overflowLogged_) {
            overflowLogged_ = true;
            engine().log().info("kill cam: all ", capacity_,
                                " slots are taken; objects beyond them are not recorded");
        }
        return;
    }
    Slot& slot = slots_[size_t(s)];
    slot.object = &o;
    slot.key = &o;
    // record has already counted the current frame, so this equals the number its row will get.
    // Older rows of a reused slot belong to the previous object and are told apart by it.
    slot.firstFrame = frameCount_;
    slot.used = true;
    const size_t mask = table_.size() - 1;
    size_t i = homeOf(&o, mask);
    while (table_[i] != 0)
        i = (i + 1) & mask;
    table_[i] = s + 1;
    ++objectsRecorded;
}

// The object may already be destroyed here, so its entry is found by the stored address, which is
// never dereferenced.
void KillCam::release(int s) {
    // Linear probing with backward-shift deletion: no tombstones, so look-ups stay short forever.
    const size_t mask = table_.size() - 1;
    size_t i = homeOf(slots_[size_t(s)].key, mask);
    while (table_[i] != s + 1)
        i = (i + 1) & mask;
    table_[i] = 0;
    for (size_t j = (i + 1) & mask; table_[j] != 0; j = (j + 1) & mask) {
        const size_t k = homeOf(slots_[size_t(table_[j] - 1)].key, mask);
        // An entry may stay if its home lies after the gap i and no later than its place j, going
        // round the table. With 8 entries, a gap at 6 and an entry at 1, homes 7, 0 and 1 stay;
        // home 5 must move into the gap, or a look-up starting there would stop at the gap and
        // miss it.
        const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (stays) continue;
        table_[i] = table_[j];
        table_[j] = 0;
        i = j;
    }
    slots_[size_t(s)] = Slot{};
    freeSlots_.push_back(s);
    --objectsRecorded;
}

// Descends through active children even when the object itself has no moving body, so a body
// deeper in the hierarchy is found too. An object that already has a slot keeps it, whatever its
// body becomes later.
void KillCam::discover(GameObject& o) {
    if (auto* rb = o.getComponent<Rigidbody2D>())
        if (rb->enabled() && rb->bodyType() != BodyType::Static && slotOf(&o) < 0) track(o);
    for (GameObject* c : o.children())
        if (c->activeInHierarchy()) discover(*c);
}

void KillCam::record() {
    ++frameCount_;
    // A destroyed object's slot is free at once: a slot's samples count only from its firstFrame.
    for (int s = 0; s < highWater_; ++s)
        if (slots_[size_t(s)].used && !slots_[size_t(s)].object) release(s);
    // Runs after the releases, because a new object can occupy the address of a destroyed one and
    // would otherwise be taken for it. Roots with a Canvas are skipped with everything under them.
    for (GameObject* root : scene().roots())
        if (root->activeInHierarchy() && !root->getComponent<Canvas>()) discover(*root);

    // One row holds a full frame, indexed by slot. Slots from highWater_ up have had no object yet
    // and are left unwritten.
    Pose* row = &samples_[size_t(head_) * size_t(capacity_)];
    for (int s = 0; s < highWater_; ++s) {
        const GameObject* o = slots_[size_t(s)].object.get();
        if (!o || !o->activeInHierarchy()) {
            row[s].x = kAbsent;
            continue;
        }
        const Vec3 p = o->localPosition();
        row[s] = Pose{p.x, p.y, o->localEulerAngles().z};
    }
    frameNo_[size_t(head_)] = frameCount_;
    head_ = (head_ + 1) % frameCapacity_;
    framesHeld = std::min(framesHeld + 1, frameCapacity_);
}

// Turns an age-ordered index (0 the oldest) into a place in the ring. With 180 frames, all held,
// and head_ at 10, the oldest is at 10 and held frame 175 is at (10 + 175) % 180 = 5.
int KillCam::ringIndex(int held) const {
    const int oldest = (head_ - framesHeld + frameCapacity_) % frameCapacity_;
    return (oldest + held) % frameCapacity_;
}

bool KillCam::sample(int held, int s, Pose& out) const {
    if (held < 0 || held >= framesHeld) return false;
    const int r = ringIndex(held);
    // The row was written before this object took the slot, so the sample in it is not its own.
    if (frameNo_[size_t(r)] < slots_[size_t(s)].firstFrame) return false;
    out = samples_[size_t(r) * size_t(capacity_) + size_t(s)];
    return !std::isnan(out.x);
}

bool KillCam::sampleAt(const GameObject& object, int frame, Vec2& position, float& rotation) const {
    const int s = slotOf(&object);
    Pose p;
    if (s < 0 || !slots_[size_t(s)].object || !sample(frame, s, p)) return false;
    position = {p.x, p.y};
    rotation = p.rotation;
    return true;
}

void KillCam::OnClickReplay() {
    if (posing_) return; // the clip maker has the frames; its own end restores them
    if (replaying) {
        endReplay();
        return;
    }
    // Without the freeze the buffer would still be changing, and with fewer than two frames there
    // is nothing to play.
    if (requested_ || !frozen_ || framesHeld < 2) return;
    Display* d = Display::of(scene());
    // As with Next: a player still tapping the dying figure must not start it by accident.
    Animator* anim = d && d->giftUI ? d->giftUI->getComponent<Animator>() : nullptr;
    if (anim && anim->isPlaying() && anim->currentClip() == "go") return;
    // The replay begins on the next frame, the first one that holds time: the rest of this frame
    // (its physics step included) still runs as it would have.
    requested_ = true;
    requestFrame_ = engine().frameCount();
    // Read before the hold is set; otherwise endReplay would leave the game held for good.
    heldBefore_ = engine().timeHeld();
    engine().setTimeHeld(true);
    engine().setHeldFrameListener(this, this);
}

// Starts at once instead of waiting for a held frame, and installs no listener, so the playhead
// does not advance by itself. The oldest frame is already posed when this returns true.
bool KillCam::beginPosing() {
    if (replaying || requested_ || !frozen_ || framesHeld < 2) return false;
    heldBefore_ = engine().timeHeld();
    engine().setTimeHeld(true);
    beginReplay();
    posing_ = true;
    return true;
}

void KillCam::poseAt(float at) {
    if (posing_) showFrame(at);
}

void KillCam::endPosing() {
    if (posing_) endReplay();
}

// The first held frame only begins the replay and shows frame 0; the clock moves from the next
// one.
void KillCam::heldFrame(float realDt) {
    if (requested_) {
        beginReplay();
        return;
    }
    if (!replaying) return;
    // Counts in recorded frames, taken as 60 a second. At speed 0.25 a real frame of 1/60 s
    // advances 0.25, so 180 held frames last 179 / 0.25 = 716 real frames, about 12 s.
    playhead_ += realDt * 60.0f * playbackSpeed;
    if (playhead_ >= float(framesHeld - 1)) {
        endReplay();
        return;
    }
    showFrame(playhead_);
}

// Files each sprite under the nearest recorded object above it, so parts without a body of their
// own appear and vanish with that object. The enabled state is noted before showFrame changes it.
void KillCam::collectRenderers(GameObject& o, int s) {
    for (SpriteRenderer* r : o.getComponents<SpriteRenderer>())
        hidden_.push_back({s, r, r->enabled()});
    for (GameObject* c : o.children())
        if (slotOf(c) < 0) collectRenderers(*c, s); // a recorded child shows and hides on its own
}

void KillCam::beginReplay() {
    requested_ = false;
    replaying = true;
    playhead_ = 0;
    saved_.clear();
    hidden_.clear();
    inert_.clear();
    for (int s = 0; s < highWater_; ++s) {
        GameObject* o = slots_[size_t(s)].object.get();
        if (!o) continue;
        // Inactive objects are saved as well, since they may have been active in the recorded
        // frames and will then be posed.
        const Vec3 p = o->localPosition();
        saved_.push_back({s, {p.x, p.y}, o->localEulerAngles().z});
        collectRenderers(*o, s);
    }
    // Only the skip tap answers meanwhile: no button (nor its key) may change the world under the
    // replay. Buttons that were inert already are left alone.
    const GameObject* own = overlay.get();
    // With no overlay assigned, every interactable button goes inert. Only buttons that were
    // interactable are listed, so endReplay can switch them all back on without a stored value.
    for (GameObject* o : scene().allObjects())
        if (auto* b = o->getComponent<UIButton>(); b && b->interactable && !isUnder(o, own)) {
            b->interactable = false;
            inert_.push_back({b});
        }
    if (Display* d = Display::of(scene()))
        if (GameObject* panel = d->giftUI.get()) {
            // The panel is scaled to nothing and stays active; its true scale is kept for
            // endReplay.
            panelScale_ = panel->localScale();
            panel->setLocalScale({0, 0, panelScale_.z});
        }
    for (const ObjectRef& r : hideDuringReplay)
        if (GameObject* o = r.get(); o && o->activeSelf()) {
            // Only objects that were showing are noted, so the end of the replay does not reveal
            // one that was hidden before.
            o->setActive(false);
            hiddenForReplay_.push_back(o);
        }
    if (GameObject* o = overlay.get()) o->setActive(true);
    showFrame(0);
}

// Blends the two recorded frames around `at`. For 2.25 these are frames 2 and 3 with t = 0.25, so
// an x going from 10 to 14 is shown at 11. On the last frame, or past it, both are the same frame
// and the blend changes nothing.
void KillCam::showFrame(float at) {
    const int k0 = std::clamp(int(std::floor(at)), 0, framesHeld - 1);
    const int k1 = std::min(k0 + 1, framesHeld - 1);
    const float t = at - float(k0);
    for (const Saved& sv : saved_) {
        GameObject* o = slots_[size_t(sv.slot)].object.get();
        Pose a, b;
        const bool here = o && sample(k0, sv.slot, a);
        present_[size_t(sv.slot)] = here;
        if (!here) continue;
        // An object that is absent in the following frame has nothing to blend towards and keeps
        // its last pose until then.
        if (sample(k1, sv.slot, b)) {
            a.x += (b.x - a.x) * t;
            a.y += (b.y - a.y) * t;
            a.rotation += (b.rotation - a.rotation) * t;
        }
        o->setLocalPoseQuietly({a.x, a.y}, a.rotation);
    }
    for (const Hidden& h : hidden_)
        if (SpriteRenderer* r = h.renderer.get()) {
            // Presence alone is not enough: a sprite that was switched off when the replay began
            // stays off throughout.
            const bool on = h.wasEnabled && present_[size_t(h.slot)];
            if (r->enabled() != on) r->setEnabled(on);
        }
    if (RectTransform* bar = progress.get())
        bar->anchorMax.x = framesHeld > 1 ? std::clamp(at / float(framesHeld - 1), 0.0f, 1.0f) : 1.0f;
}

// Undoes beginReplay in full and serves every way out: the natural end, a skip, the end of posing,
// a resize, or time running on. Objects, renderers and buttons destroyed meanwhile are passed
// over.
void KillCam::endReplay() {
    // Exactly the poses the replay began with; bodies were never moved, so they agree again.
    for (const Saved& sv : saved_)
        if (GameObject* o = slots_[size_t(sv.slot)].object.get())
            o->setLocalPoseQuietly(sv.position, sv.rotation);
    for (const Hidden& h : hidden_)
        if (SpriteRenderer* r = h.renderer.get())
            if (r->enabled() != h.wasEnabled) r->setEnabled(h.wasEnabled);
    for (const Inert& i : inert_)
        if (UIButton* b = i.button.get()) b->interactable = true;
    if (Display* d = Display::of(scene()))
        if (GameObject* panel = d->giftUI.get()) panel->setLocalScale(panelScale_);
    if (GameObject* o = overlay.get()) o->setActive(false);
    for (const ObjectRef& r : hiddenForReplay_)
        if (GameObject* o = r.get()) o->setActive(true);
    hiddenForReplay_.clear();
    saved_.clear();
    hidden_.clear();
    inert_.clear();
    replaying = false;
    posing_ = false;
    engine().setHeldFrameListener(nullptr, nullptr);
    // Goes back to the earlier state rather than simply letting go, so a game that was already
    // paused stays paused.
    engine().setTimeHeld(heldBefore_);
}

// Unset references are accepted, as the rest of the code copes without a button or an overlay;
// only a set one that lacks its UIButton or binding is reported.
void KillCam::validate(std::vector<std::string>& problems) const {
    if (replayButton) {
        const UIButton* b = replayButton->getComponent<UIButton>();
        bool bound = false;
        if (b)
            for (const HandlerBinding& h : b->onClick)
                bound = bound || h.handler == "OnClickReplay";
        if (!bound)
            problems.push_back("replayButton: \"" + replayButton->name() +
                               "\" needs a UIButton bound to OnClickReplay");
    }
    if (overlay && !overlay->getComponent<UIButton>())
        problems.push_back("overlay: \"" + overlay->name() +
                           "\" needs a UIButton (the tap that skips the replay)");
}

} // namespace stickbox

void stickbox::KillCam::reflect(sb::TypeBuilder<KillCam>& t) {
    // The limits for capacity and frameCapacity match the clamps in resize and should change
    // together with them. The handler name below is also the one validate looks for in the
    // button's bindings.
    t.field("capacity", &KillCam::capacity)
        .range(1, 100000)
        .field("frameCapacity", &KillCam::frameCapacity)
        .range(2, 3600)
        .field("playbackSpeed", &KillCam::playbackSpeed)
        .positive(1)
        .field("replayButton", &KillCam::replayButton)
        .field("overlay", &KillCam::overlay)
        .field("hideDuringReplay", &KillCam::hideDuringReplay)
        .field("progress", &KillCam::progress)
        .field("recording", &KillCam::recording)
        .field("framesHeld", &KillCam::framesHeld)
        .range(0, INT_MAX)
        .field("replaying", &KillCam::replaying)
        .field("objectsRecorded", &KillCam::objectsRecorded)
        .range(0, INT_MAX)
        .field("bytes", &KillCam::bytes)
        .range(0, INT_MAX)
        .handler("OnClickReplay", &KillCam::OnClickReplay);
}
