// When progress cannot be saved the player is told on screen, in the scene's SaveNotice text.
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/UIText.h"

using namespace sbtest;

TEST(SaveNotice, AnUnusableSaveIsShownInTheScenesNoticeText) {
    // A folder where the save file should be: the run goes on in memory and says so.
    std::string folder = tempPath("save-is-a-folder.db");
    std::filesystem::create_directories(folder);
    sb::TestGameOptions o = fixtureOptions();
    o.settingsPath = folder;
    sb::TestGame game(o);
    std::string scene = tempPath("notice.json");
    std::ofstream(scene)
        << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "SaveNotice", "active": false, "components": [{"type": "RectTransform"}, {"type": "UIText"}]}]}]})";
    ASSERT_TRUE(game.loadSceneFile(scene));
    game.frames(1);
    sb::GameObject* notice = game.scene().findByPath("Canvas/SaveNotice");
    ASSERT_NE(notice, nullptr) << "the notice is shown";
    EXPECT_EQ(notice->getComponent<sb::UIText>()->text, game.settings().notice());
    EXPECT_EQ(game.settings().notice().rfind("Progress will not be saved this time", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(folder)); // nothing moved
}
