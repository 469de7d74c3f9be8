#pragma once
// A sandbox as a link (see sb::makeShareLink): "Share" on the saves panel makes one of the sandbox
// in play and puts it on the clipboard; a game opened with such a link (--open-link, or the page's
// address in the browser) offers to load it, as Continue offers a save.
//
// A link is outside input and gets every check a save file gets (format, items only from the
// inventory's own templates, ranges, limits) before the offer shows; a refused one shows one line
// and changes nothing. Loading it replaces the sandbox only: cash and purchases are never in it.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UIText.h"
#include "sandbox/SandboxFile.h"

namespace stickbox {

class SandboxSaves;

class SandboxShare : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SandboxShare>& t);

    /// The offer to load a shared sandbox, shown while one stands (its button: OnClickLoadShared).
    sb::ObjectRef offerButton;
    /// One line on the last share or link: copied, too large, refused and why.
    sb::Ref<sb::UIText> notice;
    /// The scene's saves, whose Continue offer a loaded shared sandbox takes away.
    sb::Ref<SandboxSaves> saves;
    /// The web build's address, that links made outside the browser point at.
    std::string linkBase;

    // What the state dump shows.
    /// The last link made ("" before one).
    std::string lastLink;
    int lastLinkLength = 0;
    /// A shared sandbox is on offer.
    bool sharedOffered = false;

    /// Makes a link of the sandbox in play and copies it (the saves panel's "Share").
    void OnClickShareSandbox();
    /// Loads the sandbox on offer and takes the offer away.
    void OnClickLoadShared();

    void start() override;

  private:
    std::optional<SandboxFile> offered_;
    void say(const std::string& line);
    void setOffer(std::optional<SandboxFile> offer);
};

} // namespace stickbox
