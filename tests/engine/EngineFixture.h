/*
 * Gives a test its own engine, fed with scene text that the test writes itself, and a component
 * whose hooks and handlers leave traces to check. SetUp builds the engine and registers the probe
 * type before a scene loads; the test then calls loadText, steps time with frames and looks at the
 * scene. Hook calls go to one process-wide list, which SetUp empties for each test. Handler calls
 * and updates leave their traces in the component's own members instead.
 */
#pragma once
// Shared by the engine tests: a probe component with one field of each kind that records the hooks
// the engine calls, and a headless engine over the fixture assets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"

namespace sbtest {

// The static sits in an inline function, so test files that include this header share one list.
inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

enum class Mood { Calm, Angry };

struct Probe : sb::Component {
    int hp = 100;
    float speed = 1.5f;
    std::string label;
    bool on = false;
    sb::Vec2 v2;
    sb::Vec3 v3;
    sb::Color color;
    Mood mood = Mood::Calm;
    sb::ObjectRef target;
    sb::Ref<Probe> partner;
    std::vector<sb::ObjectRef> list;
    std::vector<sb::Ref<Probe>> partners;
    sb::SpritePtr sprite;
    std::vector<sb::SpritePtr> sprites;
    sb::ClipPtr clip;
    std::vector<sb::ClipPtr> clips;
    std::vector<sb::HandlerBinding> onClick;
    // Results, like said and updates: registerProbe does not list them, so a scene file cannot set
    // them.
    int pokes = 0;
    std::string said;

    void Poke() { ++pokes; }
    void Say(std::string s) { said = std::move(s); }
    // An entry is the object's name, a dot and the hook, as in "a.awake".
    void note(const char* what) { hookLog().push_back(gameObject().name() + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    // Only counted, so stepping many frames does not fill the hook log.
    void update(float) override { ++updates; }
    void onDestroy() override { note("destroy"); }
    int updates = 0;
};

// The strings are the names scene files use. A member added to Probe needs a line here too, or a
// scene that sets it is refused. Keep the enum names in the order of Mood's enumerators.
inline void registerProbe(sb::Registry& r) {
    sb::registerCoreComponents(r);
    r.add<Probe>("Probe")
        .field("hp", &Probe::hp)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("on", &Probe::on)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("color", &Probe::color)
        .enumField("mood", &Probe::mood, {"calm", "angry"})
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("list", &Probe::list)
        .field("partners", &Probe::partners)
        .field("sprite", &Probe::sprite)
        .field("sprites", &Probe::sprites)
        .field("clip", &Probe::clip)
        .field("clips", &Probe::clips)
        .field("onClick", &Probe::onClick)
        .handler("Poke", &Probe::Poke)
        .handler("Say", &Probe::Say);
}

inline std::string fixtureAssets() {
    return std::string(STICKBOX_TEST_DATA) + "/engine/assets";
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hookLog().clear();
        // The process id keeps test processes that run side by side from sharing a settings file.
        settingsFile = (std::filesystem::temp_directory_path() /
                        ("stickbox-engine-test-" + std::to_string(::getpid()) + ".db"))
                           .string();
        sb::EngineOptions o;
        o.assetsDir = fixtureAssets();
        o.settingsPath = settingsFile;
        o.seed = 7;
        engine = std::make_unique<sb::Engine>(o);
        registerProbe(engine->registry());
    }
    void TearDown() override {
        // The engine goes first, so its settings file is out of use when it and its side files are
        // removed.
        engine.reset();
        for (const char* ext : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(settingsFile + ext);
    }
    /// Writes a scene file into a temp folder and loads it.
    bool loadText(const std::string& text) {
        std::string f = writeTemp("scene.json", text);
        return engine->loadSceneFile(f);
    }
    // The same name overwrites the earlier file, as each loadText call does with scene.json.
    std::string writeTemp(const std::string& name, const std::string& text) {
        auto dir = std::filesystem::temp_directory_path() / ("stickbox-engine-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto f = dir / name;
        FILE* fp = std::fopen(f.c_str(), "w");
        std::fputs(text.c_str(), fp);
        std::fclose(fp);
        return f.string();
    }
    // Game time only, with no waiting: frames(30) advances 30/60 = 0.5 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame(1.0f / 60.0f);
    }
    sb::Scene& scene() { return *engine->scene(); }
    std::string settingsFile;
    std::unique_ptr<sb::Engine> engine;
};

} // namespace sbtest
