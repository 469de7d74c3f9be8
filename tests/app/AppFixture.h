#pragma once
// Shared by the app tests: small components that react to input and carry fields of every kind, the
// fixture paths, and runStickbox with captured output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../input/InputFixture.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/physics/Rigidbody2D.h"

namespace sbtest {

/// Kicks its body once per press that lands on it (hover tells it the pointer is over it), and
/// counts the kicks in the stored settings, so a replay has something to get wrong.
struct Kicker : sb::Component {
    sb::Vec2 kick{0, 100};
    int presses = 0;
    bool over = false;
    void onPointerEnter() override { over = true; }
    void onPointerExit() override { over = false; }
    void update(float) override {
        sb::Input& in = engine().input();
        if (!in.pointerDown() || !over || in.pointerOverUi()) return;
        ++presses;
        if (auto* rb = gameObject().getComponent<sb::Rigidbody2D>()) rb->addForce(kick);
        engine().settings().setInt("kicks", engine().settings().getInt("kicks", 0) + 1);
    }
};

enum class Mood { Calm, Angry };

struct DumpProbe : sb::Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    sb::Vec2 v2;
    sb::Vec3 v3;
    sb::Color tint;
    Mood mood = Mood::Calm;
    sb::SpritePtr sprite;
    std::vector<sb::SpritePtr> sprites;
    sb::ClipPtr clip;
    std::vector<sb::ClipPtr> clips;
    sb::ObjectRef target, templ;
    std::vector<sb::ObjectRef> list;
    sb::Ref<DumpProbe> probe;
    std::vector<sb::Ref<DumpProbe>> probes;
    std::vector<sb::HandlerBinding> onClick;
    sb::JsonValue data;
    void Poke(std::string) {}
};

inline void registerAppProbes(sb::Registry& r) {
    registerInputProbes(r);
    r.add<Kicker>("Kicker")
        .field("kick", &Kicker::kick)
        .field("presses", &Kicker::presses)
        .field("over", &Kicker::over);
    r.add<DumpProbe>("DumpProbe")
        .field("flag", &DumpProbe::flag)
        .field("count", &DumpProbe::count)
        .field("speed", &DumpProbe::speed)
        .field("label", &DumpProbe::label)
        .field("v2", &DumpProbe::v2)
        .field("v3", &DumpProbe::v3)
        .field("tint", &DumpProbe::tint)
        .enumField("mood", &DumpProbe::mood, {"calm", "angry"})
        .field("sprite", &DumpProbe::sprite)
        .field("sprites", &DumpProbe::sprites)
        .field("clip", &DumpProbe::clip)
        .field("clips", &DumpProbe::clips)
        .field("target", &DumpProbe::target)
        .field("template", &DumpProbe::templ)
        .field("list", &DumpProbe::list)
        .field("probe", &DumpProbe::probe)
        .field("probes", &DumpProbe::probes)
        .field("onClick", &DumpProbe::onClick)
        .field("data", &DumpProbe::data)
        .handler("Poke", &DumpProbe::Poke);
}

enum AppScene { KickBox = 3, DumpScene = 4 };

inline std::string fixtureAssets() {
    return inputData() + "/assets";
}
inline std::string script(const std::string& name) {
    return inputData() + "/scripts/" + name;
}

/// A file name in a folder of its own for this test program, removed when the program ends.
inline std::string tempPath(const std::string& name) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("stickbox-app-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup;
    return (dir / name).string();
}

inline std::string readFile(const std::string& file) {
    std::ifstream f(file);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline nlohmann::json readJson(const std::string& file) {
    std::ifstream f(file);
    return nlohmann::json::parse(f);
}

struct RunResult {
    int status = -1;
    std::string out, err;
};

/// Runs the command line in this process, with the app probes registered.
inline RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), "stickbox");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    RunResult r;
    r.status = sb::runStickbox(int(args.size()), argv.data(), &registerAppProbes, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

/// The object named by its path in a state dump, or null.
inline const nlohmann::json* dumped(const nlohmann::json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

} // namespace sbtest
