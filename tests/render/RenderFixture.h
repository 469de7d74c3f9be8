/*
 * Builds a complete engine for each test and lets the test step it by hand, one sixtieth of a
 * second per call. SetUp registers the component types, then hands the input, animation and render
 * subsystems to the engine, which owns them from then on. A test loads a scene, advances it with
 * frame() or the pointer helpers, and reads the outcome from pixels, scene objects or the calls a
 * Recorder has noted. Files the tests write go into one folder per process.
 */
#pragma once
// Shared by the render tests: a headless engine over the render fixture assets with the render
// system added, a recorder component whose handlers note when they were called, and helpers to
// drive the pointer through the core input state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/UiInput.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"

namespace rendertest {

/// Notes every handler call as "name:arg@frame" (frame = the scene's frame number at the call).
struct Recorder : sb::Component {
    std::vector<std::string> calls;
    // Local position at the latest AnimationEnd call, taken inside the handler, so later movement
    // doesn't alter it.
    sb::Vec3 positionAtEnd;
    void note(const std::string& what) { calls.push_back(what + "@" + std::to_string(scene().frame())); }
    void Hit() { note("Hit"); }
    void Mid() { note("Mid"); }
    void Note(std::string s) { note("Note:" + s); }
    void AnimationEnd(std::string s) {
        positionAtEnd = gameObject().localPosition();
        note("AnimationEnd:" + s);
    }
    // Counts calls whose whole text before the "@" equals prefix. "Hit@12" counts for "Hit", but
    // "Note:a@12" counts only for "Note:a", not for "Note".
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : calls)
            n += c.rfind(prefix + "@", 0) == 0;
        return n;
    }
};

// Must run before a scene that uses these components is loaded.
inline void registerAll(sb::Registry& r) {
    sb::registerCoreComponents(r);
    sb::registerRenderComponents(r);
    r.add<Recorder>("Recorder")
        .handler("Hit", &Recorder::Hit)
        .handler("Mid", &Recorder::Mid)
        .handler("Note", &Recorder::Note)
        .handler("AnimationEnd", &Recorder::AnimationEnd);
}

inline std::string fixtureAssets() {
    return std::string(STICKBOX_TEST_DATA) + "/render/assets";
}
inline std::string fixtureScene(const std::string& name) {
    return fixtureAssets() + "/scenes/" + name + ".json";
}

// The process id in the name keeps test programs running at the same time out of each other's
// files. Calling it again returns the same folder with its contents intact.
inline std::filesystem::path tempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settingsFile = (tempDir() / "settings.db").string();
        sb::EngineOptions o;
        o.assetsDir = fixtureAssets();
        o.settingsPath = settingsFile;
        o.seed = 3;
        engine = std::make_unique<sb::Engine>(o);
        registerAll(engine->registry());
        // Every frame drawn, so the tests see what a window would show each frame.
        sb::RenderOptions ro;
        ro.headless = true;
        ro.drawEveryFrame = true;
        engine->addSubsystem(std::make_unique<sb::UiInput>(*engine));
        engine->addSubsystem(std::make_unique<sb::AnimationSystem>());
        auto r = std::make_unique<sb::RenderSystem>(*engine, ro);
        // Taken before the move, which leaves r empty.
        render = r.get();
        engine->addSubsystem(std::move(r));
    }
    void TearDown() override {
        // The engine goes first, so that it no longer uses the settings database when its files
        // are removed. The empty suffix stands for the database itself.
        engine.reset();
        for (const char* ext : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(settingsFile + ext);
    }
    bool load(const std::string& name) { return engine->loadSceneFile(fixtureScene(name)); }
    // Each call overwrites the same scene.json.
    bool loadText(const std::string& text) { return engine->loadSceneFile(writeTemp("scene.json", text)); }
    std::string writeTemp(const std::string& name, const std::string& text) {
        auto f = tempDir() / name;
        FILE* fp = std::fopen(f.c_str(), "w");
        std::fputs(text.c_str(), fp);
        std::fclose(fp);
        return f.string();
    }
    /// One frame with no input; the input layer would clear the frame's edges first.
    void frame() {
        engine->input().beginFrame();
        engine->runFrame(1.0f / 60.0f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void pointerDown(sb::Vec2 p) {
        // Starts the new frame before the press is entered; the other way round, the press would
        // be cleared before runFrame could see it.
        engine->input().beginFrame();
        engine->input().pressPointer(p);
        engine->runFrame(1.0f / 60.0f);
    }
    void pointerUp(sb::Vec2 p) {
        engine->input().beginFrame();
        engine->input().releasePointer(p);
        engine->runFrame(1.0f / 60.0f);
    }
    // Takes two frames, so press and release are seen in separate ones.
    void click(sb::Vec2 p) {
        pointerDown(p);
        pointerUp(p);
    }
    sb::GameObject* find(const char* path) { return engine->scene()->findByPath(path, false); }
    template <class T> T* get(const char* path) {
        sb::GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // The loaded scene must have an object "Hub" with a Recorder, since the pointer is
    // dereferenced unchecked.
    Recorder& hub() { return *get<Recorder>("Hub"); }

    std::string settingsFile;
    std::unique_ptr<sb::Engine> engine;
    // Owned by engine, so valid only until TearDown resets it.
    sb::RenderSystem* render = nullptr;
};

/// Colour closeness for pixel probes: software blending and filtering move values a little.
inline ::testing::AssertionResult near(sb::Rgba8 got, int r, int g, int b, int tolerance = 12) {
    // The limit is inclusive and applies to each channel by itself: with 255 expected and
    // tolerance 12, 243 passes and 242 fails. Alpha isn't compared.
    if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance &&
        std::abs(got.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel is (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected (" << r
           << ", " << g << ", " << b << ")";
}

} // namespace rendertest
