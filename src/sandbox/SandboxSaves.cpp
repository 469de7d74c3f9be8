#include "sandbox/SandboxSaves.h"

#include "base/SettingsKeys.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/StoredFile.h"
#include "sandbox/Sandbox.h"

namespace stickbox {

using namespace sb;

std::string SandboxSaves::savePath(int slot) const {
    // Settings that live in memory (a second copy of the game, a file that cannot be used) keep the
    // sandbox in memory too: the files belong to whoever owns the database.
    const Settings& settings = engine().settings();
    return settings.persistent() ? sandboxPath(settings.path(), slot) : "";
}

void SandboxSaves::start() {
    if (GameObject* p = panel.get()) p->setActive(false);
    // The store's owner is the only writer of these files: what a killed writer left goes now.
    for (int slot = 0; slot <= kSandboxSlots; ++slot)
        if (std::string path = savePath(slot); !path.empty()) removeLeftoverTemporaries(path);
    bool refused = false;
    setOffer(readSlot(0, true, &refused));
    refusedContinue_ = refused;
}

void SandboxSaves::update(float) {
    // The first spawn into the fresh sandbox declines the offer: the player has begun a new one.
    if (offered_) {
        Display* d = Display::of(scene());
        if (d && !d->globalList.empty()) setOffer(std::nullopt);
    }
}

void SandboxSaves::setOffer(std::optional<SandboxFile> offer) {
    offered_ = std::move(offer);
    if (GameObject* b = continueButton.get()) b->setActive(offered_.has_value());
}

void SandboxSaves::OnClickContinue() {
    if (!offered_) return;
    std::string error;
    // Checked at the start against this very scene; a figure that died since is left to its gift.
    if (!restoreSandbox(scene(), *offered_, error))
        engine().log().warning("saved sandbox ", savePath(0), ": ", error, "; ignored");
    setOffer(std::nullopt);
}

void SandboxSaves::OnClickSaves() {
    GameObject* p = panel.get();
    if (!p) return;
    const bool open = !p->activeSelf();
    if (open) showSlots();
    p->setActive(open);
}

void SandboxSaves::OnClickSaveSlot(int slot) {
    if (slot < 1 || slot > kSandboxSlots) return;
    saveTo(slot);
    showSlots();
}

void SandboxSaves::OnClickLoadSlot(int slot) {
    if (slot < 1 || slot > kSandboxSlots) return;
    std::optional<SandboxFile> save = readSlot(slot);
    if (!save) {
        showSlots();
        return;
    }
    std::string error;
    if (!restoreSandbox(scene(), *save, error)) {
        engine().log().warning("saved sandbox ", savePath(slot), ": ", error, "; ignored");
        showSlots();
        return;
    }
    // A loaded sandbox is the one in play now: Continue has nothing more to offer.
    setOffer(std::nullopt);
    if (GameObject* p = panel.get()) p->setActive(false);
}

bool SandboxSaves::saveTo(int slot) {
    const std::string path = savePath(slot);
    if (path.empty()) return false; // settings in memory: nothing outlives the run anyway
    std::string error;
    if (!writeSandboxFile(engine().storedFiles(), path, captureSandbox(scene()), error)) {
        engine().log().warning("cannot save the sandbox: ", error);
        return false;
    }
    return true;
}

std::optional<SandboxFile> SandboxSaves::readSlot(int slot, bool logProblems, bool* refused) const {
    if (refused) *refused = false;
    const std::string path = savePath(slot);
    if (path.empty()) return std::nullopt;
    std::string error;
    bool missing = false;
    std::optional<SandboxFile> save = readSandboxFile(engine().storedFiles(), path, error, &missing);
    if (save && !checkSandbox(scene(), *save, error)) save.reset();
    // One line per refusal, naming the file and what was wrong; the file itself is left as it is.
    if (!save && !missing && logProblems)
        engine().log().warning("saved sandbox ", path, ": ", error, "; ignored");
    if (refused) *refused = !save && !missing;
    return save;
}

void SandboxSaves::autosave() {
    if (offered_) return;
    if (refusedContinue_) {
        // The Continue file this build refused (a newer game's, say) is never replaced by a save
        // the player did not ask for: with nothing spawned there is nothing to keep, and a sandbox
        // worth keeping first moves that file aside, whole.
        Display* d = Display::of(scene());
        if (!d || d->globalList.empty()) return;
        const std::string path = savePath(0);
        const std::string aside = refusedSandboxPath(engine().storedFiles(), path);
        std::string error;
        if (aside.empty() || !moveFileAside(engine().storedFiles(), path, aside, error)) {
            engine().log().warning("saved sandbox ", path,
                                   " is kept as it is and this sandbox is not saved: ",
                                   aside.empty() ? "no free name to move it to" : error);
            return;
        }
        engine().log().info("saved sandbox ", path, " (refused at the start) is kept as ", aside,
                            "; this sandbox is saved in its place");
        refusedContinue_ = false;
    }
    saveTo(0);
}

void SandboxSaves::onApplicationPause(bool paused) {
    // A phone may end a backgrounded game without another word.
    if (paused) autosave();
}

void SandboxSaves::onApplicationQuit() {
    autosave();
}

void SandboxSaves::onSceneLeave() {
    autosave();
}

void SandboxSaves::showSlots() {
    for (int slot = 1; slot <= kSandboxSlots; ++slot) {
        const size_t i = size_t(slot - 1);
        if (i < slotNames.size())
            if (UIText* t = slotNames[i].get())
                t->setText(std::string(text(engine(), "saveSlot")) + " " + std::to_string(slot));
        bool missing = false;
        std::string error, detail;
        std::optional<SandboxFile> save;
        const std::string path = savePath(slot);
        if (!path.empty()) {
            save = readSandboxFile(engine().storedFiles(), path, error, &missing);
            // The trial copies of every item wait for a Load; the label needs only the outline.
            if (save && !checkSandbox(scene(), *save, error, false)) save.reset();
        }
        if (save) {
            detail = std::string(text(engine(), "items")) + ": " + std::to_string(save->items.size());
            if (std::string when = formatSavedAt(save->savedAt); !when.empty()) detail += " · " + when;
        } else {
            detail = text(engine(), path.empty() || missing ? "saveEmpty" : "saveDamaged");
        }
        if (i < slotDetails.size())
            if (UIText* t = slotDetails[i].get()) t->setText(detail);
        if (i < loadButtons.size())
            if (UIButton* b = loadButtons[i].get()) b->interactable = save.has_value();
    }
}

void SandboxSaves::validate(std::vector<std::string>& problems) const {
    auto need = [&](const char* field, size_t have) {
        if (have != size_t(kSandboxSlots))
            problems.push_back(std::string(field) + ": has " + std::to_string(have) + " elements, expected " +
                               std::to_string(kSandboxSlots) + " (one per save slot)");
    };
    if (panel || !slotNames.empty() || !slotDetails.empty() || !loadButtons.empty()) {
        need("slotNames", slotNames.size());
        need("slotDetails", slotDetails.size());
        need("loadButtons", loadButtons.size());
    }
}

} // namespace stickbox

void stickbox::SandboxSaves::reflect(sb::TypeBuilder<SandboxSaves>& t) {
    t.field("continueButton", &SandboxSaves::continueButton)
        .field("panel", &SandboxSaves::panel)
        .field("slotNames", &SandboxSaves::slotNames)
        .field("slotDetails", &SandboxSaves::slotDetails)
        .field("loadButtons", &SandboxSaves::loadButtons)
        .handler("OnClickContinue", &SandboxSaves::OnClickContinue)
        .handler("OnClickSaves", &SandboxSaves::OnClickSaves)
        .handler("OnClickSaveSlot", &SandboxSaves::OnClickSaveSlot)
        .handler("OnClickLoadSlot", &SandboxSaves::OnClickLoadSlot);
}
