// Undo in the real play scene, and the item snapshot it rests on: a captured item comes back where
// it was, moving as it moved, with its state and its entry in the spawned-item list.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "InventoryFixture.h"
#include "figure/Stick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "sandbox/ClearOneKind.h"
#include "sandbox/ItemSnapshot.h"
#include "sandbox/Undo.h"
#include "weapons/Heavy.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

/// Spawns an item as a tap on its slot does; the new item.
sb::GameObject* spawn(PlayScene& p, const std::string& prefab) {
    CreateInstance* slot = slotOf(p, prefab);
    if (!slot) return nullptr;
    const size_t before = p.display()->globalList.size();
    slot->OnClickCreateItem();
    return p.display()->globalList.size() > before ? p.display()->globalList.back().get() : nullptr;
}

sb::Rigidbody2D* body(sb::GameObject* o) {
    return o->getComponent<sb::Rigidbody2D>();
}

/// An item put somewhere in the air and thrown.
struct Thrown {
    const char* prefab;
    sb::Vec2 at;
    float rotation;
    sb::Vec2 velocity;
    float spin;
};
const Thrown kThrown[] = {
    {"Pistol", {-6, 6}, 30, {2, 3}, 90},
    {"BowlingBall", {-2, 9}, 0, {-1, 0.5f}, -200},
    {"Molotov", {3, 7}, -45, {0.5f, 4}, 45},
    {"Knife", {6, 8}, 120, {-3, -1}, 720},
};

} // namespace

TEST(ItemSnapshot, CapturedItemsComeBackWhereTheyWereWithTheirVelocitiesStateAndListEntries) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    for (const Thrown& t : kThrown) {
        sb::GameObject* item = spawn(p, t.prefab);
        ASSERT_TRUE(item) << t.prefab;
        item->setPosition({t.at, 0});
        item->setEulerAngles({0, 0, t.rotation});
        body(item)->setVelocity(t.velocity);
        body(item)->setAngularVelocity(t.spin);
    }
    // State beyond the pose: a tinted sprite, a hidden part (the Molotov's rag) and a field.
    sb::GameObject* molotov = p.display()->globalList[2].get();
    molotov->getComponent<sb::SpriteRenderer>()->color = {1, 0.5f, 0.25f, 1};
    ASSERT_GE(molotov->childCount(), 1);
    molotov->child(0)->setActive(false);
    p.display()->globalList[1]->getComponent<Heavy>()->minus = 77;
    p.game.frames(3); // in flight

    struct Seen {
        std::string name;
        sb::Vec3 position;
        float rotation;
        sb::Vec2 velocity;
        float spin;
    };
    std::vector<Seen> seen;
    std::vector<ItemSnapshot> snaps;
    for (const sb::ObjectRef& r : p.display()->globalList) {
        std::string error;
        auto s = ItemSnapshot::capture(*r, error);
        ASSERT_TRUE(s) << error;
        // Through the save file's form: what is read back is what was written.
        auto back = ItemSnapshot::fromJson(nlohmann::json::parse(s->toJson().dump()), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->toJson(), s->toJson());
        snaps.push_back(std::move(*back));
        seen.push_back({r->name(), r->position(), r->eulerAngles().z, body(r.get())->velocity(),
                        body(r.get())->angularVelocity()});
    }
    ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
    p.game.frames(1);
    ASSERT_TRUE(p.display()->globalList.empty());
    ASSERT_TRUE(p.named("Molotov(Clone)").empty());

    for (const ItemSnapshot& s : snaps) {
        std::string error;
        ASSERT_TRUE(s.restore(p.game.scene(), error)) << error;
    }
    ASSERT_EQ(p.display()->globalList.size(), std::size(kThrown));
    for (size_t i = 0; i < seen.size(); ++i) {
        sb::GameObject* o = p.display()->globalList[i].get();
        ASSERT_TRUE(o);
        SCOPED_TRACE(seen[i].name);
        EXPECT_EQ(o->name(), seen[i].name);
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_NEAR(o->position().x, seen[i].position.x, 1e-4f);
        EXPECT_NEAR(o->position().y, seen[i].position.y, 1e-4f);
        EXPECT_NEAR(o->eulerAngles().z, seen[i].rotation, 1e-3f);
        EXPECT_NEAR(body(o)->velocity().x, seen[i].velocity.x, 1e-4f);
        EXPECT_NEAR(body(o)->velocity().y, seen[i].velocity.y, 1e-4f);
        EXPECT_NEAR(body(o)->angularVelocity(), seen[i].spin, 1e-2f);
        EXPECT_NEAR(body(o)->position().x, seen[i].position.x, 1e-4f) << "the body is where the object is";
    }
    molotov = p.display()->globalList[2].get();
    const sb::Color tint = molotov->getComponent<sb::SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    EXPECT_FLOAT_EQ(tint.b, 0.25f);
    EXPECT_FALSE(molotov->child(0)->activeSelf());
    EXPECT_EQ(p.display()->globalList[1]->getComponent<Heavy>()->minus, 77);

    // They fly on as they flew: a frame later each has moved along its velocity.
    p.game.frames(1);
    for (size_t i = 0; i < seen.size(); ++i) {
        sb::GameObject* o = p.display()->globalList[i].get();
        const sb::Vec2 moved = o->position().xy() - seen[i].position.xy();
        EXPECT_NEAR(moved.x, seen[i].velocity.x / 60, 0.02f) << seen[i].name;
    }
}

TEST(ItemSnapshot, BadFilesAreRefusedNamingTheFieldAndWhatWasExpected) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* item = spawn(p, "Pistol");
    ASSERT_TRUE(item);
    std::string error;
    auto s = ItemSnapshot::capture(*item, error);
    ASSERT_TRUE(s) << error;
    const nlohmann::json good = s->toJson();

    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* names;
    };
    const Case cases[] = {
        {"/prefab", 3, "prefab: expected a template name, got 3"},
        {"/position", nlohmann::json::array({1, 2}), "position: expected an array of 3 finite numbers"},
        {"/rotation", "up", "rotation: expected a finite number"},
        {"/bodies/0/velocity", nlohmann::json::array({1, nullptr}), "bodies/0/velocity: expected"},
        {"/bodies/0/path", "../x", "bodies/0/path: expected a path of child indices"},
        {"/parts", nlohmann::json::object(), "parts: expected an array"},
        {"/fields", nlohmann::json::array(), "fields: expected an object"},
    };
    for (const Case& c : cases) {
        nlohmann::json bad = good;
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string why;
        EXPECT_FALSE(ItemSnapshot::fromJson(bad, why)) << c.pointer;
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
    nlohmann::json missing = good;
    missing.erase("scale");
    EXPECT_FALSE(ItemSnapshot::fromJson(missing, error));
    EXPECT_EQ(error, "scale: expected an array of 3 finite numbers, missing");

    // Read fine but not restorable: an unknown template, a part or field the template lacks. Nothing
    // is added to the scene or the list then.
    const size_t objects = p.game.scene().objectCount();
    const size_t listed = p.display()->globalList.size();
    struct Unfit {
        const char* pointer;
        nlohmann::json value;
        const char* names;
    };
    const Unfit unfit[] = {
        {"/prefab", "Stick", "the inventory has no item \"Stick\""},
        {"/prefab", "../../etc/passwd", "the inventory has no item"},
        {"/fields/7", nlohmann::json{{"SpriteRenderer", {{"color", {1, 1, 1, 1}}}}}, "fields/7"},
        {"/fields/", nlohmann::json{{"Weapon", {{"noSuchField", 1}}}}, "noSuchField"},
        {"/fields/", nlohmann::json{{"SpriteRenderer", {{"sortingOrder", "high"}}}}, "expected an integer"},
        {"/fields/", nlohmann::json{{"SpriteRenderer", {{"sprite", "no/such/sprite"}}}}, "sprite"},
    };
    for (const Unfit& u : unfit) {
        nlohmann::json j = good;
        j[nlohmann::json::json_pointer(u.pointer)] = u.value;
        auto read = ItemSnapshot::fromJson(j, error);
        ASSERT_TRUE(read) << error;
        std::string why;
        EXPECT_FALSE(read->restore(p.game.scene(), why)) << u.pointer;
        EXPECT_NE(why.find(u.names), std::string::npos) << why;
    }
    EXPECT_EQ(p.game.scene().objectCount(), objects);
    EXPECT_EQ(p.display()->globalList.size(), listed);

    // The figure is not an inventory item.
    EXPECT_FALSE(ItemSnapshot::capture(*p.figure(), error));
    EXPECT_NE(error.find("not a clone of an inventory item"), std::string::npos) << error;
}

namespace {

/// The play scene with the undo button at hand.
struct UndoScene : PlayScene {
    bool start() {
        if (!PlayScene::start()) return false;
        game.seconds(0.5f); // the figure settles
        return undo() != nullptr;
    }
    Undo* undo() { return Undo::of(game.scene()); }
    sb::UIButton* button() { return game.find("TimeBar/Undo")->getComponent<sb::UIButton>(); }
    /// A click on the undo button, as a player makes it.
    void clickUndo() {
        game.click("TimeBar/Undo");
        game.frames(1);
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const sb::ObjectRef& r : display()->globalList)
            out.push_back(r ? r->name() : "-");
        return out;
    }
    /// Holds `item` with the mouse and carries it into the bin.
    bool binIt(sb::GameObject* item) {
        sb::ObjectRef ref = item;
        sb::GameObject* binObject = game.scene().find("Bin");
        sb::Vec2 at = item->position().xy();
        game.pointerDownWorld(at);
        game.frames(1);
        for (int i = 0; i < 60 && ref; ++i) {
            at = at + (binObject->position().xy() - at) * 0.2f;
            game.pointerMoveWorld(at);
            game.frames(1);
        }
        game.pointerUpWorld(at);
        game.frames(1);
        return !ref;
    }
};

/// What a case does before undoing, and what the list holds after each undo.
struct UndoCase {
    const char* name;
    void (*act)(UndoScene&);
    int undos;
    std::vector<std::string> after; ///< the spawned-item list after the undos
};

sb::GameObject* spawnAt(UndoScene& p, const char* prefab, sb::Vec2 at) {
    sb::GameObject* o = spawn(p, prefab);
    if (o) o->setPosition({at, 0});
    return o;
}

const UndoCase kUndoCases[] = {
    {"Spawn", [](UndoScene& p) { spawn(p, "BowlingBall"); }, 1, {}},
    {"BinDeletion",
     [](UndoScene& p) {
         sb::GameObject* ball = spawnAt(p, "BowlingBall", {-3, -1});
         p.game.seconds(0.5f);
         EXPECT_TRUE(p.binIt(ball));
     },
     1,
     {"BowlingBall(Clone)"}},
    {"DeleteAllComesBackWhole",
     [](UndoScene& p) {
         spawnAt(p, "BowlingBall", {-3, 2});
         spawnAt(p, "Pistol", {3, 2});
         spawnAt(p, "Knife", {5, 2});
         p.game.frames(2);
         EXPECT_TRUE(p.game.click("Toolbar/DeleteAll"));
     },
     1,
     {"BowlingBall(Clone)", "Pistol(Clone)", "Knife(Clone)"}},
    {"ClearOneKindComesBackWhole",
     [](UndoScene& p) {
         spawnAt(p, "Knife", {-3, 2});
         spawnAt(p, "BowlingBall", {0, 2});
         spawnAt(p, "Knife", {3, 2});
         p.game.frames(2);
         auto* panel = p.game.find("KindPanel")->getComponent<ClearOneKind>();
         panel->Open();
         const auto& k = panel->kinds;
         panel->OnClickKind(int(std::find(k.begin(), k.end(), "Knife") - k.begin()));
         p.game.frames(1);
         EXPECT_EQ(p.listed(), std::vector<std::string>{"BowlingBall(Clone)"});
     },
     1,
     {"BowlingBall(Clone)", "Knife(Clone)", "Knife(Clone)"}},
    {"TwoSpawnsInARow",
     [](UndoScene& p) {
         spawnAt(p, "BowlingBall", {-3, 2});
         spawnAt(p, "Knife", {3, 2});
     },
     2,
     {}},
    {"DeleteAllThenItsSpawns",
     [](UndoScene& p) {
         spawnAt(p, "BowlingBall", {-3, 2});
         spawnAt(p, "Knife", {3, 2});
         EXPECT_TRUE(p.game.click("Toolbar/DeleteAll"));
     },
     2,
     {"BowlingBall(Clone)"}},
    {"AnItemGoneAnotherWayDropsOut",
     [](UndoScene& p) {
         spawnAt(p, "BowlingBall", {-3, 2});
         sb::GameObject* knife = spawnAt(p, "Knife", {3, 2});
         p.game.frames(1);
         knife->setPosition({200, 0, 0}); // flung out of the world
         p.game.frames(2);
     },
     1,
     {}},
    {"EmptyHistoryDoesNothing", [](UndoScene&) {}, 1, {}},
    {"BinnedFigureIsNotUndone",
     [](UndoScene& p) {
         spawnAt(p, "BowlingBall", {-5, 2});
         p.game.frames(1);
         EXPECT_TRUE(p.binIt(p.part(1)));
         p.game.seconds(1.5f); // a fresh figure drops in
     },
     1,
     {}},
};

class UndoTable : public ::testing::TestWithParam<UndoCase> {};

} // namespace

TEST_P(UndoTable, UndoesTheNewestSteps) {
    const UndoCase& c = GetParam();
    UndoScene p;
    ASSERT_TRUE(p.start());
    c.act(p);
    p.game.frames(1);
    for (int i = 0; i < c.undos; ++i)
        p.clickUndo();
    EXPECT_EQ(p.listed(), c.after);
    // What the list names is what the scene has, active and in place.
    for (const sb::ObjectRef& r : p.display()->globalList) {
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->activeInHierarchy());
        EXPECT_GT(r->position().y, -3.0f) << r->name() << " is back above the floor";
    }
    size_t clones = 0;
    for (const char* name : {"BowlingBall(Clone)", "Pistol(Clone)", "Knife(Clone)"})
        for (sb::GameObject* o : p.named(name))
            clones += o->activeInHierarchy() && !o->destroyPending();
    EXPECT_EQ(clones, c.after.size());
    EXPECT_EQ(p.named("Stick(Clone)").size(), 1u) << "one figure, always";
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoTable, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Undo, AnUndoneBinDeletionIsWhereItWentWithItsVelocityAndListPlace) {
    UndoScene p;
    ASSERT_TRUE(p.start());
    spawnAt(p, "Knife", {4, 2});
    sb::GameObject* ball = spawnAt(p, "BowlingBall", {-3, -1});
    spawnAt(p, "Pistol", {5, 2});
    p.game.seconds(0.5f);
    // Watch the ball's last moment before the bin takes it.
    sb::ObjectRef ref = ball;
    sb::Vec3 lastAt;
    sb::Vec2 lastV;
    sb::GameObject* binObject = p.game.scene().find("Bin");
    sb::Vec2 at = ball->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(1);
    for (int i = 0; i < 60 && ref; ++i) {
        lastAt = ref->position();
        lastV = body(ref.get())->velocity();
        at = at + (binObject->position().xy() - at) * 0.2f;
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    ASSERT_FALSE(ref);
    p.game.pointerUpWorld(at);
    p.game.frames(1);
    EXPECT_EQ(p.undo()->depth, 4);

    ASSERT_TRUE(p.game.key("Ctrl+Z"));
    p.game.frames(1);
    EXPECT_EQ(p.listed(), (std::vector<std::string>{"Knife(Clone)", "BowlingBall(Clone)", "Pistol(Clone)"}))
        << "back in its own place in the list";
    sb::GameObject* back = p.display()->globalList[1].get();
    // Within the frame that ran since: it is where the bin took it, moving as it moved.
    EXPECT_NEAR(back->position().x, lastAt.x, 0.3f);
    EXPECT_NEAR(back->position().y, lastAt.y, 0.3f);
    // The drag was still pulling it in the frame it went, so its speed is near, not equal.
    EXPECT_NEAR(body(back)->velocity().x, lastV.x, 0.35f * std::fabs(lastV.x) + 0.5f);
    EXPECT_GT(body(back)->velocity().x * lastV.x, 0) << "still heading into the bin";
    EXPECT_EQ(p.undo()->depth, 3);
}

TEST(Undo, TwentyStepsAreKeptAndTheButtonShowsWhenThereIsNothingLeft) {
    UndoScene p;
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(p.button()->interactable) << "nothing to undo yet";
    for (int i = 0; i < Undo::kMaxSteps + 1; ++i)
        spawnAt(p, "BowlingBall", {float(i % 7) - 3, 2.0f + float(i / 7)});
    p.game.frames(1);
    EXPECT_EQ(p.undo()->depth, Undo::kMaxSteps);
    EXPECT_TRUE(p.button()->interactable);
    for (int i = 0; i < Undo::kMaxSteps + 1; ++i)
        p.clickUndo();
    EXPECT_EQ(p.display()->globalList.size(), 1u) << "the oldest spawn was forgotten";
    EXPECT_EQ(p.undo()->depth, 0);
    EXPECT_EQ(p.undo()->undone, Undo::kMaxSteps);
    EXPECT_FALSE(p.button()->interactable);
    // Ctrl+Z with nothing left does nothing either.
    ASSERT_TRUE(p.game.key("Ctrl+Z"));
    p.game.frames(2);
    EXPECT_EQ(p.display()->globalList.size(), 1u);
    EXPECT_EQ(p.undo()->undone, Undo::kMaxSteps);
}

TEST(Undo, CtrlZUndoesAPlainZDoesNotAndScriptsCarryIt) {
    UndoScene p;
    ASSERT_TRUE(p.start());
    spawnAt(p, "BowlingBall", {-3, 2});
    spawnAt(p, "Knife", {3, 2});
    const double t = p.game.scene().time();
    char script[128];
    std::snprintf(script, sizeof script, "%.3f key Z\n%.3f key ctrl+Z\n", t + 0.1, t + 0.2);
    ASSERT_TRUE(p.game.playScriptText(script));
    p.game.seconds(0.15f);
    EXPECT_EQ(p.display()->globalList.size(), 2u) << "Z alone";
    p.game.seconds(0.15f);
    EXPECT_EQ(p.listed(), std::vector<std::string>{"BowlingBall(Clone)"});
}

TEST(Undo, NeverTouchesHealthCashOrPurchases) {
    // Two runs of the same session; only one of them undoes. Health heals with time, so it is
    // compared between the runs.
    UndoScene runs[2];
    for (UndoScene& p : runs) {
        ASSERT_TRUE(p.start());
        p.display()->addCash(1000);
        ASSERT_TRUE(p.game.click("slotRevolver/Lock")); // bought: cash down, the slot unlocked
        p.game.frames(1);
        ASSERT_LT(p.display()->cash(), 1000);
        spawnAt(p, "Revolver", {-6, 3});
        spawnAt(p, "BowlingBall", {6, 3});
        p.game.frames(1);
        ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
        p.stick()->minusHealth(20, false);
        p.game.seconds(0.3f);
    }
    UndoScene& undoing = runs[0];
    UndoScene& plain = runs[1];
    const nlohmann::json stored = undoing.game.dump()["settings"];
    for (int i = 0; i < 4; ++i) {
        undoing.clickUndo(); // the delete-all, both spawns, then nothing
        plain.game.frames(3);
    }
    EXPECT_EQ(undoing.undo()->depth, 0);
    EXPECT_TRUE(undoing.display()->globalList.empty());
    EXPECT_EQ(plain.display()->globalList.size(), 0u);
    EXPECT_EQ(undoing.stick()->health, plain.stick()->health);
    EXPECT_LT(undoing.stick()->health, 100);
    EXPECT_EQ(undoing.display()->cash(), plain.display()->cash());
    EXPECT_EQ(undoing.game.dump()["settings"], stored) << "no stored setting (cash, unlocks) changed";
}

namespace {

/// The play scene with items of several kinds, and the delete-all button at hand.
struct KindScene : UndoScene {
    bool start() {
        if (!UndoScene::start()) return false;
        int i = 0;
        for (const char* prefab : {"Watermelon", "Pistol", "Watermelon", "Knife", "Pistol", "Watermelon"})
            if (!spawnAt(*this, prefab, {float(i++) * 1.6f - 4, 2})) return false;
        game.seconds(0.5f);
        return panel() != nullptr;
    }
    ClearOneKind* panel() { return game.find("KindPanel")->getComponent<ClearOneKind>(); }
    sb::Vec2 deleteAllAt() { return *game.input().uiCenterOf(*game.find("Toolbar/DeleteAll")); }
    /// Presses delete-all, holds it `seconds` (the pointer wandering `drift` pixels), lets go.
    void press(float seconds, sb::Vec2 drift = {0, 0}) {
        const sb::Vec2 at = deleteAllAt();
        game.pointerDown(at);
        game.frames(1);
        game.pointerMove(at + drift);
        game.seconds(seconds);
        game.pointerUp(at + drift);
        game.frames(2);
    }
    std::vector<std::string> cells() {
        std::vector<std::string> out;
        for (int i = 0;; ++i) {
            sb::GameObject* c = game.find("Grid/Cell" + std::to_string(i));
            if (!c) break;
            const std::string count =
                c->child(ClearOneKind::kCountChild)->getComponentsInChildren<sb::UIText>()[0]->text;
            out.push_back(panel()->kinds[size_t(i)] + " " + count);
        }
        return out;
    }
};

} // namespace

// Held 0.6 s without moving, delete-all opens the panel instead and deletes nothing; a short
// click, or a press that wandered off, is today's delete-all.
TEST(ClearOneKind, ALongPressOpensThePanelAShortClickDeletesAll) {
    struct Press {
        const char* name;
        float seconds;
        sb::Vec2 drift;
        bool holdTime; // the player holds time meanwhile: the press is timed in real time
        bool opens;
    };
    const Press presses[] = {
        {"short", 0.2f, {0, 0}, false, false},
        {"long", 0.7f, {0, 0}, false, true},
        {"longWhileTimeIsHeld", 0.7f, {0, 0}, true, true},
        {"longInSlowMotion", 0.7f, {0, 0}, false, true},
        {"longButMoved", 0.7f, {30, 0}, false, false},
    };
    for (const Press& c : presses) {
        SCOPED_TRACE(c.name);
        KindScene p;
        ASSERT_TRUE(p.start());
        if (c.holdTime) p.game.engine().setTimeHeld(true);
        if (std::string(c.name) == "longInSlowMotion") p.game.engine().setTimeScale(0.25f);
        const size_t before = p.display()->globalList.size();
        p.press(c.seconds, c.drift);
        EXPECT_EQ(p.panel()->isOpen(), c.opens);
        EXPECT_EQ(p.display()->globalList.size(), c.opens ? before : 0u)
            << "a click deletes all, a long press nothing";
        EXPECT_EQ(p.undo()->depth, c.opens ? 6 : 7);
    }
}

TEST(ClearOneKind, ATapClearsOneKindAsOneUndoableStep) {
    KindScene p;
    ASSERT_TRUE(p.start());
    p.press(0.7f);
    ASSERT_TRUE(p.panel()->isOpen());
    // In inventory order (firearms, hand tools, ... heavy things), each with its count.
    EXPECT_EQ(p.cells(), (std::vector<std::string>{"Pistol x2", "Knife x1", "Watermelon x3"}));
    EXPECT_TRUE(
        p.game.find("Grid/Cell0")->child(ClearOneKind::kIconChild)->getComponent<sb::UIImage>()->sprite);

    ASSERT_TRUE(p.game.click("Grid/Cell2"));
    p.game.frames(1);
    EXPECT_FALSE(p.panel()->isOpen());
    EXPECT_EQ(p.listed(), (std::vector<std::string>{"Pistol(Clone)", "Knife(Clone)", "Pistol(Clone)"}));
    EXPECT_TRUE(p.named("Watermelon(Clone)").empty() ||
                !p.named("Watermelon(Clone)").front()->activeInHierarchy());

    p.clickUndo(); // the whole kind comes back at once
    EXPECT_EQ(p.listed(),
              (std::vector<std::string>{"Pistol(Clone)", "Knife(Clone)", "Pistol(Clone)", "Watermelon(Clone)",
                                        "Watermelon(Clone)", "Watermelon(Clone)"}));
    EXPECT_EQ(p.undo()->depth, 6);

    // Opened again, it follows what exists: a pistol gone another way leaves one.
    p.press(0.7f);
    p.display()->globalList[0]->setPosition({300, 0, 0}); // out of the world
    p.game.frames(2);
    EXPECT_EQ(p.cells(), (std::vector<std::string>{"Pistol x1", "Knife x1", "Watermelon x3"}));
    p.game.tap({30, 300}); // a tap beside the panel, on the veil, closes it
    EXPECT_FALSE(p.panel()->isOpen());
    EXPECT_EQ(p.display()->globalList.size(), 5u);
}

TEST(ClearOneKind, WithNothingSpawnedThePanelSaysSo) {
    UndoScene p;
    ASSERT_TRUE(p.start());
    ClearOneKind* panel = p.game.find("KindPanel")->getComponent<ClearOneKind>();
    panel->Open();
    p.game.frames(1);
    EXPECT_TRUE(panel->kinds.empty());
    EXPECT_TRUE(p.game.find("Frame/Empty"));
    EXPECT_FALSE(p.game.find("Grid/Cell0"));
    ASSERT_TRUE(p.game.click("Frame/Close"));
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(p.undo()->depth, 0) << "opening and closing is no step";
}
