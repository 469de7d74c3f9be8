/*
 * Runs the promo as a chain of two routines: the first fetches the text document, cuts it and
 * chooses a promotion, the second fetches that promotion's picture and reveals the prepared scene
 * objects. Each routine lowers a done flag, hands over a callback that fills members and raises
 * the flag, and waits for it. A failure in either ends the chain through giveUp, and nothing here
 * starts it again. The tap handler stays inert until loadedImg is set as the last step of the
 * reveal.
 */
#include "menu/LoadPicture.h"

#include <utility>

#include "core/Display.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SpriteDownload.h"
#include "platform/net/UrlOpener.h"
#include "platform/net/UrlRules.h"
#include "platform/render/Animator.h"
#include "platform/render/UIText.h"

namespace stickbox {

using namespace sb;

namespace {

// One row of the cutting table: a marker pair and the PromoDocument member that receives the text
// between them. The views point at string literals, so they stay valid for the whole run.
struct Field {
    std::string_view begin, end;
    std::string PromoDocument::*value;
};
// In the order the values are cut; the begin markers are 10, 11, 11 and 11 characters long.
constexpr Field kFields[] = {
    {"POCETAK!!!", "KRAJ!!!", &PromoDocument::urlPic1},
    {"POCETAK2!!!", "KRAJ2!!!", &PromoDocument::imgPic1},
    {"POCETAK3!!!", "KRAJ3!!!", &PromoDocument::urlPic2},
    {"POCETAK4!!!", "KRAJ4!!!", &PromoDocument::imgPic2},
};

/// Outside text as it may go into a log line: control bytes escaped (a downloaded value must not
/// be able to start a line of its own) and long text cut.
std::string printable(std::string_view s, size_t max = 200) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes, not output: 200 newlines still come out as 400 characters.
    for (size_t i = 0; i < s.size() && i < max; ++i) {
        // Where char is signed, a byte above 0x7f would be negative, pass the control-byte test
        // below and index hex out of range.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            // High half first: byte 0x1b gives digits 1 and b, written as \x1b.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (s.size() > max) out += "...";
    return out;
}

} // namespace

bool cutPromoDocument(std::string_view text, PromoDocument& out) {
    PromoDocument cut;
    for (const Field& f : kFields) {
        // Both searches start at the beginning of the text. The digit keeps the pairs apart:
        // "POCETAK!!!" does not match inside "POCETAK2!!!".
        size_t begin = text.find(f.begin);
        size_t end = text.find(f.end);
        if (begin == std::string_view::npos || end == std::string_view::npos) return false;
        size_t start = begin + f.begin.size();
        // Without this test end - start would wrap round to a huge length. For
        // "POCETAK!!!abcKRAJ!!!" start is 10 and end 13, which cuts "abc"; equal positions are
        // accepted and give an empty value.
        if (end < start) return false;
        cut.*f.value = std::string(text.substr(start, end - start));
    }
    out = std::move(cut);
    return true;
}

void LoadPicture::start() {
    // The document for every platform but iOS, which has one of its own.
    url2 = engine().config().str("promoUrl1");
    if (engine().platform() == "ios") url2 = engine().config().str("promoUrl2");
    startRoutine(GetTextFromWWW());
}

Routine LoadPicture::GetTextFromWWW() {
    HttpClient* http = engine().http();
    if (!http) {
        giveUp("this engine has no HTTP client");
        co_return;
    }
    HttpRequest request{url2};
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.totalTimeoutMs = kDocumentTimeoutMs;
    request.maxBytes = kMaxDocumentBytes;
    // The answer comes between frames; the frame loop never waits for it.
    documentDone_ = false;
    http->get(std::move(request), this, [this](HttpResponse r) {
        // Stored before the flag is raised, because the waiting routine reads document_ once it
        // sees the flag.
        document_ = std::move(r);
        documentDone_ = true;
    });
    co_await waitUntil([this] { return documentDone_; });

    HttpResponse& r = document_;
    if (!r.ok()) {
        giveUp("the document " + printable(url2) + " failed: " + printable(r.error));
        co_return;
    }
    // Takes the body out of document_, so later code must read the text from textFromWWW.
    textFromWWW = std::move(r.body);

    PromoDocument doc;
    if (!cutPromoDocument(textFromWWW, doc)) {
        giveUp("the document " + printable(url2) +
               " lacks a marker or has an end marker before its begin marker");
        co_return;
    }
    urlPic1 = std::move(doc.urlPic1);
    imgPic1 = std::move(doc.imgPic1);
    urlPic2 = std::move(doc.urlPic2);
    imgPic2 = std::move(doc.imgPic2);

    // The first promotion unless it is this very game.
    const bool first = globalGame() != urlPic1;
    // A tap opens only https:// links; a promotion whose link could never open is not shown.
    const std::string& link = first ? urlPic1 : urlPic2;
    // An empty answer means the link can be opened. Asking before the download saves fetching a
    // picture that would not be shown; a refused link ends the promo, without trying the other
    // promotion.
    if (std::string why = openRefusal(link); !why.empty()) {
        giveUp("the link of promotion " + std::string(first ? "1" : "2") + " (" + printable(link) +
               ") cannot be opened: " + why);
        co_return;
    }
    startRoutine(loadSpriteImageFromUrl(first ? imgPic1 : imgPic2));
}

// URL is taken by value so that the routine owns it across the wait; the failure message still
// needs it afterwards, which is why the request gets a copy.
Routine LoadPicture::loadSpriteImageFromUrl(std::string URL) {
    HttpRequest request{URL};
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.totalTimeoutMs = kPictureTimeoutMs;
    request.maxBytes = kMaxPictureBytes;
    SpriteDecodeOptions decode;
    decode.maxWidth = decode.maxHeight = kMaxPicturePixels;
    // The whole picture, pivot at its lower-left corner, 100 pixels per world unit.
    decode.pixelsPerUnit = 100;
    decode.pivot = {0, 0};
    pictureDone_ = false;
    fetchSprite(
        engine(), std::move(request), this,
        [this](SpritePtr sprite, std::string error) {
            picture_ = std::move(sprite);
            pictureError_ = std::move(error);
            pictureDone_ = true;
        },
        decode);
    co_await waitUntil([this] { return pictureDone_; });

    // A missing sprite counts as a failure even when no error text came with it.
    if (!pictureError_.empty() || !picture_) {
        giveUp("the picture " + printable(URL) +
               " failed: " + (pictureError_.empty() ? "no picture" : printable(pictureError_)));
        co_return;
    }
    // From here on each target is optional: one that is not set is skipped and the rest are still
    // revealed.
    if (imageToDisplay) imageToDisplay->setSprite(picture_);
    if (text)
        if (auto* caption = text->getComponent<UIText>()) caption->setEnabled(true);
    if (auto* own = gameObject().getComponent<UIImage>()) own->setEnabled(true);
    if (okvir) okvir->setActive(true);
    if (bg) bg->setActive(true);
    if (GameObject* parent = gameObject().parent())
        if (auto* animator = parent->getComponent<Animator>()) animator->setTrigger("go");
    loadedImg = true;
}

void LoadPicture::onPictureUrlClick() {
    // The links are filled in before the picture arrives, so a filled link alone does not mean
    // that a picture is showing.
    if (!loadedImg) return;
    // The link of the promotion whose picture is shown.
    const std::string& link = globalGame() != urlPic1 ? urlPic1 : urlPic2;
    // Repeats the comparison made in GetTextFromWWW, so link and picture agree as long as
    // globalGame and urlPic1 have not changed since.
    if (UrlOpener* opener = engine().urlOpener()) opener->open(link);
}

// Compared with urlPic1 as a whole string, so even a trailing space in the document makes the two
// differ. Without a Display the result is empty, and any non-empty urlPic1 selects promotion 1.
std::string LoadPicture::globalGame() const {
    Display* display = Display::of(scene());
    return display ? display->globalGame : std::string();
}

void LoadPicture::giveUp(std::string_view why) const {
    engine().log().debug("promo picture not shown: ", why);
}

// Only appends messages and changes nothing; it goes through all the checks, so one pass can
// report several problems.
void LoadPicture::validate(std::vector<std::string>& problems) const {
    // The promo only reveals what the scene prepared: everything starts hidden.
    const UIImage* own = gameObject().getComponent<UIImage>();
    if (!imageToDisplay) problems.push_back("imageToDisplay: not set (the UIImage that shows the picture)");
    if (!own)
        problems.push_back("\"" + gameObject().name() +
                           "\" has no UIImage to enable when the picture is shown");
    else if (own->enabled())
        problems.push_back("\"" + gameObject().name() + "\" has its UIImage enabled; it must start disabled");

    // An unset text and an object without a UIText both end up as null here and share one message.
    const UIText* caption = text ? text->getComponent<UIText>() : nullptr;
    if (!caption)
        problems.push_back("text: expected an object with a UIText (the caption shown with the picture)");
    else if (caption->enabled())
        problems.push_back("text: the UIText on \"" + text->name() + "\" must start disabled");

    // Tests the object's own active flag, so one that is hidden merely through an inactive parent
    // is still reported.
    auto hidden = [&](const char* field, const ObjectRef& o, const char* what) {
        if (!o)
            problems.push_back(std::string(field) + ": not set (" + what + ")");
        else if (o->activeSelf())
            problems.push_back(std::string(field) + ": \"" + o->name() + "\" must start inactive");
    };
    hidden("okvir", okvir, "the picture's frame");
    hidden("bg", bg, "the backdrop behind the picture");

    const GameObject* parent = gameObject().parent();
    if (!parent || !parent->getComponent<Animator>())
        problems.push_back("\"" + gameObject().name() +
                           "\" needs a parent with an Animator (its \"go\" clip reveals the picture)");
}

} // namespace stickbox

// The done flags and the stored download results are not registered; the click handler is bound by
// its name.
void stickbox::LoadPicture::reflect(sb::TypeBuilder<LoadPicture>& t) {
    t.field("imageToDisplay", &LoadPicture::imageToDisplay)
        .field("urlPic1", &LoadPicture::urlPic1)
        .field("imgPic1", &LoadPicture::imgPic1)
        .field("urlPic2", &LoadPicture::urlPic2)
        .field("imgPic2", &LoadPicture::imgPic2)
        .field("loadedImg", &LoadPicture::loadedImg)
        .field("text", &LoadPicture::text)
        .field("okvir", &LoadPicture::okvir)
        .field("bg", &LoadPicture::bg)
        .field("textFromWWW", &LoadPicture::textFromWWW)
        .field("url2", &LoadPicture::url2)
        .handler("onPictureUrlClick", &LoadPicture::onPictureUrlClick);
}
