#pragma once
// Save and continue in the play scene. Leaving the scene, quitting or the app going to the
// background saves the sandbox to the file that Continue offers at the next start; the saves panel
// keeps three named saves beside it. The files sit beside the settings database (see
// sandboxPath); cash and purchases stay in the settings store and are never in them.
//
// The Continue offer: it shows at the start of play while a saved sandbox exists and fits the game.
// Pressing it brings that sandbox back; spawning an item first plays the fresh sandbox instead
// (the first spawn takes the offer away). While the offer stands nothing overwrites that save, so
// a look into the play scene and straight back out loses nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"
#include "sandbox/SandboxFile.h"

namespace stickbox {

class SandboxSaves : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SandboxSaves>& t);

    /// The Continue button, shown while the offer stands.
    sb::ObjectRef continueButton;
    /// The saves panel that the saves button opens and closes.
    sb::ObjectRef panel;
    /// Per slot (1 to 3, in order): its name ("Save 1"), what it holds (items and when) and its
    /// Load button, which takes clicks only while the slot holds a save that fits.
    std::vector<sb::Ref<sb::UIText>> slotNames;
    std::vector<sb::Ref<sb::UIText>> slotDetails;
    std::vector<sb::Ref<sb::UIButton>> loadButtons;

    /// Brings back the sandbox on offer and takes the offer away.
    void OnClickContinue();
    /// Opens the saves panel, or closes it.
    void OnClickSaves();
    /// Saves the sandbox as it is now in slot 1 to 3.
    void OnClickSaveSlot(int slot);
    /// Replaces the sandbox with slot 1 to 3's save (a damaged one is refused whole).
    void OnClickLoadSlot(int slot);

    /// Takes the Continue offer away (another sandbox was brought into play).
    void declineOffer() { setOffer(std::nullopt); }
    /// The Continue offer stands.
    bool continueOffered() const { return offered_.has_value(); }
    /// The file of slot 0 (what Continue offers) to 3, or "" when the settings live in memory.
    std::string savePath(int slot) const;
    /// Writes the sandbox to slot 0 to 3 now; false (logged) when it cannot.
    bool saveTo(int slot);
    /// Reads slot 0 to 3 and checks that it fits this scene; nullopt when it is missing, or
    /// (logged in one line, and `refused` set) damaged or foreign.
    std::optional<SandboxFile> readSlot(int slot, bool logProblems = true, bool* refused = nullptr) const;

    void start() override;
    void update(float dt) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onSceneLeave() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// The save Continue offers, read and checked at the start; none once taken or declined.
    std::optional<SandboxFile> offered_;
    /// The Continue file was there at the start but refused: it is kept until the player makes a
    /// sandbox worth saving, and then moved aside (refusedSandboxPath), never overwritten.
    bool refusedContinue_ = false;
    /// Saves the sandbox for Continue, unless the offer still stands.
    void autosave();
    void setOffer(std::optional<SandboxFile> offer);
    /// Every slot's name, what it holds and whether it can be loaded.
    void showSlots();
};

} // namespace stickbox
