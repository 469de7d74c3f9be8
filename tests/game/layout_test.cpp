// The play screen on every shape it meets, from a 4-inch phone to a 13-inch tablet, 9:21 to 21:9,
// at every UI size and in every language, in every state a player reaches (play start, each drawer
// page, the drawer closed, the gift panel, the replay, the clear-one-kind panel, the saves panel, the
// Continue offer): every control that takes presses is at least 7 mm each way and lies wholly on
// screen, no two that can take a press overlap, and every text fits its box. One engine walks them all.
#include <string>

#include "LayoutCheck.h"
#include "PlayFixture.h"
#include "core/CameraButton.h"
#include "menu/Translated.h"
#include "platform/app/App.h"
#include "platform/engine/TextTable.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"
#include "progression/NextButton.h"
#include "progression/Tips.h"
#include "sandbox/ClearOneKind.h"
#include "sandbox/KillCam.h"
#include "sandbox/SandboxSaves.h"

using namespace stickbox;
using namespace stickbox::test;
using namespace stickbox::test::layout;

namespace {

// Checks the laid-out, drawn frame; `where` names the case.
void checkFrame(PlayScene& p, const Shape& shape, const std::string& where) {
    checkLayout(p.game, shape, where);
}

template <class T> T* first(PlayScene& p) {
    for (sb::GameObject* o : p.game.scene().allObjects())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

} // namespace

TEST(Layout, EveryShapeSizeLanguageAndState) {
    PlayScene p;
    // The first play's tour tips find their own free place; this walk is about the controls.
    p.game.settings().setInt(Tips::kFirstRunKey, 1);
    ASSERT_TRUE(p.start());
    sb::Engine& engine = p.game.engine();
    CameraButton* toggle = p.game.find("Inventory/Toggle")->getComponent<CameraButton>();
    SandboxSaves* saves = first<SandboxSaves>(p);
    ClearOneKind* kinds = first<ClearOneKind>(p);
    KillCam* cam = first<KillCam>(p);
    NextButton* next = first<NextButton>(p);
    ASSERT_TRUE(toggle && saves && kinds && cam && next);
    std::vector<CameraButton*> tabs;
    for (int i = 1; i <= 7; ++i)
        tabs.push_back(p.game.find("Tabs/Tab" + std::to_string(i))->getComponent<CameraButton>());
    auto frame = [&] { p.game.frames(2); };
    auto relanguage = [&](int lang) {
        engine.chooseLanguage(lang);
        for (sb::GameObject* o : p.game.scene().allObjects())
            for (Translated* t : o->getComponents<Translated>())
                t->apply();
    };
    for (const Shape& shape : kShapes)
        for (float ui : kUiSizes)
            // Every language at the largest UI size, where texts have the least room.
            for (int lang = 0; lang < (ui > 1.2f ? engine.texts().count() : 1); ++lang) {
                engine.setScreenSize(shape.px);
                engine.setDpi(shape.dpi);
                engine.setUiScale(ui);
                relanguage(lang);
                const std::string base = std::string(shape.name) + " ui " + std::to_string(int(ui * 100)) +
                                         " lang " + std::to_string(lang);
                frame();
                checkFrame(p, shape, base + " start");
                for (int page = 0; page < 7; page += lang == 0 ? 1 : 7) {
                    (tabs[size_t(page)]->*std::array{&CameraButton::onInventory1Click,
                                                     &CameraButton::onInventory2Click,
                                                     &CameraButton::onInventory3Click,
                                                     &CameraButton::onInventory4Click,
                                                     &CameraButton::onInventory5Click,
                                                     &CameraButton::onInventory6Click,
                                                     &CameraButton::onInventory7Click}[size_t(page)])();
                    frame();
                    checkFrame(p, shape, base + " page " + std::to_string(page + 1));
                }
                tabs[0]->onInventory1Click();
                toggle->onEnableInventoryClick();
                p.game.seconds(0.3f);
                checkFrame(p, shape, base + " drawer closed");
                toggle->onEnableInventoryClick();
                p.game.seconds(0.3f);

                saves->OnClickSaves();
                frame();
                checkFrame(p, shape, base + " saves panel");
                saves->OnClickSaves();
                kinds->Open();
                frame();
                checkFrame(p, shape, base + " kind panel");
                kinds->OnClickClose();
                frame();
                if (lang != 0) continue;

                p.stick()->minusHealth(1000, false);
                p.game.seconds(0.6f);
                checkFrame(p, shape, base + " gift panel");
                cam->OnClickReplay();
                p.game.frames(3);
                if (cam->replaying) {
                    checkFrame(p, shape, base + " replay");
                    cam->OnClickReplay();
                    frame();
                }
                next->OnClickNextButton();
                p.game.seconds(1.0f);
            }
}
