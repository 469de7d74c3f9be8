// Save and continue in the real play scene: a saved sandbox comes back as it was (items, figure,
// camera), damaged or foreign saves are refused whole, cash and purchases never travel in a save,
// the Continue offer shows only while a save exists, the three named saves keep apart, and the
// files are written atomically beside the settings database.
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "InventoryFixture.h"
#include "core/CreateInstance.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredFile.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxFile.h"
#include "sandbox/SandboxSaves.h"

using namespace stickbox;
using namespace stickbox::test;
using nlohmann::json;

namespace {

/// Spawns an item as a tap on its slot does, then puts it in the air, moving.
sb::GameObject* spawn(PlayScene& p, const std::string& prefab, sb::Vec2 at = {0, 4}, sb::Vec2 velocity = {},
                      float spin = 0) {
    CreateInstance* slot = slotOf(p, prefab);
    if (!slot) return nullptr;
    slot->OnClickCreateItem();
    sb::GameObject* item = p.display()->globalList.back().get();
    item->setPosition({at.x, at.y, 0});
    if (auto* rb = item->getComponent<sb::Rigidbody2D>()) {
        rb->setVelocity(velocity);
        rb->setAngularVelocity(spin);
    }
    return item;
}

SandboxSaves* saves(PlayScene& p) {
    sb::GameObject* o = p.game.find("Canvas/SaveCanvas");
    return o ? o->getComponent<SandboxSaves>() : nullptr;
}

bool continueShown(PlayScene& p) {
    return p.game.find("Canvas/SaveCanvas/Continue") != nullptr;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// Two engines in turn on one settings database: the second is the next start of the game.
struct TwoRuns {
    TempSettingsFile file;
    std::string autosave() const { return stickbox::sandboxPath(file.path(), 0); }
    std::string slot(int n) const { return stickbox::sandboxPath(file.path(), n); }
    ~TwoRuns() {
        std::error_code ec;
        for (const std::string& f : stickbox::sandboxFiles(file.path()))
            std::filesystem::remove(f, ec);
    }
};

void expectNear(sb::Vec2 a, sb::Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

/// A sandbox worth saving: items in flight, a hurt figure thrown, the camera moved and zoomed.
void makeBusySandbox(PlayScene& p) {
    spawn(p, "Pistol", {-6, 6}, {2, 3}, 90);
    spawn(p, "BowlingBall", {-2, 9}, {-1, 0.5f}, -200);
    spawn(p, "Knife", {6, 8}, {-3, -1}, 720);
    spawn(p, "Anvil", {3, 2}, {0, 0}, 0);
    p.game.frames(20);
    p.hitAndWait(35);
    for (int i = 0; i < p.figure()->childCount(); ++i)
        if (auto* rb = p.part(i)->getComponent<sb::Rigidbody2D>()) rb->setVelocity({4, 6});
    p.game.frames(5);
    p.camera()->gameObject().setPosition({2.5f, 1.25f, -10});
    p.camera()->orthographicSize = 6.5f;
    p.display()->orthSize = 7;
}

} // namespace

TEST(Save, ASavedSandboxComesBackWithItsItemsFigureAndCamera) {
    TwoRuns runs;
    stickbox::SandboxFile before;
    {
        PlayScene p(gameOptions(7, runs.file.path()));
        ASSERT_TRUE(p.start());
        EXPECT_FALSE(continueShown(p)) << "nothing saved yet";
        makeBusySandbox(p);
        before = captureSandbox(p.game.scene());
        ASSERT_TRUE(p.game.loadScene(0)); // back to the menu: the sandbox is saved on the way out
    }
    ASSERT_TRUE(std::filesystem::exists(runs.autosave()));
    ASSERT_EQ(before.items.size(), 4u);
    ASSERT_TRUE(before.figure);

    PlayScene p(gameOptions(8, runs.file.path()));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(continueShown(p));
    // The handler itself, so that no frame runs between the restore and the look at it.
    saves(p)->OnClickContinue();
    EXPECT_FALSE(saves(p)->continueOffered()) << "the offer is taken";
    ASSERT_EQ(p.display()->globalList.size(), 4u);
    const stickbox::SandboxFile after = captureSandbox(p.game.scene());

    ASSERT_EQ(after.items.size(), before.items.size());
    for (size_t i = 0; i < before.items.size(); ++i) {
        const sb::ObjectSnapshot &a = before.items[i], &b = after.items[i];
        const std::string what = "item " + std::to_string(i) + " " + a.prefab;
        EXPECT_EQ(a.prefab, b.prefab);
        expectNear(a.position.xy(), b.position.xy(), what + " position");
        EXPECT_NEAR(a.rotation, b.rotation, 1e-3f) << what;
        ASSERT_EQ(a.bodies.size(), b.bodies.size()) << what;
        for (size_t k = 0; k < a.bodies.size(); ++k) {
            expectNear(a.bodies[k].velocity, b.bodies[k].velocity, what + " velocity");
            EXPECT_NEAR(a.bodies[k].angularVelocity, b.bodies[k].angularVelocity, 1e-3f) << what;
        }
    }
    ASSERT_TRUE(after.figure);
    EXPECT_EQ(after.figure->health, before.figure->health);
    EXPECT_EQ(p.stick()->health, before.figure->health);
    EXPECT_LT(before.figure->health, 100);
    ASSERT_EQ(after.figure->parts.size(), before.figure->parts.size());
    for (size_t i = 0; i < before.figure->parts.size(); ++i) {
        const stickbox::SavedPart &a = before.figure->parts[i], &b = after.figure->parts[i];
        const std::string what = "figure part " + std::to_string(a.child);
        EXPECT_EQ(a.child, b.child);
        expectNear(a.position, b.position, what + " position");
        EXPECT_NEAR(a.rotation, b.rotation, 1e-3f) << what;
        expectNear(a.velocity, b.velocity, what + " velocity");
        EXPECT_NEAR(a.angularVelocity, b.angularVelocity, 1e-3f) << what;
    }
    expectNear(p.camera()->gameObject().position().xy(), {2.5f, 1.25f}, "camera");
    EXPECT_FLOAT_EQ(p.camera()->orthographicSize, 6.5f);
    EXPECT_FLOAT_EQ(p.display()->orthSize, 7);
    // The restored items are the spawned-item list's, as spawned ones are, and live on.
    p.game.frames(10);
    for (const sb::ObjectRef& r : p.display()->globalList)
        EXPECT_TRUE(r.get());
    EXPECT_FALSE(continueShown(p));
}

namespace {

/// A valid save file's JSON, made by the real game with two items in it.
json validSave() {
    TempSettingsFile file;
    PlayScene p(gameOptions(7, file.path()));
    EXPECT_TRUE(p.start());
    spawn(p, "Pistol", {-3, 3});
    spawn(p, "BowlingBall", {2, 5});
    p.game.frames(2);
    return json::parse(stickbox::sandboxToText(captureSandbox(p.game.scene())));
}

struct Damaged {
    const char* name;
    std::function<std::string(json)> make; // from a valid save's JSON to the file's text
    const char* why;                       // in the log line
};

const Damaged kDamaged[] = {
    {"older version",
     [](json j) {
         j["format"] = 0;
         return j.dump();
     },
     "older than this game's format"},
    {"newer version",
     [](json j) {
         j["format"] = 99;
         j["game"] = "9.0";
         return j.dump();
     },
     "newer"},
    {"bad JSON", [](json) { return std::string("{\"format\": 1, \"items\": [oops]}"); }, "not a whole JSON"},
    {"truncated",
     [](json j) {
         std::string t = j.dump();
         return t.substr(0, t.size() / 2);
     },
     "not a whole JSON"},
    {"empty file", [](json) { return std::string(); }, "not a whole JSON"},
    {"not an object", [](json) { return std::string("[1, 2]"); }, "expected an object"},
    {"missing field",
     [](json j) {
         j.erase("camera");
         return j.dump();
     },
     "/camera: missing"},
    {"wrong type",
     [](json j) {
         j["camera"]["size"] = "big";
         return j.dump();
     },
     "/camera/size"},
    {"out of range",
     [](json j) {
         j["camera"]["position"][0] = 1e12;
         return j.dump();
     },
     "/camera/position/0"},
    {"camera out of the pan's reach",
     [](json j) {
         j["camera"]["position"][1] = 300;
         return j.dump();
     },
     "/camera/position"},
    {"camera zoomed past the zoom's reach",
     [](json j) {
         j["camera"]["size"] = 40;
         return j.dump();
     },
     "/camera/size"},
    {"figure outside the world",
     [](json j) {
         j["figure"]["parts"][3]["position"] = {0, -200};
         return j.dump();
     },
     "/figure/parts/3/position"},
    {"item outside the world",
     [](json j) {
         j["items"][1]["position"] = {60, 3, 0};
         return j.dump();
     },
     "/items/1/position"},
    {"dead health",
     [](json j) {
         j["figure"]["health"] = 0;
         return j.dump();
     },
     "/figure/health"},
    {"unknown figure part",
     [](json j) {
         j["figure"]["parts"][0]["child"] = 40;
         return j.dump();
     },
     "/figure/parts/0/child"},
    {"unknown prefab",
     [](json j) {
         j["items"][1]["prefab"] = "Nuke";
         return j.dump();
     },
     "\"Nuke\" is not an item"},
    {"path escape in prefab",
     [](json j) {
         j["items"][0]["prefab"] = "../prefabs/Stick";
         return j.dump();
     },
     "is not an item"},
    {"path escape in part",
     [](json j) {
         j["items"][0]["parts"] = json::array({{{"path", "../../x"},
                                                {"active", true},
                                                {"position", {0, 0, 0}},
                                                {"rotation", 0},
                                                {"scale", {1, 1, 1}}}});
         return j.dump();
     },
     "/items/0"},
    {"item far away",
     [](json j) {
         j["items"][0]["position"] = {5e6, 0, 0};
         return j.dump();
     },
     "/items/0/position"},
    // Each whole-number field takes only its declared range: this once overflowed the first hit.
    {"damage far out of range",
     [](json j) {
         j["items"][1]["fields"] = {{"", {{"Heavy", {{"minus", INT_MIN}}}}}};
         return j.dump();
     },
     "minus: expected a number from 0 to 1000, got -2147483648"},
    // The most a sandbox can play smoothly, and no more.
    {"too many items",
     [](json j) {
         const json one = j["items"][0];
         j["items"] = json::array();
         for (int i = 0; i <= stickbox::kSandboxMaxItems; ++i)
             j["items"].push_back(one);
         return j.dump();
     },
     "/items: 2049 items, more than the 2048 a sandbox can play smoothly"},
    {"field of a missing component",
     [](json j) {
         j["items"][0]["fields"] = {{"", {{"NoSuchThing", {{"x", 1}}}}}};
         return j.dump();
     },
     "/items/0"},
};

} // namespace

TEST(Save, DamagedOrForeignSavesAreRefusedWholeWithOneLineAndTheSceneUntouched) {
    const json good = validSave();
    for (const Damaged& c : kDamaged) {
        SCOPED_TRACE(c.name);
        TwoRuns runs;
        const std::string text = c.make(good);
        writeText(runs.autosave(), text);
        writeText(runs.slot(2), text);

        PlayScene p(gameOptions(7, runs.file.path()));
        sb::LogCapture log(p.game.engine().log());
        ASSERT_TRUE(p.start());
        spawn(p, "Knife", {1, 1});
        p.game.frames(1);
        sb::GameObject* knife = p.display()->globalList.back().get();

        // At the start: no offer for a bad autosave, and one line that names the file and the fault.
        size_t lines = 0;
        for (size_t at = 0; (at = log.text().find(runs.autosave(), at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 1u) << log.text();
        EXPECT_TRUE(log.contains(c.why)) << log.text();
        EXPECT_TRUE(log.contains("ignored")) << log.text();
        EXPECT_FALSE(saves(p)->continueOffered());
        EXPECT_FALSE(continueShown(p));

        // Loading the same text from a named save changes nothing either.
        const size_t objects = p.game.scene().allObjects().size();
        const sb::Vec3 knifeAt = knife->position();
        saves(p)->OnClickLoadSlot(2);
        p.game.frames(1);
        EXPECT_TRUE(log.contains(runs.slot(2))) << log.text();
        ASSERT_EQ(p.display()->globalList.size(), 1u);
        EXPECT_EQ(p.display()->globalList[0].get(), knife);
        EXPECT_EQ(p.game.scene().allObjects().size(), objects);
        EXPECT_LT(std::fabs(knife->position().y - knifeAt.y), 0.5f);
        EXPECT_EQ(p.stick()->health, 100);
        // The file is left as it was for a person to look at.
        EXPECT_EQ(readText(runs.slot(2)), text);
    }
}

// A Continue file this build refused (a newer game's, an item it does not know, a damaged one) is
// never replaced by a save the player did not ask for: leaving an untouched sandbox keeps it byte
// for byte, and a sandbox worth saving first moves it aside whole, said once.
TEST(Save, ARefusedContinueFileIsKeptAndMovedAsideBeforeANewSave) {
    const json good = validSave();
    for (const char* name : {"newer version", "unknown prefab", "bad JSON"}) {
        SCOPED_TRACE(name);
        const Damaged& c = *std::find_if(std::begin(kDamaged), std::end(kDamaged),
                                         [&](const Damaged& d) { return std::string(d.name) == name; });
        TwoRuns runs;
        const std::string text = c.make(good);
        writeText(runs.autosave(), text);
        const std::string refused =
            runs.autosave().substr(0, runs.autosave().size() - std::string(".json").size()) + ".refused.json";
        {
            PlayScene p(gameOptions(7, runs.file.path()));
            ASSERT_TRUE(p.start());
            p.game.engine().setPaused(true); // the app goes to the background
            p.game.engine().setPaused(false);
            ASSERT_TRUE(p.game.loadScene(0)); // leaving, with nothing spawned
        }
        EXPECT_EQ(readText(runs.autosave()), text);
        EXPECT_FALSE(std::filesystem::exists(refused));
        {
            PlayScene p(gameOptions(7, runs.file.path()));
            sb::LogCapture log(p.game.engine().log());
            ASSERT_TRUE(p.start());
            spawn(p, "Knife", {1, 1});
            p.game.frames(1);
            ASSERT_TRUE(p.game.loadScene(0));
            EXPECT_TRUE(log.contains("is kept as " + refused)) << log.text();
        }
        EXPECT_EQ(readText(refused), text);
        std::string error;
        auto saved = stickbox::readSandboxFile(sb::systemFiles(), runs.autosave(), error);
        ASSERT_TRUE(saved) << error;
        EXPECT_EQ(saved->items.size(), 1u);
        std::filesystem::remove(refused);
    }
}

// Items saved on one spot (a hand-made or damaged file) are spread over free places in the room
// around it as they are built, nearest first, so they separate at once; the others stay put.
TEST(Save, ItemsSavedOnOneSpotAreSpreadOutWhenLoaded) {
    json j = validSave();
    const json ball = j["items"][1];
    const sb::Vec2 spot{1, 1};
    j["items"] = json::array();
    for (int i = 0; i < 300; ++i) {
        json item = ball;
        item["position"] = {spot.x, spot.y, ball["position"][2]};
        j["items"].push_back(item);
    }
    std::string error;
    auto file = stickbox::sandboxFromText(j.dump(), error);
    ASSERT_TRUE(file) << error;
    PlayScene p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(checkSandbox(p.game.scene(), *file, error)) << error;
    ASSERT_TRUE(restoreSandbox(p.game.scene(), *file, error)) << error;
    p.game.frames(1);
    const auto& items = p.display()->globalList;
    ASSERT_EQ(items.size(), 300u);
    // The first keeps its spot; no two share one; every one is in the room, none in a wall.
    EXPECT_LT((items[0]->position().xy() - spot).length(), 0.5f);
    std::set<std::pair<int, int>> places;
    for (const sb::ObjectRef& ref : items) {
        ASSERT_TRUE(ref.get());
        const sb::Vec2 at = ref->position().xy();
        places.insert({int(std::lround(at.x * 4)), int(std::lround(at.y * 4))});
        EXPECT_FALSE(sb::insideGround(p.game.scene(), at)) << at.x << ", " << at.y;
        sb::Vec2 hit;
        EXPECT_FALSE(sb::firstGroundHit(p.game.scene(), spot, at, hit)) << at.x << ", " << at.y;
    }
    EXPECT_GT(places.size(), 250u) << "spread over places of their own";
}

TEST(Save, CashAndPurchasesNeverTravelInASave) {
    TwoRuns runs;
    PlayScene p(gameOptions(7, runs.file.path()));
    ASSERT_TRUE(p.start());
    p.display()->addCash(500);
    p.game.settings().setInt("Revolver", 1);
    spawn(p, "Pistol");
    ASSERT_TRUE(saves(p)->saveTo(1));

    // No key of the settings store, and no number the store holds under a money key, is in the file.
    const json saved = json::parse(readText(runs.slot(1)));
    std::function<void(const json&)> noStoreKeys = [&](const json& v) {
        if (v.is_object())
            for (const auto& [k, x] : v.items()) {
                EXPECT_FALSE(p.game.settings().hasKey(k)) << "settings key \"" << k << "\" in the save";
                noStoreKeys(x);
            }
        if (v.is_array())
            for (const json& x : v)
                noStoreKeys(x);
    };
    noStoreKeys(saved);
    EXPECT_EQ(readText(runs.slot(1)).find("cash"), std::string::npos);

    // A load leaves the store as it is now, whatever it was at the save.
    p.display()->addCash(200);
    p.game.settings().setInt("Revolver", 0);
    const auto store = p.game.settings().all();
    saves(p)->OnClickLoadSlot(1);
    p.game.frames(1);
    EXPECT_EQ(p.display()->cash(), 700);
    EXPECT_EQ(p.game.settings().all(), store);
}

TEST(Save, ContinueShowsOnlyWhileASavedSandboxIsOnOffer) {
    TwoRuns runs;
    {
        PlayScene p(gameOptions(7, runs.file.path()));
        ASSERT_TRUE(p.start());
        EXPECT_FALSE(continueShown(p));
        spawn(p, "Pistol");
    } // quitting saves it
    ASSERT_TRUE(std::filesystem::exists(runs.autosave()));
    const std::string first = readText(runs.autosave());

    {
        // A look in and straight out: the offer stands, so the save is kept as it was.
        PlayScene p(gameOptions(7, runs.file.path()));
        ASSERT_TRUE(p.start());
        EXPECT_TRUE(continueShown(p));
        p.game.frames(30);
        ASSERT_TRUE(p.game.loadScene(0));
    }
    EXPECT_EQ(readText(runs.autosave()), first);

    {
        // The first spawn into the fresh sandbox takes the offer away; leaving then saves the new one.
        PlayScene p(gameOptions(7, runs.file.path()));
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(continueShown(p));
        spawn(p, "Knife");
        spawn(p, "Anvil");
        p.game.frames(1);
        EXPECT_FALSE(continueShown(p));
        p.game.engine().setPaused(true); // the app goes to the background
        EXPECT_NE(readText(runs.autosave()), first);
    }
    PlayScene p(gameOptions(7, runs.file.path()));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(continueShown(p));
    ASSERT_TRUE(p.game.click("Canvas/SaveCanvas/Continue"));
    EXPECT_EQ(p.display()->globalList.size(), 2u);
    EXPECT_FALSE(continueShown(p));

    // With the settings in memory nothing is saved, so nothing is ever offered.
    PlayScene memory(gameOptions(7, ":memory:"));
    ASSERT_TRUE(memory.start());
    EXPECT_FALSE(continueShown(memory));
    EXPECT_EQ(saves(memory)->savePath(0), "");
}

TEST(Save, TheThreeNamedSavesKeepApart) {
    TwoRuns runs;
    PlayScene p(gameOptions(7, runs.file.path()));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Canvas/SaveCanvas/Saves"));
    ASSERT_TRUE(p.game.find("SaveCanvas/PanelCanvas/SavePanel"));
    auto detail = [&](int n) {
        return p.game.find("SaveCanvas/PanelCanvas/SavePanel/Slot" + std::to_string(n) + "/Detail")
            ->getComponent<sb::UIText>()
            ->text;
    };
    auto loadable = [&](int n) {
        return p.game.find("SaveCanvas/PanelCanvas/SavePanel/Slot" + std::to_string(n) + "/Load")
            ->getComponent<sb::UIButton>()
            ->interactable;
    };
    EXPECT_EQ(p.game.find("SaveCanvas/PanelCanvas/SavePanel/Slot2/Name")->getComponent<sb::UIText>()->text,
              "Save 2");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(detail(n), "Empty");
        EXPECT_FALSE(loadable(n));
    }

    spawn(p, "Pistol");
    ASSERT_TRUE(p.game.click("SaveCanvas/PanelCanvas/SavePanel/Slot1/Save"));
    spawn(p, "Knife");
    spawn(p, "Anvil");
    ASSERT_TRUE(p.game.click("SaveCanvas/PanelCanvas/SavePanel/Slot2/Save"));
    EXPECT_EQ(detail(1).rfind("Items: 1", 0), 0u) << detail(1);
    EXPECT_EQ(detail(2).rfind("Items: 3", 0), 0u) << detail(2);
    EXPECT_EQ(detail(3), "Empty");
    EXPECT_TRUE(loadable(1) && loadable(2));
    EXPECT_FALSE(loadable(3));
    EXPECT_FALSE(std::filesystem::exists(runs.autosave())) << "the named saves leave Continue's alone";

    ASSERT_TRUE(p.game.click("SaveCanvas/PanelCanvas/SavePanel/Slot1/Load"));
    EXPECT_EQ(p.display()->globalList.size(), 1u);
    EXPECT_FALSE(p.game.find("SaveCanvas/PanelCanvas/SavePanel")) << "a load closes the panel";
    ASSERT_TRUE(p.game.click("Canvas/SaveCanvas/Saves"));
    ASSERT_TRUE(p.game.click("SaveCanvas/PanelCanvas/SavePanel/Slot2/Load"));
    EXPECT_EQ(p.display()->globalList.size(), 3u);
    p.game.frames(1);
    size_t live = 0;
    for (const sb::ObjectRef& r : p.display()->globalList)
        live += r.get() ? 1 : 0;
    EXPECT_EQ(live, 3u) << "the items loaded over are gone, the loaded ones stay";
    EXPECT_EQ(p.named("Pistol(Clone)").size() + p.named("Knife(Clone)").size() +
                  p.named("Anvil(Clone)").size(),
              3u);

    // A delete-all before a load is not undone into the loaded sandbox: the load starts afresh.
    ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
    p.game.frames(1);
    ASSERT_TRUE(p.game.click("Canvas/SaveCanvas/Saves"));
    ASSERT_TRUE(p.game.click("SaveCanvas/PanelCanvas/SavePanel/Slot1/Load"));
    p.game.key("Ctrl+Z");
    p.game.frames(2);
    EXPECT_EQ(p.named("Pistol(Clone)").size() + p.named("Knife(Clone)").size() +
                  p.named("Anvil(Clone)").size(),
              1u);
}

TEST(Save, FilesAreWrittenAtomicallyAndALeftoverTemporaryFileBreaksNothing) {
    TwoRuns runs;
    // What a crash between writing the temporary file and the rename leaves behind: a writer's own
    // name (and the one older builds used), and a link there that must never be written through.
    const std::string leftover = runs.autosave() + ".tmp-99999-0", older = runs.autosave() + ".tmp";
    const std::string linked = runs.autosave() + ".tmp-99999-1", victim = runs.slot(3) + ".victim";
    writeText(leftover, "{\"format\": 1, \"items\": [");
    writeText(older, "{\"format\": 1, \"items\": [");
    writeText(victim, "keep me");
    // Under node every run has the same process id, so a run that stopped half way left the link.
    std::filesystem::remove(linked);
    std::filesystem::create_symlink(victim, linked);
    {
        PlayScene p(gameOptions(7, runs.file.path()));
        ASSERT_TRUE(p.start());
        EXPECT_FALSE(continueShown(p)) << "a temporary file is never read";
        // The owner of the folder clears what killed writers left.
        EXPECT_FALSE(std::filesystem::exists(leftover));
        EXPECT_FALSE(std::filesystem::exists(older));
        EXPECT_FALSE(std::filesystem::is_symlink(linked));
        spawn(p, "Pistol");
        ASSERT_TRUE(p.game.loadScene(0)); // leaving writes the file
    }
    EXPECT_EQ(readText(victim), "keep me");
    std::filesystem::remove(victim);
    const std::string saved = readText(runs.autosave());
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(runs.autosave()).parent_path()))
        EXPECT_EQ(e.path().string().find(runs.autosave() + ".tmp"), std::string::npos) << e.path();

    // A crash again before the next rename: the previous save is still whole and is offered.
    writeText(leftover, saved.substr(0, saved.size() / 3));
    {
        PlayScene p(gameOptions(7, runs.file.path()));
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(continueShown(p));
        ASSERT_TRUE(p.game.click("Canvas/SaveCanvas/Continue"));
        EXPECT_EQ(p.display()->globalList.size(), 1u);
    }

    std::string error;
    ASSERT_TRUE(sb::writeFileAtomically(runs.autosave(), saved, error)) << error;
    EXPECT_EQ(readText(runs.autosave()), saved);

    // A folder that cannot be written keeps the old file and says so.
    EXPECT_FALSE(sb::writeFileAtomically("/nonexistent-folder/x.json", "{}", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.json.tmp-"), std::string::npos) << error;
}

TEST(Save, SaveFilesSitBesideTheSettingsAndTakeItsName) {
    EXPECT_EQ(stickbox::sandboxPath("/home/p/.local/share/Stickbox/Stickbox/settings.db", 0),
              "/home/p/.local/share/Stickbox/Stickbox/settings.sandbox.json");
    EXPECT_EQ(stickbox::sandboxPath("/tmp/a.b/run.db", 3), "/tmp/a.b/run.save3.json");
    EXPECT_EQ(stickbox::sandboxPath("/tmp/a.b/run", 1), "/tmp/a.b/run.save1.json");
    EXPECT_EQ(stickbox::sandboxPath(":memory:", 0), "");
    EXPECT_EQ(stickbox::sandboxPath("x.db", 4), "");
}

TEST(Save, WhatLeftTheWorldThisFrameIsLeftOutNotTheSaveLost) {
    TwoRuns runs;
    PlayScene p(gameOptions(7, runs.file.path()));
    ASSERT_TRUE(p.start());
    spawn(p, "Pistol", {-3, 3});
    spawn(p, "Knife", {60, 3}); // flung past the wall; the world's bounds remove it at their next step
    p.part(4)->setPosition({0, -200, 0});
    ASSERT_TRUE(saves(p)->saveTo(1));
    std::optional<stickbox::SandboxFile> saved = saves(p)->readSlot(1);
    ASSERT_TRUE(saved) << "the save must stay loadable";
    ASSERT_EQ(saved->items.size(), 1u);
    EXPECT_EQ(saved->items[0].prefab, "Pistol");
    EXPECT_FALSE(saved->figure) << "a figure with a part outside is left to a fresh one";
}
