/*
 * Turns the sandbox in play into a link, and a link the game was opened with into an offer to
 * load. At the start such a link is decoded, parsed and checked against the scene, and what passes
 * is held in memory until the player accepts it. Accepting restores it and withdraws the Continue
 * offer of the saves. Sharing runs the other way: capture, text, link, clipboard.
 */
#include "sandbox/SandboxShare.h"

#include <climits>

#include "base/Texts.h"
#include "platform/app/ShareLink.h"
#include "platform/app/ShareOut.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxSaves.h"

namespace stickbox {

using namespace sb;

void SandboxShare::say(const std::string& line) {
    if (UIText* t = notice.get()) t->setText(line);
}

// The one place that assigns offered_, so the dumped flag and the button change together with it.
void SandboxShare::setOffer(std::optional<SandboxFile> offer) {
    offered_ = std::move(offer);
    sharedOffered = offered_.has_value();
    if (GameObject* b = offerButton.get()) b->setActive(sharedOffered);
}

void SandboxShare::start() {
    setOffer(std::nullopt);
    const std::string link = engine().takeOpenLink();
    if (link.empty()) return;
    std::string error;
    std::optional<SandboxFile> file;
    // Both readers and the check report through the same error, and a file that fails the check is
    // reset, so every kind of bad link ends in the one refusal below.
    if (std::optional<std::string> json = readShareLink(link, error)) {
        file = sandboxFromText(*json, error);
        if (file && !checkSandbox(scene(), *file, error)) file.reset();
    }
    if (!file) {
        engine().log().warning("shared sandbox refused: ", error);
        say(std::string(text(engine(), "linkRefused")));
        return;
    }
    engine().log().info("shared sandbox on offer: ", file->items.size(), " items");
    // Moved only after the log line has read the item count.
    setOffer(std::move(file));
}

void SandboxShare::OnClickLoadShared() {
    if (!offered_) return;
    std::string error;
    if (!restoreSandbox(scene(), *offered_, error)) {
        engine().log().warning("shared sandbox refused: ", error);
        say(std::string(text(engine(), "linkRefused")));
    } else if (SandboxSaves* s = saves.get()) {
        // The shared sandbox is the one in play now, as a loaded save would be.
        s->declineOffer();
    }
    // Reached after a failed restore too, so a sandbox that cannot be loaded is not offered again;
    // Continue then keeps its offer.
    setOffer(std::nullopt);
}

void SandboxShare::OnClickShareSandbox() {
    std::string base = inBrowser() ? pageAddress() : linkBase;
    const std::string link = makeShareLink(base, sandboxToText(captureSandbox(scene())));
    // Set before the length check: a link that is too long leaves its length here while lastLink
    // is emptied.
    lastLinkLength = int(link.size());
    if (link.size() > kShareLinkMaxLength) {
        lastLink.clear();
        engine().log().info("share-link too long (", link.size(), " characters): save to a file instead");
        say(std::string(text(engine(), "linkTooLong")));
        return;
    }
    lastLink = link;
    engine().log().info("share-link ", link);
    const bool copied = copyToClipboard(link, engine().options().headless);
    say(std::string(text(engine(), copied ? "linkCopied" : "linkMade")));
}

} // namespace stickbox

void stickbox::SandboxShare::reflect(sb::TypeBuilder<SandboxShare>& t) {
    t.field("offerButton", &SandboxShare::offerButton)
        .field("notice", &SandboxShare::notice)
        .field("saves", &SandboxShare::saves)
        .field("linkBase", &SandboxShare::linkBase)
        .field("lastLink", &SandboxShare::lastLink)
        .field("lastLinkLength", &SandboxShare::lastLinkLength)
        .range(0, INT_MAX)
        .field("sharedOffered", &SandboxShare::sharedOffered)
        .handler("OnClickShareSandbox", &SandboxShare::OnClickShareSandbox)
        .handler("OnClickLoadShared", &SandboxShare::OnClickLoadShared);
}
