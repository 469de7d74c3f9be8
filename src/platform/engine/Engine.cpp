#include "platform/engine/Engine.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "platform/ads/AdsSdk.h"
#include "platform/engine/Component.h"
#include "platform/engine/Config.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "platform/engine/StoredFile.h"
#include "platform/engine/TextTable.h"
#include "platform/engine/WorkerPool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlOpener.h"

namespace sb {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), registry_(std::make_unique<Registry>()),
      context_(std::make_unique<ObjectContext>(*registry_, log_)),
      mainThread_(std::make_unique<MainThreadQueue>()), workers_(std::make_unique<WorkerPool>(2)),
      haptics_(std::make_unique<NullHaptics>()) {
    if (options_.logSink) log_.setSink(options_.logSink);
    log_.setLevel(options_.logLevel);
    if (options_.assetsDir.empty()) throw std::runtime_error("no assets folder given");
    assets_ = std::make_unique<AssetLibrary>(options_.assetsDir, &log_);
    prefabs_ = std::make_unique<PrefabLibrary>(*context_, *assets_, options_.assetsDir + "/prefabs");
    random_ = std::make_unique<Random>(options_.seed);

    std::string configFile =
        options_.configFile.empty() ? options_.assetsDir + "/config/game.json" : options_.configFile;
    std::vector<std::string> errors;
    auto cfg = Config::load(configFile, errors);
    for (auto& o : options_.configOverrides) {
        std::string err;
        if (cfg && !cfg->applyOverride(o, err)) errors.push_back(err); // the message names the option
    }
    if (cfg && errors.empty()) cfg->validate(errors);
    if (!cfg || !errors.empty()) {
        std::string all;
        for (auto& e : errors)
            all += (all.empty() ? "" : "\n") + e;
        throw std::runtime_error(all);
    }
    config_ = std::make_unique<Config>(std::move(*cfg));
    targetFrameRate_ = config_->targetFrameRate();

    // A bad text file is no reason not to play: its problems are logged and English fills in.
    std::vector<AssetProblem> textProblems;
    texts_ = std::make_unique<TextTable>(TextTable::load(options_.assetsDir + "/texts", textProblems));
    for (const AssetProblem& p : textProblems)
        log_.error("Texts: ", p.str());
    if (const std::string& code = config_->str("language"); !code.empty()) {
        runLanguage_ = texts_->match(code);
        if (!runLanguage_) {
            std::string known;
            for (const Language& l : texts_->languages())
                known += (known.empty() ? "" : ", ") + l.code;
            throw std::runtime_error("language: there are no texts in \"" + code + "\" (the game speaks " +
                                     known + ")");
        }
    }
    systemLanguage_ = texts_->firstMatch(options_.systemLanguages).value_or(0);

    // No path keeps the settings in memory; the app layer passes the save in the pref path. The
    // game owns its store: a second copy on the same file plays on memory.
    settings_ = std::make_unique<Settings>(options_.settingsPath.empty() ? ":memory:" : options_.settingsPath,
                                           &log_, true, options_.settingsVfs);
    storedFiles_ = options_.storedFiles
                       ? options_.storedFiles
                       : std::shared_ptr<FileLayer>(std::shared_ptr<FileLayer>(), &systemFiles());

    // The scene list: index 0 is the menu, index 1 the play scene.
    std::vector<AssetProblem> listProblems;
    if (!readSceneList(options_.assetsDir, sceneList_, listProblems)) {
        std::string all;
        for (auto& p : listProblems)
            all += (all.empty() ? "" : "\n") + p.str();
        throw std::runtime_error(all);
    }
}

int Engine::language() const {
    if (runLanguage_) return *runLanguage_;
    // A choice outside the table (stored by a later build with more languages) is no choice.
    const int stored = settings_->getInt(kLanguageKey, -1, Settings::Range{0, texts_->count() - 1});
    return stored >= 0 ? stored : systemLanguage_;
}

void Engine::chooseLanguage(int index) {
    if (index < 0 || index >= texts_->count()) return;
    settings_->setInt(kLanguageKey, index);
    runLanguage_.reset();
}

std::string_view Engine::text(std::string_view key) const {
    return texts_->text(key, language());
}

Engine::~Engine() {
    applicationQuit();
    // Then threads: downloads abort, workers finish or drop their jobs, and what they posted is
    // dropped with the queue, so no result reaches an object that is about to go.
    http_.reset();
    workers_->shutdown();
    mainThread_->close();
    if (scene_)
        for (auto& s : subsystems_)
            s->sceneClosing(*scene_);
    scene_.reset();
    subsystems_.clear();
}

namespace {

/// Calls `hook` on every enabled component of every active object, gathered first so that a hook
/// that changes the scene does not upset the walk.
template <class Hook> void tellActiveComponents(Scene& scene, Hook&& hook) {
    std::vector<Ref<Component>> found;
    std::vector<GameObject*> stack(scene.roots().rbegin(), scene.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (Component* c : o->components())
            if (c->enabled()) found.emplace_back(c);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(*it);
    }
    for (Ref<Component>& c : found)
        if (Component* live = c.get()) hook(*live);
}

} // namespace

void Engine::setPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    if (scene_) tellActiveComponents(*scene_, [p](Component& c) { c.onApplicationPause(p); });
}

void Engine::applicationQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    if (scene_) tellActiveComponents(*scene_, [](Component& c) { c.onApplicationQuit(); });
}

void Engine::setHttpClient(std::unique_ptr<HttpClient> client) {
    http_ = std::move(client);
}
void Engine::setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    if (opener) opener->setLog(&log_);
    urlOpener_ = std::move(opener);
}

void Engine::setHaptics(std::unique_ptr<Haptics> haptics) {
    haptics_ = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

void Engine::setAds(std::unique_ptr<AdsSdk> ads) {
    ads_ = std::move(ads);
}

void Engine::addSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems_.push_back(std::move(s));
}

bool Engine::loadScene(int index) {
    // A handler inside the frame must not free the scene it runs in: the change waits for the end.
    if (inFrame_) {
        requestScene(index);
        return true;
    }
    if (index < 0 || index >= int(sceneList_.size())) {
        log_.error("no scene at index ", index, " (the list has ", sceneList_.size(), ")");
        return false;
    }
    return loadSceneFile(sceneList_[size_t(index)], index);
}

bool Engine::loadSceneFile(const std::string& file, int index) {
    // Parse first, so a bad file leaves the current scene running.
    std::vector<AssetProblem> problems;
    std::unique_ptr<ParsedScene> parsed = parseSceneFile(*this, file, problems);
    if (!parsed) {
        for (auto& p : problems)
            log_.error(p.str());
        return false;
    }
    if (scene_) {
        tellActiveComponents(*scene_, [](Component& c) { c.onSceneLeave(); });
        for (auto& sub : subsystems_)
            sub->sceneClosing(*scene_);
        scene_.reset();
    }
    // Time controls belong to the scene they were used in.
    timeHeld_ = false;
    stepRequested_ = false;
    timeScale_ = 1;
    setHeldFrameListener(nullptr, nullptr);
    setHeldViewListener(nullptr, nullptr);
    std::string name = file.substr(file.find_last_of('/') + 1);
    scene_ = std::make_unique<Scene>(this, name, index);
    for (auto& sub : subsystems_)
        sub->sceneCreated(*scene_);
    installScene(*parsed, *scene_);
    return true;
}

void Engine::runFrame(float dt) {
    // A measuring run hears of the whole frame, whichever way it ends.
    struct Timed {
        const std::function<void(double)>& observer;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Timed() {
            if (observer)
                observer(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    } timed{frameObserver_};
    ++frameCount_;
    // Saves that met a lock are retried every frame until they land.
    settings_->flushPending();
    if (!scene_) return;
    // Posted work runs here, before anything else of the frame, so never inside a handler or a
    // physics callback; a scene change it asks for waits for the end of the frame.
    inFrame_ = true;
    mainThread_->drain();
    inFrame_ = false;
    Scene& s = *scene_;
    if (paused_) {
        for (auto& sub : subsystems_)
            sub->input(s, 0);
        for (auto& sub : subsystems_)
            sub->draw(s);
        for (auto& sub : subsystems_)
            sub->endFrame(s);
        return;
    }
    inFrame_ = true;
    if (timeHeld_ && !stepRequested_) {
        // Input keeps real time, so a script's or the player's next line (resume, step) still comes.
        for (auto& sub : subsystems_)
            sub->input(s, dt);
        if (heldListener_ && heldOwner_)
            heldListener_->heldFrame(dt);
        else if (viewListener_ && viewOwner_)
            viewListener_->heldFrame(dt);
        inFrame_ = false;
        finishFrame();
        return;
    }
    const float realDt = dt;
    if (timeHeld_) {
        stepRequested_ = false;
        dt = 1.0f / 60.0f;
    }
    dt *= timeScale_;
    s.beginFrame(dt);
    s.runRoutines();
    for (auto& sub : subsystems_)
        sub->input(s, realDt);
    s.runStarts();
    for (auto& sub : subsystems_)
        sub->physics(s, dt);
    s.runUpdates(dt);
    for (auto& sub : subsystems_)
        sub->afterUpdate(s, dt);
    s.flushDestroyed(dt);
    inFrame_ = false;
    finishFrame();
}

void Engine::finishFrame() {
    if (pendingScene_) {
        int next = *pendingScene_;
        pendingScene_.reset();
        loadScene(next);
    }
    for (auto& sub : subsystems_)
        sub->draw(*scene_);
    for (auto& sub : subsystems_)
        sub->endFrame(*scene_);
}

int Engine::run(int maxFrames) {
    for (int n = 0; !quit_ && (maxFrames < 0 || n < maxFrames); ++n) {
        if (options_.headless || !pacer_) {
            // A headless run with a pacer (--realtime) keeps its fixed frame time and only waits out
            // each frame, so downloads and other outside work get real time to answer.
            if (pacer_) pacer_->waitForFrame(1.0 / targetFrameRate_);
            runFrame(1.0f / 60.0f);
            continue;
        }
        // The frame's duration is what really passed, capped so a stall does not turn into one
        // huge step.
        double elapsed = pacer_->waitForFrame(1.0 / targetFrameRate_);
        runFrame(float(elapsed > 0.1 ? 0.1 : elapsed));
    }
    return 0;
}

} // namespace sb
