// Content that fails loudly: the shipped assets pass --check-assets and every shipped scene loads;
// a scene or prefab that breaks what a game component relies on is refused with file and JSON path.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayFixture.h"
#include "platform/app/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

using namespace stickbox;
using namespace stickbox::test;
namespace fs = std::filesystem;

namespace {

// The outcome of one command-line run. The status starts at -1, which is neither of the values the
// tests expect (0 for a pass, 1 for a refusal), so a result that was never filled in cannot look
// like either.
struct CheckRun {
    int status = -1;
    std::string out, err;
};

// Calls the program's entry function inside the test process, with string streams for its two
// outputs, so a test can compare the exit status, the normal output and the errors separately.
CheckRun checkAssets(const std::string& assetsDir) {
    std::vector<std::string> args = {"stickbox", "--check-assets", "--assets", assetsDir};
    std::vector<char*> argv;
    // The loop takes each string by reference because argv holds pointers into args; a loop copy
    // would leave them dangling. args must therefore stay alive and unchanged until the call
    // returns. No null pointer closes the list, so the count passed along (4 here) is its only
    // bound.
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    CheckRun r;
    r.status = sb::runStickbox(int(argv.size()), argv.data(), &registerGameComponents, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The ".." is folded away in the text alone, so "X/data/../game/fixtures/a.json" becomes
// "X/game/fixtures/a.json" when the test data folder is "X/data". The spelling matters: the tests
// compare this string with the file named in each problem.
std::string fixture(const std::string& name) {
    return (fs::path(STICKBOX_TEST_DATA) / ".." / "game" / "fixtures" / name).lexically_normal().string();
}

/// A copy of the shipped assets in a folder of the test's own, removed when done.
class AssetsCopy {
  public:
    // The folder is named after the running test, so an AssetsCopy can only be made inside a test
    // body, and tests of different names do not share one. Anything left there by an earlier run
    // is removed first, because the copy does not overwrite existing files and would throw on
    // them.
    AssetsCopy() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("stickbox-content-" + std::string(info->name()));
        fs::remove_all(dir_);
        fs::copy(STICKBOX_ASSETS_DIR, dir_, fs::copy_options::recursive);
    }
    // The error_code overload keeps a failed removal from throwing, which in a destructor would
    // end the whole test program.
    ~AssetsCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir() const { return dir_.string(); }
    /// Replaces one exact piece of text in a file of the copy.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        // The match is exact, spaces and line breaks included, and only the first occurrence is
        // replaced. If the text is missing, the assertion fails the test but returns only from
        // edit(), so the caller carries on with the file unchanged.
        fs::path p = dir_ / file;
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << p;
        text.replace(at, from.size(), to);
        // Opening the stream empties the old file, and the temporary closes at the end of the
        // statement, so the new text is on disk before the check reads it.
        std::ofstream(p) << text;
    }

  private:
    fs::path dir_;
};

} // namespace

TEST(ShippedContent, PassesTheCheckAndEverySceneLoads) {
    CheckRun r = checkAssets(STICKBOX_ASSETS_DIR);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "assets ok\n");
    EXPECT_EQ(r.err, "");

    // start() is not called here: the loop below loads each scene itself, by its index in the
    // engine's list.
    PlayScene p;
    const size_t scenes = p.game.engine().sceneList().size();
    ASSERT_GE(scenes, 2u) << "the menu and the play scene at least";
    for (size_t i = 0; i < scenes; ++i) {
        SCOPED_TRACE(p.game.engine().sceneList()[i]);
        // A new capture for each scene, made before the load, so an error during the load or the
        // two frames after it is reported against the right scene.
        sb::LogCapture log(p.game.engine().log());
        ASSERT_TRUE(p.game.loadScene(int(i))) << log.text();
        p.game.frames(2);
        EXPECT_FALSE(log.contains("ERROR")) << log.text();
    }
}

// The play scene warms up the blast's pictures, invisibly and at a blast's size, so the first
// blast does not rasterise them on its own frame: the same pictures as the blast effect shows (a
// change of the effect's art must change the warm-up too), gone after the first frame.
TEST(ShippedContent, TheBlastsPicturesAreWarmedUpInvisiblyThenPutAway) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* boom = p.game.engine().prefabs().get("explosion", problems);
    ASSERT_TRUE(boom);
    // Sprites are compared by address and in order, so the warm-up must hold the very same sprite
    // objects as the effect, as many times and in the same sequence.
    std::vector<const sb::Sprite*> shown, warmed;
    for (sb::SpriteRenderer* r : boom->getComponentsInChildren<sb::SpriteRenderer>(true))
        shown.push_back(r->sprite.get());
    sb::GameObject* warm = p.game.scene().findByPath("WarmUp", false);
    ASSERT_TRUE(warm);
    for (sb::SpriteRenderer* r : warm->getComponentsInChildren<sb::SpriteRenderer>(true)) {
        warmed.push_back(r->sprite.get());
        EXPECT_EQ(r->color.a, 0) << "the warm-up is never seen";
    }
    EXPECT_EQ(warmed, shown);
    p.game.frames(3);
    EXPECT_FALSE(warm->activeSelf());
}

// Each broken guarantee is one line naming the file and the component's place in it.
TEST(BrokenContent, EveryBrokenGuaranteeIsNamedWithFileAndPath) {
    PlayScene p;
    const std::string file = fixture("broken_guarantees.json");
    std::vector<sb::AssetProblem> problems;
    EXPECT_FALSE(sb::checkSceneFile(p.game.engine(), file, problems));

    struct Expected {
        const char* path;
        const char* message;
    };
    const std::string display = "Main Camera Display: ";
    const Expected expected[] = {
        {"/objects/0/components/1", "sounds: has 4 elements, expected at least 10"},
        {"/objects/0/components/1", "noobHead: has 1 elements, expected at least 2"},
        {"/objects/0/components/1", "strujaEffectSprite: has 3 elements, expected at least 4"},
        {"/objects/0/components/1", "strujaEffectSprite: elements 0 and 2 are the same picture"},
        {"/objects/0/components/1", "skins: has 2 sprites, expected three per skin"},
        {"/objects/0/components/1", "effects: \"Effects\" has 3 children, expected at least 8"},
        {"/objects/0/components/1", "stickCopy: \"Broken\" has 1 children, expected at least 2"},
        {"/objects/0/components/1",
         "stickCopy: \"Broken\" has no armor overlay with a SpriteRenderer at child 1/1"},
        {"/objects/0/components/1",
         "stickCopy: \"Broken\" has no armor overlay with a SpriteRenderer at child 2/1"},
        {"/objects/0/components/1",
         "stickCopy: \"Broken\" has no armor overlay with a SpriteRenderer at child 3/0"},
        {"/objects/0/components/1",
         "stickCopy: \"Broken\" has no armor overlay with a SpriteRenderer at child 4/0"},
        {"/objects/0/components/1",
         "stickCopy: \"Broken\" has no armor overlay with a SpriteRenderer at child 5/1"},
        {"/objects/0/components/1", "giftUI: \"Gift\" needs a child 3 whose children 0 and 1 have a UIText"},
        {"/objects/0/components/1", "giftUI: \"Gift\" has no Animator"},
        {"/objects/0/components/1", "bg: \"Templates\" has no SpriteRenderer"},
        {"/objects/2/components/0", "Gift AnimEnd: \"Gift\" has no Animator"},
        {"/objects/3/children/0/components/0", "child 0 of \"Broken\" (the head) needs a SpriteRenderer"},
        {"/objects/3/children/0/components/0", "\"Broken\" has no child 1 (the body)"},
        {"/objects/3/children/0/components/0", "\"Broken\" has 1 AudioSources, expected at least 2"},
        {"/objects/3/children/0/components/0", "bruise overlay \"head/rana\" has no SpriteRenderer"},
        {"/objects/4/components/0", "Loose StickPress: rig: not set"},
        {"/objects/4/components/0", "\"Loose\" is tagged \"stick\" but its parent has no Stick"},
        {"/objects/4/components/1", "\"Loose\" has no Stick whose health it watches"},
        {"/objects/4/components/1", "spray: \"Effects\" has no blood component"},
        {"/objects/5/components/0", "sprites: has 1 elements, expected 2 on the mode button"},
        {"/objects/5/components/0", "\"ModeButton\" has no UIImage"},
        {"/objects/6/components/0", "droplet \"Spray/kap\" has a collider but no Rigidbody2D"},
    };
    std::string all;
    for (auto& pr : problems)
        all += pr.str() + "\n";
    for (const Expected& e : expected) {
        bool found = false;
        for (auto& pr : problems)
            found |= pr.file == file && pr.path == e.path && pr.message.find(e.message) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << e.path << ": " << e.message << "\nin:\n" << all;
    }
    EXPECT_NE(all.find(file + ": /objects/0/components/1: " + display + "sounds:"), std::string::npos) << all;
    EXPECT_EQ(problems.size(), std::size(expected)) << all;

    // The same file is refused at load, not played half-built.
    sb::LogCapture log(p.game.engine().log());
    EXPECT_FALSE(p.game.loadSceneFile(file));
    EXPECT_TRUE(log.contains("has 4 elements, expected at least 10")) << log.text();
}

// Through the command line: a shipped prefab that loses a guarantee is named, and so is the scene
// that can no longer use it.
TEST(BrokenContent, CheckAssetsNamesABrokenPrefabAndTheSceneThatUsesIt) {
    AssetsCopy copy;
    copy.edit(
        "prefabs/Stick.json",
        "{\"type\": \"AudioSource\", \"volume\": 0.9},\n    {\"type\": \"AudioSource\", \"volume\": 1.0}",
        "{\"type\": \"AudioSource\", \"volume\": 0.9}");
    // These two edits belong together: with the punch entry gone, the comma after effect6 would
    // have nothing behind it and the JSON would not parse. They leave "Effects" with 7 children,
    // one short of the 8 required.
    copy.edit("scenes/play.json", "{\"prefab\": \"punch\", \"active\": false}", "");
    copy.edit("scenes/play.json", "{\"name\": \"effect6\", \"active\": false},",
              "{\"name\": \"effect6\", \"active\": false}");
    CheckRun r = checkAssets(copy.dir());
    EXPECT_EQ(r.status, 1);
    // The three lines show how far one fault reaches: the prefab fails its own check, the scene's
    // stickCopy field then cannot use it, and the check of the same Display still goes on to
    // report its effects.
    for (std::string expected :
         {copy.dir() + "/prefabs/Stick.json: /components/0: Stick Stick: \"Stick\" has 1 AudioSources, "
                       "expected at least 2",
          copy.dir() +
              "/scenes/play.json: /objects/0/components/1/stickCopy: prefab \"Stick\" could not be used",
          copy.dir() +
              "/scenes/play.json: /objects/0/components/1: Main Camera Display: effects: \"Effects\" has 7 "
              "children, expected at least 8"})
        EXPECT_NE(r.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << r.err;
    EXPECT_EQ(r.out, "");
}

// Every whole-number field of the game's components says which values a file may give it (as the
// number fields do), so a scene, a save or an undo never brings in a number the game's arithmetic
// cannot take (a save's minusHea of INT_MIN once overflowed a shot's damage).
TEST(ShippedContent, EveryWholeNumberFieldDeclaresItsRange) {
    PlayScene p;
    std::vector<std::string> open;
    for (const sb::TypeInfo* t : p.game.engine().registry().all())
        for (const sb::FieldInfo& f : t->fields)
            if (f.kind == sb::FieldKind::Int && f.enumNames.empty() && !f.range)
                open.push_back(t->name + "." + f.name);
    std::string list;
    for (const std::string& name : open)
        list += "\n  " + name;
    EXPECT_TRUE(open.empty()) << "whole-number fields without .range(lo, hi):" << list;
}

// A scene list of 100,000 entries naming the shipped scenes over and over, with one bad entry:
// the check reads each scene once, so it ends at once and names only the bad entry.
TEST(BrokenContent, CheckAssetsTakesAHugeSceneListInOnePass) {
    AssetsCopy assets;
    std::string list = "{\"scenes\": [";
    for (int i = 0; i < 100000; ++i)
        list += i % 2 ? "\"play\", " : "\"menu\", ";
    list += "\"nowhere\"]}";
    std::ofstream(fs::path(assets.dir()) / "scenes" / "index.json") << list;
    CheckRun r = checkAssets(assets.dir());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("nowhere.json"), std::string::npos) << r.err;
    size_t named = 0;
    for (size_t at = 0; (at = r.err.find("nowhere.json", at)) != std::string::npos; ++at)
        ++named;
    EXPECT_EQ(named, 1u) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("play.json"), std::string::npos) << r.err.substr(0, 2000);
}
