#pragma once
// Shared by the download tests: a headless engine on a small scene (a camera and nothing else)
// with the build's real client (curl, or fetch on the web), and a loop that runs frames until a
// result has come.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Scene.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RenderComponents.h"

namespace nettest {

// The build's own client: curl on the desktop, the browser's fetch in the web build.
#ifdef __EMSCRIPTEN__
using PlatformHttpClient = sb::FetchHttpClient;
#else
using PlatformHttpClient = sb::CurlHttpClient;
#endif

inline std::string writeTempFile(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-net-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto f = dir / name;
    FILE* fp = std::fopen(f.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fclose(fp);
    return f.string();
}

class NetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sb::EngineOptions o;
        o.settingsPath = ":memory:";
        o.assetsDir = STICKBOX_ASSETS_DIR;
        engine = std::make_unique<sb::Engine>(o);
        sb::registerCoreComponents(engine->registry());
        sb::registerRenderComponents(engine->registry());
        std::string scene = writeTempFile(
            "camera.json",
            R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                              "components": [{"type": "Camera", "orthographicSize": 4,
                                              "backgroundColor": [0, 0, 0, 1]}]}]})");
        ASSERT_TRUE(engine->loadSceneFile(scene));
        useClient(true);
    }
    void TearDown() override { engine.reset(); }

    /// Installs a fresh client, with or without the loopback test switch.
    void useClient(bool allowLoopbackHttp) {
        auto c = std::make_unique<PlatformHttpClient>(
            engine->mainThread(), sb::HttpClientOptions{.allowLoopbackHttp = allowLoopbackHttp});
        client = c.get();
        engine->setHttpClient(std::move(c));
    }

    void frame() { engine->runFrame(1.0f / 60.0f); }

    /// Runs frames until `done` holds. The wall-clock bound only ends a hang; nothing is timed.
    bool runUntil(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// One download to its end, through the frame loop.
    sb::HttpResponse fetch(sb::HttpRequest request) {
        auto got = std::make_shared<std::optional<sb::HttpResponse>>();
        client->get(std::move(request), {}, [got](sb::HttpResponse r) { *got = std::move(r); });
        EXPECT_FALSE(*got) << "the answer must come through the queue, not from inside get()";
        EXPECT_TRUE(runUntil([&] { return got->has_value(); })) << "no answer";
        return got->value_or(sb::HttpResponse{});
    }

    std::unique_ptr<sb::Engine> engine;
    PlatformHttpClient* client = nullptr;
};

} // namespace nettest
