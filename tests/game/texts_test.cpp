// Every text of every language: the shipped fonts draw each of its characters, and it fits its box
// (set smaller where it must, never below the smallest size allowed) on every supported screen.
// One engine walks every scene, screen shape, language and text.
#include <map>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/WorldBounds.h"
#include "menu/SettingsScreen.h"
#include "menu/Translated.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TextTable.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"
#include "progression/Tips.h"
#include "sandbox/SandboxSaves.h"
#include "sandbox/SandboxShare.h"
#include "sandbox/ShareClip.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

// Phones upright and on their side, a tablet, and desktop windows up to 21:9.
const sb::Vec2 kShapes[] = {{720, 1280}, {1080, 2400}, {2400, 1080}, {1536, 2048}, {1280, 720}, {2560, 1080}};

std::string pathOf(sb::GameObject* o) {
    std::string p = o->name();
    for (sb::GameObject* up = o->parent(); up; up = up->parent())
        p = up->name() + "/" + p;
    return p;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

/// What each text box may show in a language: its row of the table for a Translated text, what the
/// game's code writes there for the boxes it fills (the longest case of each), else what it holds.
class BoxTexts {
  public:
    BoxTexts(sb::Engine& engine, sb::Scene& scene) : texts_(engine.texts()) {
        auto rows = [&](std::initializer_list<const char*> keys) {
            std::vector<Row> r;
            for (const char* k : keys)
                r.push_back({k, ""});
            return r;
        };
        for (sb::GameObject* o : scene.allObjects()) {
            if (auto* s = o->getComponent<SettingsScreen>()) {
                add(s->soundValue, rows({"on", "off"}));
                add(s->bloodValue, rows({"on", "off"}));
                add(s->healthBarValue, rows({"on", "off"}));
                add(s->hapticsValue, rows({"on", "off"}));
                add(s->uiSizeValue, rows({"small", "normal", "large"}));
                for (int l = 0; l < texts_.count(); ++l)
                    languageNames_.push_back(texts_.language(l).name);
                if (sb::UIText* t = s->languageValue.get()) names_[t] = true;
            }
            if (auto* s = o->getComponent<SandboxSaves>()) {
                for (auto& n : s->slotNames)
                    add(n, {{"saveSlot", " 3"}});
                for (auto& d : s->slotDetails)
                    add(d, {{"items", ": 999"}, {"saveEmpty", ""}, {"saveDamaged", ""}});
            }
            if (auto* tips = o->getComponent<Tips>()) {
                add(tips->tipText, rows({"hint.drag", "hint.punch", "hint.gift", "hint.shop"}));
                add(tips->itemTipText, rows({"hint.detonate"}));
            }
            if (auto* w = o->getComponent<WorldBounds>()) add(w->countText, {{"items", ": 9999"}});
            if (auto* s = o->getComponent<SandboxShare>())
                add(s->notice, rows({"linkRefused", "linkTooLong", "linkCopied", "linkMade"}));
            // A saved clip's line ends in its path, which wraps on the spaces the path has.
            if (auto* c = o->getComponent<ShareClip>())
                add(c->status,
                    {{"clipMaking", ""}, {"clipFailed", ""}, {"clipShared", ""}, {"clipSaved", ""}});
        }
    }

    /// The texts `t` may show in `language`.
    std::vector<std::string> of(sb::UIText& t, int language) const {
        if (names_.count(&t)) return languageNames_;
        if (auto it = rows_.find(&t); it != rows_.end()) {
            std::vector<std::string> out;
            for (const Row& r : it->second)
                out.push_back(std::string(texts_.text(r.key, language)) + r.tail);
            return out;
        }
        if (auto* tr = t.gameObject().getComponent<Translated>())
            return {std::string(texts_.text(tr->key, language))};
        return {t.text};
    }

  private:
    struct Row {
        const char* key;
        const char* tail; // what the code writes after the text (a number)
    };
    void add(sb::Ref<sb::UIText>& ref, std::vector<Row> rows) {
        if (sb::UIText* t = ref.get()) rows_[t] = std::move(rows);
    }
    const sb::TextTable& texts_;
    std::map<const sb::UIText*, std::vector<Row>> rows_;
    std::map<const sb::UIText*, bool> names_;
    std::vector<std::string> languageNames_;
};

/// Every object with a text, and everything above it, switched on, and every text enabled: panels
/// and pages that a player opens one at a time are all measured.
void showEveryText(sb::Scene& scene) {
    for (sb::GameObject* o : scene.allObjects())
        if (auto* t = o->getComponent<sb::UIText>()) {
            t->setEnabled(true);
            for (sb::GameObject* up = o; up; up = up->parent())
                if (!up->activeSelf()) up->setActive(true);
        }
}

} // namespace

TEST(Texts, EveryLanguageIsReadAndTheFontsDrawEveryCharacter) {
    std::vector<sb::AssetProblem> problems;
    sb::TextTable texts = sb::TextTable::load(STICKBOX_ASSETS_DIR "/texts", problems);
    for (const auto& p : problems)
        ADD_FAILURE() << p.str();
    ASSERT_EQ(texts.count(), 10);
    PlayScene p;
    auto* render = p.game.engine().subsystem<sb::RenderSystem>();
    ASSERT_NE(render, nullptr);
    for (int l = 0; l < texts.count(); ++l) {
        std::vector<std::string> all{texts.language(l).name};
        for (const std::string& k : texts.keys())
            all.emplace_back(texts.text(k, l));
        for (const std::string& s : all)
            for (bool bold : {false, true}) {
                std::u32string missing = render->missingGlyphs(s, bold);
                std::string shown;
                for (char32_t c : missing)
                    shown += "'" + utf8(c) + "' ";
                EXPECT_TRUE(missing.empty()) << texts.language(l).code << ": \"" << s << "\" needs " << shown
                                             << "which the " << (bold ? "bold " : "") << "font lacks";
            }
    }
}

TEST(Texts, EveryTextFitsItsBoxOnEveryScreenInEveryLanguage) {
    PlayScene p;
    sb::Engine& engine = p.game.engine();
    sb::RenderSystem& fonts = *engine.subsystem<sb::RenderSystem>();
    int checked = 0;
    for (int scene : {0, 1}) {
        ASSERT_TRUE(p.game.loadScene(scene));
        p.game.frames(1);
        sb::Scene& s = p.game.scene();
        showEveryText(s);
        BoxTexts boxes(engine, s);
        for (sb::Vec2 shape : kShapes) {
            engine.setScreenSize(shape);
            sb::UiLayout& layout = sb::UiLayout::of(s);
            layout.layout(s, shape);
            for (const sb::UiItem& it : layout.items()) {
                if (it.kind != sb::UiItem::Text) continue;
                auto* t = static_cast<sb::UIText*>(it.comp);
                // The box as TextRenderer::draw sets the text in it.
                const int px = std::max(1, int(std::lround(float(t->fontSize) * it.canvasScale)));
                const float sx = it.canvasScale > 0 ? it.scale.x / it.canvasScale : 1;
                const float sy = it.canvasScale > 0 ? it.scale.y / it.canvasScale : 1;
                const int boxW = int(it.rect.w / std::max(sx, 0.0001f)),
                          boxH = int(it.rect.h / std::max(sy, 0.0001f));
                for (int l = 0; l < engine.texts().count(); ++l)
                    for (const std::string& text : boxes.of(*t, l)) {
                        if (text.empty()) continue;
                        sb::TextFit f = fonts.fitText(text, px, t->bold, boxW, boxH);
                        ++checked;
                        EXPECT_TRUE(f.fits)
                            << engine.texts().language(l).code << " \"" << text << "\" in "
                            << pathOf(&t->gameObject()) << " (scene " << scene << ", " << int(shape.x) << "x"
                            << int(shape.y) << "): needs " << f.width << "x" << f.height << " at "
                            << f.pixelSize << " px, the box is " << boxW << "x" << boxH;
                    }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}
