// Undo in the real play scene, and the item snapshot it rests on: a captured item comes back where
// it was, moving as it moved, with its state and its entry in the spawned-item list.
#include <nlohmann/json.hpp>

#include "InventoryFixture.h"
#include "core/ItemSnapshot.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Heavy.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

/// The inventory slot that spawns `prefab`, made free so a tap spawns at once.
CreateInstance* slotOf(PlayScene& p, const std::string& prefab) {
    for (sb::GameObject* o : p.game.scene().allObjects())
        if (auto* ci = o->getComponent<CreateInstance>();
            ci && ci->realItem && ci->realItem->name() == prefab) {
            ci->freeItem = 1;
            return ci;
        }
    ADD_FAILURE() << "no inventory slot spawns " << prefab;
    return nullptr;
}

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
    for (sb::ObjectRef& r : p.display()->globalList) {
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
