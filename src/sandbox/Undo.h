#pragma once
// The undo history of the play scene, on the toolbar's undo button: the last spawns, bin deletions,
// delete-alls and clear-one-kinds, up to kMaxSteps, undone newest first by the button or Ctrl+Z. A
// spawn is undone by removing the item; a deletion by bringing the deleted items back where they
// were, moving as they moved, with their entries in Display::globalList. Undo never touches the
// figure, the cash or any purchase. An item removed another way (exploded, out of bounds) just drops
// out of the steps that name it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/SpawnedItems.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIButton.h"
#include "sandbox/ItemSnapshot.h"

namespace stickbox {

class Undo : public sb::Component, public ItemHistory {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Undo>& t);
    /// The scene's Undo (the first found), or nullptr when it has none. Main thread.
    static Undo* of(const sb::Scene& scene);

    /// The most steps kept; a new step beyond them forgets the oldest.
    static constexpr int kMaxSteps = 20;

    /// The button that undoes; it takes clicks only while there is something to undo.
    sb::Ref<sb::UIButton> button;
    /// Steps that can be undone now (kept in step with the history, for the button and dumps).
    int depth = 0;
    /// Steps undone so far in this scene.
    int undone = 0;

    /// A tap on an inventory slot spawned `item`.
    void recordSpawn(sb::GameObject& item) override;
    /// Items of Display::globalList are about to be deleted together (the bin, delete-all, clearing
    /// one kind): captured now, as one step. Items that are not spawned items, or are already on
    /// their way out, are left out; a step with none is not kept.
    void recordRemoval(const std::vector<sb::GameObject*>& items) override;

    /// Undoes the newest step that still does something; with none left it does nothing.
    void OnClickUndo();
    /// Forgets every step: a loaded sandbox replaced what they named, so undoing one would mix
    /// items from before the load into it.
    void clear();

    void start() override { showState(); }
    void update(float dt) override;

  private:
    /// One item a step names. The cell is shared by every step that names the same item, so when
    /// undo brings a deleted item back as a new object, older steps name the new one.
    using Cell = std::shared_ptr<sb::ObjectRef>;
    struct Removed {
        ItemSnapshot snapshot;
        Cell cell;
        size_t listIndex = 0; ///< its place in globalList when it went
    };
    struct Step {
        Cell spawned;                 ///< a spawn step: the item spawned
        std::vector<Removed> removed; ///< a deletion step: what went
    };
    void push(Step step);
    /// The cell of every item the steps name that is still there.
    std::unordered_map<const sb::GameObject*, Cell> liveCells() const;
    /// Drops spawn steps at the top whose item is gone another way: they have nothing to undo.
    void dropStaleTop();
    void showState();

    std::vector<Step> steps_;
};

} // namespace stickbox
