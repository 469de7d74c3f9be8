#include "sandbox/ShareClip.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/Texts.h"
#include "platform/app/ShareOut.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StoredFile.h"
#include "platform/engine/WorkerPool.h"
#include "platform/render/RenderSystem.h"
#include "sandbox/KillCam.h"

namespace stickbox {

using namespace sb;

// What the worker hands back. The main thread reads it once `done` is set.
struct ShareClip::Job {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::string bytes; // the clip, when it stays for the main thread (the browser)
    std::string path;  // where it was written
    size_t size = 0;
    std::string error;
};

namespace {

// stickbox-YYYYMMDD-HHMMSS.webp, local time; a clip made in the same second gets a number.
std::string freeName(const std::string& dir) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = dir + "/stickbox-" + stamp;
    std::string path = base + ".webp";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = base + "-" + std::to_string(n) + ".webp";
    return path;
}

} // namespace

void ShareClip::say(const std::string& line) {
    if (UIText* t = status.get()) t->setText(line);
}

void ShareClip::update(float) {
    // Shown beside Replay, which the kill cam shows while a frozen death is there to watch.
    const KillCam* k = killCam.get();
    const GameObject* replay = k ? k->replayButton.get() : nullptr;
    const bool on = replay && replay->activeSelf() && !making;
    if (GameObject* b = shareButton.get())
        if (b->activeSelf() != on) b->setActive(on);
}

void ShareClip::OnClickShareClip() {
    KillCam* k = killCam.get();
    if (making || !k || k->posing() || k->replaying || k->framesHeld < 2 ||
        !engine().subsystem<RenderSystem>())
        return;
    // As a replay does, the making begins on the next frame, the first that holds time: the rest of
    // this one still runs as it would have.
    heldBefore_ = engine().timeHeld();
    engine().setTimeHeld(true);
    engine().setHeldFrameListener(this, this);
    making = true;
    begun_ = false;
    framesMade = 0;
    step_ = 60.0f / float(std::clamp(framesPerSecond, 1, 60));
    clipFrames = int(std::floor(float(k->framesHeld - 1) / step_)) + 1;
    frames_.clear();
    frames_.reserve(size_t(clipFrames));
    if (GameObject* b = shareButton.get()) b->setActive(false);
    say(std::string(text(engine(), "clipMaking")));
}

void ShareClip::captureOne() {
    KillCam* k = killCam.get();
    RenderSystem* render = engine().subsystem<RenderSystem>();
    if (!k || !render) return;
    k->poseAt(float(framesMade) * step_);
    std::vector<std::pair<GameObject*, bool>> shown;
    for (const ObjectRef& r : hideInClip)
        if (GameObject* o = r.get()) {
            shown.push_back({o, o->activeSelf()});
            o->setActive(false);
        }
    GameObject* m = mark.get();
    if (m) m->setActive(true);
    ClipImage full;
    const bool ok = render->captureFrame(full);
    if (m) m->setActive(false);
    for (auto& [o, was] : shown)
        o->setActive(was);
    if (ok) frames_.push_back(shrinkToLongSide(full, std::max(16, longSide)));
    ++framesMade;
}

void ShareClip::heldFrame(float) {
    if (!making || job_) return;
    if (!begun_) {
        KillCam* k = killCam.get();
        if (!k || !k->beginPosing()) {
            stop();
            return;
        }
        begun_ = true;
        // The kill cam's hold ends with its posing; ours goes on until the frames are taken.
        engine().setHeldFrameListener(this, this);
    }
    // Each frame taken also moves the replay's bar, which doubles as the progress bar of the making.
    for (int i = 0; i < 2 && framesMade < clipFrames; ++i)
        captureOne();
    if (framesMade >= clipFrames) startEncoding();
}

void ShareClip::release() {
    if (KillCam* k = killCam.get()) k->endPosing();
    engine().setHeldFrameListener(nullptr, nullptr);
    engine().setTimeHeld(heldBefore_);
    begun_ = false;
}

void ShareClip::stop() {
    release();
    if (!job_) making = false;
}

void ShareClip::startEncoding() {
    release();
    auto job = std::make_shared<Job>();
    job_ = job;
    std::string dir, error;
    const bool browser = inBrowser();
    if (!browser) dir = clipFolder(engine().options().clipDir, error);
    if (!browser && dir.empty()) {
        job->done = true;
        job->error = error;
        finish();
        return;
    }
    ClipOptions options;
    options.frameMs = int(std::lround(1000.0f / float(std::clamp(framesPerSecond, 1, 60))));
    options.quality = quality;
    const std::string path = browser ? std::string() : freeName(dir);
    auto frames = std::make_shared<std::vector<ClipImage>>(std::move(frames_));
    frames_.clear();
    bool queued =
        engine().workers().submit([job, frames, options, path, self = this, &queue = engine().mainThread(),
                                   owner = PostOwner(this)](std::stop_token) {
            std::string error, bytes = encodeAnimatedWebp(*frames, options, error);
            frames->clear();
            if (!bytes.empty() && !path.empty() && !writeFileAtomically(path, bytes, error)) bytes.clear();
            {
                std::lock_guard lock(job->m);
                job->size = bytes.size();
                if (bytes.empty())
                    job->error = error;
                else if (path.empty())
                    job->bytes = std::move(bytes);
                else
                    job->path = path;
                job->done = true;
            }
            job->cv.notify_all();
            // Dropped unrun once this component is gone.
            queue.post([self] { self->finish(); }, owner);
        });
    if (!queued) {
        job->done = true;
        job->error = "the game is closing";
    }
}

void ShareClip::finish() {
    std::shared_ptr<Job> job = job_;
    if (!job) return;
    {
        std::lock_guard lock(job->m);
        if (!job->done) return;
    }
    // Taken once: the queued call that follows a wait at quit finds nothing left.
    job_.reset();
    making = false;
    if (!job->error.empty()) {
        engine().log().warning("clip: cannot make it: ", job->error);
        say(std::string(text(engine(), "clipFailed")));
        return;
    }
    lastClipBytes = int(job->size);
    if (!job->bytes.empty()) {
        shareFileInBrowser(job->bytes, "stickbox.webp", "image/webp");
        say(std::string(text(engine(), "clipShared")));
        engine().log().info("clip shared (", job->size, " bytes)");
        return;
    }
    lastClip = job->path;
    engine().log().info("clip ", job->path);
    say(std::string(text(engine(), "clipSaved")) + " " + job->path);
}

void ShareClip::onApplicationQuit() {
    // A run that ends while the clip is encoded waits for it: the player asked for the file.
    if (std::shared_ptr<Job> job = job_) {
        std::unique_lock lock(job->m);
        job->cv.wait_for(lock, std::chrono::seconds(20), [&] { return job->done; });
    }
    finish();
}

void ShareClip::onDestroy() {
    if (begun_)
        if (KillCam* k = killCam.get()) k->endPosing();
}

void ShareClip::validate(std::vector<std::string>& problems) const {
    if (!killCam) problems.push_back("killCam: needs the scene's KillCam");
    if (longSide < 16 || longSide > 4096) problems.push_back("longSide: expected 16 to 4096");
}

} // namespace stickbox

void stickbox::ShareClip::reflect(sb::TypeBuilder<ShareClip>& t) {
    t.field("killCam", &ShareClip::killCam)
        .field("shareButton", &ShareClip::shareButton)
        .field("mark", &ShareClip::mark)
        .field("hideInClip", &ShareClip::hideInClip)
        .field("status", &ShareClip::status)
        .field("longSide", &ShareClip::longSide)
        .range(16, 4096)
        .field("framesPerSecond", &ShareClip::framesPerSecond)
        .range(1, 60)
        .field("quality", &ShareClip::quality)
        .range(0, 100)
        .field("making", &ShareClip::making)
        .field("framesMade", &ShareClip::framesMade)
        .range(0, INT_MAX)
        .field("clipFrames", &ShareClip::clipFrames)
        .range(0, INT_MAX)
        .field("lastClip", &ShareClip::lastClip)
        .field("lastClipBytes", &ShareClip::lastClipBytes)
        .range(0, INT_MAX)
        .handler("OnClickShareClip", &ShareClip::OnClickShareClip);
}
