// Audio sources and the mixer: headless runs record what each source played; with a real (dummy)
// device sounds overlap, restart, mute, pause and stop; a device that cannot open leaves the game
// silent but otherwise unchanged.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

using namespace sb;

namespace {

const std::string kFixture = std::string(STICKBOX_TEST_DATA) + "/audio/figure.json";

/// Sets an environment variable for the life of the object, then puts the old value back.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settingsFile = (std::filesystem::temp_directory_path() /
                        ("stickbox-audio-test-" + std::to_string(::getpid()) + ".db"))
                           .string();
    }
    void TearDown() override {
        engine.reset();
        for (const char* ext : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(settingsFile + ext);
    }
    /// An engine over the game's assets with the fixture scene loaded.
    void start(bool headless, bool withAudio = true) {
        EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.settingsPath = settingsFile;
        o.headless = headless;
        o.logSink = logSink;
        engine = std::make_unique<Engine>(o);
        registerCoreComponents(engine->registry());
        registerAudioComponents(engine->registry());
        if (withAudio) {
            auto a = std::make_unique<AudioSystem>(*engine);
            audio = a.get();
            engine->addSubsystem(std::move(a));
        }
        ASSERT_TRUE(engine->loadSceneFile(kFixture));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame(1.0f / 60.0f);
    }
    AudioSource& source(const char* object, size_t index = 0) {
        GameObject* o = engine->scene()->find(object);
        EXPECT_NE(o, nullptr) << object;
        auto all = o->getComponents<AudioSource>();
        EXPECT_LT(index, all.size());
        return *all.at(index);
    }
    std::string settingsFile;
    LogSink logSink;     ///< where the engine's log goes from its start on; empty: stderr
    LogCapture startLog; ///< outlives the engine, so it can take its lines from the start
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
};

std::string clipName(const AudioSource& s) {
    return s.lastPlayed() ? s.lastPlayed()->name : "(none)";
}

/// The mixer channel that is playing this clip, or -1.
int channelPlaying(const ClipPtr& clip) {
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
        if (Mix_Playing(ch) && clip->audioData && Mix_GetChunk(ch) == clip->audioData.get()) return ch;
    return -1;
}

} // namespace

TEST_F(AudioTest, HeadlessSourcesRecordWhatTheyPlayed) {
    start(true);
    EXPECT_FALSE(audio->deviceOpen());
    AudioSource& cries = source("Figure", 0);
    AudioSource& punches = source("Figure", 1);
    EXPECT_EQ(cries.clip->name, "cry1");
    EXPECT_FLOAT_EQ(cries.volume, 1.0f);
    EXPECT_FALSE(cries.loop);
    EXPECT_FLOAT_EQ(punches.volume, 0.5f);
    EXPECT_TRUE(punches.loop);
    EXPECT_EQ(cries.playCount(), 0);
    EXPECT_EQ(cries.lastPlayed(), nullptr);

    // The punch pattern: set the clip on the second source, then play it; the first is untouched.
    punches.setClip(engine->assets().clip("punch4"));
    punches.play();
    punches.play();
    cries.play();
    frames(2);
    EXPECT_EQ(clipName(punches), "punch4");
    EXPECT_EQ(punches.playCount(), 2);
    EXPECT_EQ(clipName(cries), "cry1");
    EXPECT_EQ(cries.playCount(), 1);
    // Silent: nothing audible, nothing decoded.
    EXPECT_FALSE(cries.isPlaying());
    EXPECT_EQ(audio->loadedClipCount(), 0u);
    EXPECT_EQ(audio->playingChannelCount(), 0);

    // Mute is still a setting the game can read back, and muted plays are still recorded.
    audio->setMuted(true);
    EXPECT_TRUE(audio->muted());
    cries.play();
    EXPECT_EQ(cries.playCount(), 2);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceBecomesActive) {
    start(true);
    EXPECT_EQ(clipName(source("Jingle")), "coin");
    EXPECT_EQ(source("Jingle").playCount(), 1);

    GameObject* hidden = engine->scene()->findByPath("Hidden", /*activeOnly=*/false);
    ASSERT_NE(hidden, nullptr);
    auto* waiting = hidden->getComponent<AudioSource>();
    EXPECT_EQ(waiting->playCount(), 0);
    hidden->setActive(true);
    EXPECT_EQ(clipName(*waiting), "click");
    EXPECT_EQ(waiting->playCount(), 1);
}

TEST_F(AudioTest, PlaysThatDoNothing) {
    start(true);
    struct Case {
        const char* name;
        void (*prepare)(AudioSource&, GameObject&);
    };
    const Case cases[] = {
        {"no clip", [](AudioSource& s, GameObject&) { s.setClip(nullptr); }},
        {"disabled source", [](AudioSource& s, GameObject&) { s.setEnabled(false); }},
        {"inactive object", [](AudioSource&, GameObject& o) { o.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = engine->scene()->createObject(c.name);
        auto* s = o->addComponent<AudioSource>();
        s->setClip(engine->assets().clip("whoosh"));
        c.prepare(*s, *o);
        s->play();
        EXPECT_EQ(s->playCount(), 0);
        EXPECT_EQ(s->lastPlayed(), nullptr);
    }
}

TEST_F(AudioTest, WorksWithoutAnAudioSystem) {
    start(true, /*withAudio=*/false);
    AudioSource& cries = source("Figure", 0);
    cries.play();
    cries.stop();
    EXPECT_EQ(clipName(cries), "cry1");
    EXPECT_EQ(cries.playCount(), 1);
    EXPECT_FALSE(cries.isPlaying());
}

TEST_F(AudioTest, CloneKeepsTheSourcesAndTheirFields) {
    start(true);
    GameObject* figure = engine->scene()->find("Figure");
    GameObject* copy = engine->scene()->instantiate(*figure);
    auto sources = copy->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->clip->name, "cry1");
    EXPECT_EQ(sources[1]->clip->name, "punch2");
    EXPECT_FLOAT_EQ(sources[1]->volume, 0.5f);
    EXPECT_TRUE(sources[1]->loop);
    // What the original played is not the copy's history.
    EXPECT_EQ(sources[0]->playCount(), 0);
}

// The game ships its sounds as Ogg Vorbis: each one decodes through the mixer (Debian's SDL_mixer
// reads Vorbis) into about as many samples as its file says it holds.
TEST_F(AudioTest, EveryShippedSoundIsOggVorbisAndDecodes) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    start(false);
    ASSERT_TRUE(audio->deviceOpen());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    int sounds = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::string(STICKBOX_ASSETS_DIR) + "/sounds")) {
        const std::string name = f.path().stem().string();
        EXPECT_EQ(f.path().extension(), ".ogg") << f.path();
        ClipPtr clip = engine->assets().clip(name);
        ASSERT_NE(clip, nullptr) << name;
        source("Figure").setClip(clip);
        source("Figure").play();
        auto* chunk = static_cast<Mix_Chunk*>(clip->audioData.get());
        ASSERT_NE(chunk, nullptr) << name << " did not decode";
        EXPECT_GT(double(chunk->alen) / bytesPerFrame / freq, 0.02) << name << " decoded to almost nothing";
        ++sounds;
    }
    EXPECT_GT(sounds, 0);
}

TEST_F(AudioTest, DeviceOverlapsRestartsMutesPausesAndStops) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    start(false);
    ASSERT_TRUE(audio->deviceOpen());
    AudioSource& cries = source("Figure", 0);
    AudioSource& punches = source("Figure", 1);
    cries.loop = true; // so nothing ends by itself while the test looks
    cries.play();
    punches.play();
    frames(1);
    EXPECT_TRUE(cries.isPlaying());
    EXPECT_TRUE(punches.isPlaying());
    // The jingle may have ended already; the figure's two sounds overlap.
    EXPECT_GE(audio->playingChannelCount(), 2);

    // Playing again restarts the source's own sound only.
    int before = audio->playingChannelCount();
    cries.play();
    EXPECT_TRUE(cries.isPlaying());
    EXPECT_TRUE(punches.isPlaying());
    EXPECT_LE(audio->playingChannelCount(), before);

    // Each clip is decoded once, however many sources use it.
    size_t decoded = audio->loadedClipCount();
    const void* chunk = cries.clip->audioData.get();
    ASSERT_NE(chunk, nullptr);
    GameObject* other = engine->scene()->createObject("Other");
    auto* second = other->addComponent<AudioSource>();
    second->setClip(cries.clip);
    second->play();
    EXPECT_EQ(audio->loadedClipCount(), decoded);
    EXPECT_EQ(cries.clip->audioData.get(), chunk);

    // Volumes: the source's own (live), zero for every channel while muted.
    auto volumeOf = [](int ch) { return Mix_Volume(ch, -1); };
    int punchChannel = -1;
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
        if (Mix_Playing(ch) && volumeOf(ch) == MIX_MAX_VOLUME / 2) punchChannel = ch;
    ASSERT_GE(punchChannel, 0);
    audio->setMuted(true);
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
        EXPECT_EQ(volumeOf(ch), 0) << ch;
    auto* late = other->addComponent<AudioSource>();
    late->setClip(engine->assets().clip("blast"));
    late->loop = true;
    late->play();
    frames(1);
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
        EXPECT_EQ(volumeOf(ch), 0) << ch;
    audio->setMuted(false);
    EXPECT_EQ(volumeOf(punchChannel), MIX_MAX_VOLUME / 2);
    punches.volume = 0.25f;
    frames(1);
    EXPECT_EQ(volumeOf(punchChannel), MIX_MAX_VOLUME / 4);

    // The engine's pause holds every sound it finds playing, from its own record of them (the
    // mixer's pause flag is a tick count, 0 in the first millisecond after start-up); a sound
    // started during the pause (a menu click) is heard; resuming lets the held ones go on.
    engine->setPaused(true);
    frames(1);
    EXPECT_TRUE(audio->holding());
    EXPECT_TRUE(punches.isHeld());
    EXPECT_TRUE(punches.isPlaying());
    auto* click = other->addComponent<AudioSource>();
    click->setClip(engine->assets().clip("click"));
    click->loop = true;
    click->play();
    frames(1);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(click->isHeld());
    // Once the clock has left its first millisecond, the hold reaches the mixer on the next frame
    // even if it did not take at first.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    frames(1);
    EXPECT_NE(Mix_Paused(punchChannel), 0);
    EXPECT_EQ(Mix_Paused(channelPlaying(click->clip)), 0);
    engine->setPaused(false);
    frames(1);
    EXPECT_FALSE(audio->holding());
    EXPECT_FALSE(punches.isHeld());
    EXPECT_TRUE(punches.isPlaying());
    EXPECT_EQ(Mix_Paused(punchChannel), 0);

    cries.stop();
    EXPECT_FALSE(cries.isPlaying());
    EXPECT_TRUE(punches.isPlaying());
    // Destroying the object silences its sources.
    engine->scene()->destroy(engine->scene()->find("Figure"));
    frames(1);
    EXPECT_FALSE(Mix_Playing(punchChannel));
    EXPECT_TRUE(late->isPlaying());
}

// A one-shot rings to its end when its source goes away half a second in (a blast whose button
// hides); a loop stops with its source, and so would a one-shot that is stopped.
TEST_F(AudioTest, OneShotOutlivesItsSourceALoopDoesNot) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    start(false);
    ASSERT_TRUE(audio->deviceOpen());
    // The test freezes the blast with the mixer's own pause, which takes only after the first
    // millisecond: so the mixer, playing in real time, cannot end it while the test looks.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    struct Case {
        const char* name;
        void (*end)(Scene&, GameObject&, AudioSource& blast, AudioSource& hum);
    };
    const Case cases[] = {
        {"hidden", [](Scene&, GameObject& o, AudioSource&, AudioSource&) { o.setActive(false); }},
        {"disabled",
         [](Scene&, GameObject&, AudioSource& blast, AudioSource& hum) {
             blast.setEnabled(false);
             hum.setEnabled(false);
         }},
        {"destroyed", [](Scene& s, GameObject& o, AudioSource&, AudioSource&) { s.destroy(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* button = engine->scene()->createObject("Button");
        auto* blast = button->addComponent<AudioSource>();
        blast->setClip(engine->assets().clip("blast"));
        auto* hum = button->addComponent<AudioSource>();
        hum->setClip(engine->assets().clip("whoosh"));
        hum->loop = true;
        blast->play();
        hum->play();
        int blastChannel = channelPlaying(blast->clip), humChannel = channelPlaying(hum->clip);
        ASSERT_GE(blastChannel, 0);
        ASSERT_GE(humChannel, 0);
        Mix_Pause(blastChannel);
        frames(30);
        c.end(*engine->scene(), *button, *blast, *hum);
        frames(1);
        EXPECT_TRUE(Mix_Playing(blastChannel));
        EXPECT_FALSE(Mix_Playing(humChannel));
        // Mute still reaches the orphaned sound, and unmuting gives back its own volume.
        audio->setMuted(true);
        EXPECT_EQ(Mix_Volume(blastChannel, -1), 0);
        audio->setMuted(false);
        EXPECT_EQ(Mix_Volume(blastChannel, -1), MIX_MAX_VOLUME);
        Mix_HaltChannel(blastChannel);
    }
    // A one-shot that is stopped does stop.
    GameObject* button = engine->scene()->createObject("Button");
    auto* blast = button->addComponent<AudioSource>();
    blast->setClip(engine->assets().clip("blast"));
    blast->play();
    int blastChannel = channelPlaying(blast->clip);
    ASSERT_GE(blastChannel, 0);
    Mix_Pause(blastChannel);
    blast->stop();
    EXPECT_FALSE(Mix_Playing(blastChannel));
}

TEST_F(AudioTest, WhenEveryChannelIsBusyTheOldestSoundGivesWay) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    start(false);
    ASSERT_TRUE(audio->deviceOpen());
    std::vector<AudioSource*> sources;
    for (int i = 0; i <= AudioSystem::kChannels; ++i) {
        GameObject* o = engine->scene()->createObject("Gun" + std::to_string(i));
        auto* s = o->addComponent<AudioSource>();
        s->setClip(engine->assets().clip("blast"));
        s->loop = true;
        sources.push_back(s);
    }
    Mix_HaltChannel(-1); // the fixture's jingle is not part of this count
    for (auto* s : sources)
        s->play();
    EXPECT_EQ(audio->playingChannelCount(), AudioSystem::kChannels);
    EXPECT_FALSE(sources.front()->isPlaying());
    for (size_t i = 1; i < sources.size(); ++i)
        EXPECT_TRUE(sources[i]->isPlaying()) << i;
}

TEST_F(AudioTest, UnreadableClipIsSilentAndWarnedOnce) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    start(false);
    ASSERT_TRUE(audio->deviceOpen());
    auto broken = std::make_shared<AudioClip>();
    broken->name = "broken";
    broken->file = std::string(STICKBOX_TEST_DATA) + "/audio/broken.wav";
    AudioSource& cries = source("Figure", 0);
    cries.setClip(broken);
    LogCapture log(engine->log());
    cries.play();
    cries.play();
    EXPECT_FALSE(cries.isPlaying());
    EXPECT_EQ(clipName(cries), "broken");
    EXPECT_EQ(cries.playCount(), 2);
    const std::string& text = log.text();
    size_t first = text.find("cannot load sound \"broken\"");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("cannot load sound \"broken\"", first + 1), std::string::npos) << text;
}

TEST_F(AudioTest, NoDeviceRunsSilentWithOneWarning) {
    EnvVar driver("SDL_AUDIODRIVER", "stickbox-no-such-driver");
    logSink = startLog.sink();
    start(false);
    EXPECT_FALSE(audio->deviceOpen());
    EXPECT_TRUE(startLog.contains("running without sound")) << startLog.text();
    AudioSource& cries = source("Figure", 0);
    cries.play();
    frames(3);
    EXPECT_EQ(clipName(cries), "cry1");
    EXPECT_EQ(clipName(source("Jingle")), "coin");
    EXPECT_FALSE(cries.isPlaying());
    EXPECT_EQ(audio->playingChannelCount(), 0);
}
