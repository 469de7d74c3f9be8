#pragma once
// "Share clip" on the gift panel: the kill cam's frozen replay rendered once more, off screen, at a
// phone-friendly size, and handed to the player as an animated picture.
//
// - Frames: the replay's recorded frames at `framesPerSecond` (20: every third of the 60 a second
//   recorded), posed as the replay poses them, with its letterbox and the `mark`, without what the
//   player sees only while it is made (`hideInClip`: the "REPLAY" label, the progress bar). Two
//   are drawn per frame of play while time stands still, so the frame loop keeps its pace and the
//   replay's progress bar shows how far it got.
// - Encoding (animated WebP, `quality`) and writing run on the worker pool; the result comes back
//   through the main-thread queue. A run that ends first waits for it (a few seconds at most).
// - Where it goes: --clip-dir, else the pictures folder, logged "clip <path>"; in the browser the
//   share sheet, or a download where there is none.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/render/ClipEncoder.h"
#include "platform/render/UIText.h"

namespace stickbox {

class KillCam;

class ShareClip : public sb::Component, public sb::HeldFrameListener {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<ShareClip>& t);

    sb::Ref<KillCam> killCam;
    /// The gift panel's "Share clip" button: shown while the Replay button is.
    sb::ObjectRef shareButton;
    /// The small "Stickbox" mark: shown only in the clip's frames.
    sb::ObjectRef mark;
    /// Shown to the player while the clip is made, left out of its frames.
    std::vector<sb::ObjectRef> hideInClip;
    /// One line on what became of the last clip (made, where, or why not).
    sb::Ref<sb::UIText> status;
    /// Pixels on the clip's longer side.
    int longSide = 480;
    int framesPerSecond = 20;
    /// Lossy quality, 0 to 100.
    int quality = 70;

    // What the state dump shows.
    bool making = false;
    int framesMade = 0;
    int clipFrames = 0;
    /// The last clip's file ("" before one, and in the browser).
    std::string lastClip;
    int lastClipBytes = 0;

    void OnClickShareClip();

    void update(float dt) override;
    void heldFrame(float realDt) override;
    void onApplicationQuit() override;
    void onDestroy() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    struct Job;
    void captureOne();
    void startEncoding();
    /// Gives time and the kill cam's poses back.
    void release();
    /// release(), without a clip.
    void stop();
    void finish();
    void say(const std::string& line);
    std::shared_ptr<Job> job_;
    std::vector<sb::ClipImage> frames_;
    float step_ = 3; // recorded frames between two clip frames
    bool heldBefore_ = false;
    bool begun_ = false; // the kill cam poses for us
};

} // namespace stickbox
