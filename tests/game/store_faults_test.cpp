// The money and the sandbox against failing stores, as SQLite tests itself: each way the game
// stores something (a gift, a purchase, a rewarded ad's reward, a sandbox save) runs once for each
// operation it makes on the disk, failing that one (a full disk, an I/O error), and once for each
// moment a power cut can come, losing what was not yet synced. After a failure the game says so
// once and plays on; after a restart the store holds the old state or the new one, never a mix,
// never less than was committed before.
#include <fcntl.h>

#include <functional>
#include <sstream>

#include "PlayFixture.h"
#include "StoreFaults.h"
#include "base/SettingsKeys.h"
#include "menu/Admob.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "progression/UnlockItem.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxFile.h"
#include "sandbox/SandboxSaves.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

constexpr int kStart = 500; // the cash each case starts from
constexpr int kMostOperations = 200;

/// What is stored, as a restart reads it (a look at the file, as a fresh start takes it).
struct Stored {
    int cash = -1;
    int bought = -1;
    bool operator==(const Stored&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Stored& s) {
    return o << "{cash " << s.cash << ", bought " << s.bought << "}";
}
Stored storedIn(const std::string& path) {
    sb::Settings look(path);
    return {look.getInt(kCashKey, -1), look.getInt("armorSkin1", 0)};
}

UnlockItem* armorLock(PlayScene& p) {
    for (sb::GameObject* o : p.game.scene().allObjects())
        if (o->name() == "armorSkin1")
            if (sb::GameObject* l = o->findChild("Lock")) return l->getComponent<UnlockItem>();
    return nullptr;
}

/// One way the game stores money.
struct MoneyCase {
    const char* name;
    std::function<void(PlayScene&)> run;
};
const MoneyCase kMoney[] = {
    {"gift", [](PlayScene& p) { p.display()->addCash(46); }},
    {"purchase", [](PlayScene& p) { armorLock(p)->OnClickUnlock(); }},
    {"rewarded ad's reward", [](PlayScene& p) { Admob::of(p.game.scene())->HandleUserEarnedReward(); }},
};

/// Puts the play scene back to kStart cash and the armor not bought, stored and shown.
void reset(PlayScene& p) {
    p.game.settings().setInts({{kCashKey, kStart}, {"armorSkin1", 0}});
    p.display()->takeStoredCash(kStart);
    if (UnlockItem* lock = armorLock(p)) lock->gameObject().setActive(true);
    p.game.frames(1);
}

size_t problemLines(const sb::LogCapture& log) {
    size_t n = 0;
    std::istringstream lines(log.text());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) ++n;
    return n;
}

} // namespace

TEST(StoreFaults, MoneyFailingAtEachWriteAndSyncIsOldOrNewAndTheGamePlaysOn) {
    FaultyVfs vfs("stickbox-faults-money");
    TempSettingsFile file;
    sb::TestGameOptions o = gameOptions(3, file.path());
    o.settingsVfs = vfs.name();
    PlayScene p(o);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Tabs/Tab6")); // the shop page wakes its locks
    ASSERT_TRUE(armorLock(p));
    ASSERT_TRUE(Admob::of(p.game.scene()));
    for (const MoneyCase& c : kMoney) {
        SCOPED_TRACE(c.name);
        reset(p);
        const Stored old = storedIn(file.path());
        c.run(p);
        p.game.frames(1);
        const Stored done = storedIn(file.path());
        ASSERT_NE(done, old) << "the case stores something";
        int n = 1;
        for (; n < kMostOperations; ++n) {
            SCOPED_TRACE("failing operation " + std::to_string(n));
            reset(p);
            ASSERT_EQ(storedIn(file.path()), old);
            sb::LogCapture log(p.game.engine().log());
            vfs.plan.arm(FaultPlan::Mode::FailOne, n);
            c.run(p);
            const bool reached = vfs.plan.reached();
            // The game plays on; a failed write is retried on the next frames.
            p.game.frames(3);
            vfs.plan.disarm();
            const Stored now = storedIn(file.path());
            EXPECT_TRUE(now == old || now == done) << now;
            EXPECT_EQ(problemLines(log), reached ? 1u : 0u) << log.text();
            if (!reached) break;
        }
        EXPECT_GT(n, 1) << "at least one operation was failed";
    }
}

TEST(StoreFaults, MoneyThroughAPowerCutAtEachMomentIsOldOrNew) {
    FaultyVfs vfs("stickbox-faults-power");
    for (const MoneyCase& c : kMoney) {
        SCOPED_TRACE(c.name);
        Stored old, done;
        int k = 0;
        for (bool reached = true; reached && k < kMostOperations; ++k) {
            SCOPED_TRACE("power cut at operation " + std::to_string(k));
            TempSettingsFile file;
            {
                sb::TestGameOptions o = gameOptions(3, file.path());
                o.settingsVfs = vfs.name();
                PlayScene p(o);
                ASSERT_TRUE(p.start());
                ASSERT_TRUE(p.game.click("Tabs/Tab6"));
                reset(p);
                old = storedIn(file.path());
                sb::LogCapture log(p.game.engine().log());
                // Moment 0 is none: the work done whole, the state it ends in.
                if (k > 0) vfs.plan.arm(FaultPlan::Mode::PowerCut, k);
                c.run(p);
                p.game.frames(2);
                reached = k == 0 || vfs.plan.reached();
            }
            vfs.plan.disarm();
            vfs.plan.cut = false;
            const Stored now = storedIn(file.path());
            if (k == 0) {
                done = now;
                ASSERT_NE(done, old);
            } else {
                EXPECT_TRUE(now == old || now == done) << now << " after " << old << ", " << done;
            }
        }
        EXPECT_GT(k, 2) << "the cut came at more than one moment";
    }
}

namespace {

/// The play scene with one pistol saved in slot 1, then a second item spawned: a save now holds 2.
struct SandboxCase {
    PlayScene p;
    std::string path;
    std::string oldText;
    SandboxSaves* saves = nullptr;

    explicit SandboxCase(sb::TestGameOptions o) : p(std::move(o)) {}
    bool start(sb::FileLayer& files) {
        if (!p.start()) return false;
        saves = p.game.find("Canvas/SaveCanvas")->getComponent<SandboxSaves>();
        path = saves->savePath(1);
        CreateInstance* pistol = slotOf(p, "Pistol");
        pistol->OnClickCreateItem();
        p.game.frames(2);
        std::string error;
        if (!writeSandboxFile(files, path, captureSandbox(p.game.scene()), error)) return false;
        std::string text;
        if (!sb::readStoredFile(files, path, kMaxSandboxFileBytes, text, error)) return false;
        oldText = text;
        slotOf(p, "Knife")->OnClickCreateItem();
        p.game.frames(2);
        return p.display()->globalList.size() == 2;
    }
    /// The items of the save in slot 1 as a restart reads it; -1 when it cannot be read.
    int itemsStored(sb::FileLayer& files) {
        std::string error;
        auto f = readSandboxFile(files, path, error);
        return f ? int(f->items.size()) : -1;
    }
};

} // namespace

TEST(StoreFaults, SandboxSaveFailingAtEachStepKeepsTheOldSaveOrTheNew) {
    auto files = std::make_shared<FaultyFiles>();
    TempSettingsFile file;
    sb::TestGameOptions o = gameOptions(3, file.path());
    o.storedFiles = files;
    SandboxCase c(o);
    ASSERT_TRUE(c.start(*files));
    int n = 1;
    for (; n < kMostOperations; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        std::string error;
        ASSERT_TRUE(sb::writeFileAtomically(c.path, c.oldText, error)) << error;
        sb::LogCapture log(c.p.game.engine().log());
        files->plan.arm(FaultPlan::Mode::FailOne, n);
        const bool saved = c.saves->saveTo(1);
        const bool reached = files->plan.reached();
        files->plan.disarm();
        c.p.game.frames(2);
        const int items = c.itemsStored(sb::systemFiles());
        EXPECT_TRUE(items == 1 || items == 2) << items;
        EXPECT_EQ(saved, !reached);
        EXPECT_EQ(problemLines(log), reached ? 1u : 0u) << log.text();
        if (reached) {
            EXPECT_TRUE(log.contains("cannot save the sandbox")) << log.text();
        }
        // Nothing half-written is left beside it.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(c.path).parent_path()))
            EXPECT_EQ(e.path().string().find(c.path + ".tmp"), std::string::npos) << e.path();
        if (!reached) {
            EXPECT_EQ(items, 2);
            break;
        }
    }
    EXPECT_GT(n, 3);
}

TEST(StoreFaults, SandboxSaveThroughAPowerCutAtEachMomentIsOldOrNew) {
    auto files = std::make_shared<PowerCutFiles>();
    TempSettingsFile file;
    sb::TestGameOptions o = gameOptions(3, file.path());
    o.storedFiles = files;
    SandboxCase c(o);
    ASSERT_TRUE(c.start(*files));
    int k = 1;
    for (; k < kMostOperations; ++k) {
        SCOPED_TRACE("power cut at operation " + std::to_string(k));
        std::string error;
        ASSERT_TRUE(sb::writeFileAtomically(*files, c.path, c.oldText, error)) << error;
        files->plan.arm(FaultPlan::Mode::PowerCut, k);
        c.saves->saveTo(1);
        const bool reached = files->plan.reached();
        files->restart();
        const int items = c.itemsStored(*files);
        EXPECT_TRUE(items == 1 || items == 2) << items;
        if (!reached) {
            EXPECT_EQ(items, 2) << "a save that finished outlives the cut";
            break;
        }
    }
    EXPECT_GT(k, 3);
}
