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
    // A folder where the save file should be: the run goes on in memory and says so, in the
    // player's language where the game has the texts (the fixture has none: the English notice).
    std::string folder = tempPath("save-is-a-folder.db");
    std::filesystem::create_directories(folder);
    std::string scene = tempPath("notice.json");
    std::ofstream(scene)
        << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "SaveNotice", "active": false, "components": [{"type": "RectTransform"}, {"type": "UIText"}]}]}]})";
    for (bool shipped : {false, true}) {
        sb::TestGameOptions o = fixtureOptions();
        o.settingsPath = folder;
        if (shipped) {
            o.assetsDir = STICKBOX_ASSETS_DIR;
            o.configOverrides = {"language=de"};
        }
        sb::TestGame game(o);
        ASSERT_TRUE(game.loadSceneFile(scene));
        game.frames(1);
        sb::GameObject* notice = game.scene().findByPath("Canvas/SaveNotice");
        ASSERT_NE(notice, nullptr) << "the notice is shown";
        EXPECT_EQ(game.settings().notice().rfind("Progress will not be saved this time", 0), 0u);
        const std::string& shown = notice->getComponent<sb::UIText>()->text;
        if (shipped)
            EXPECT_EQ(shown.rfind("Der Fortschritt wird diesmal nicht gespeichert", 0), 0u) << shown;
        else
            EXPECT_EQ(shown, game.settings().notice());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder)); // nothing moved
}
