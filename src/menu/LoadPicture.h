#pragma once
// The promo picture of the play scene: a small text document from the web names two promotions
// (a store link and a picture URL each); the picture of the one that is not this game is
// downloaded, revealed with the parent's "go" animation, and a tap opens its link.
//
// Both downloads are outside input. Only https:// is fetched (plain http to a loopback host only
// with the allowLoopbackHttp test switch), within time and size limits, status 200 only; the
// picture must be a PNG or JPEG within 4096 x 4096 pixels; a link that is not https:// shows
// nothing. Every failure leaves the promo hidden for the rest of the scene and says why in the
// engine's log at debug level (--log-level debug), never to the player.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "platform/render/UIImage.h"

namespace stickbox {

/// The four values a promo document carries. Each stands between its own pair of markers:
/// "POCETAK!!!" / "KRAJ!!!" (link 1), "POCETAK2!!!" / "KRAJ2!!!" (picture 1), "POCETAK3!!!" /
/// "KRAJ3!!!" (link 2), "POCETAK4!!!" / "KRAJ4!!!" (picture 2).
struct PromoDocument {
    std::string urlPic1, imgPic1, urlPic2, imgPic2;
};

/// Cuts the four values out of `text`. Each marker counts at its first occurrence in the whole
/// text (exact, case-sensitive), so the pairs may stand in any order; a value is everything between
/// its markers, untrimmed. False, with `out` unchanged, when a marker is missing or an end marker
/// stands before the end of its begin marker. Any bytes are safe to pass.
bool cutPromoDocument(std::string_view text, PromoDocument& out);

class LoadPicture : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<LoadPicture>& t);

    /// Largest promo document accepted, in bytes.
    static constexpr size_t kMaxDocumentBytes = 64 * 1024;
    /// Largest picture accepted, in bytes and in pixels each way.
    static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kMaxPicturePixels = 4096;
    /// Time limits, in milliseconds: to get a connection, and for the whole of each download.
    static constexpr long kConnectTimeoutMs = 10'000;
    static constexpr long kDocumentTimeoutMs = 15'000;
    static constexpr long kPictureTimeoutMs = 30'000;

    /// Shows the downloaded picture.
    sb::Ref<sb::UIImage> imageToDisplay;
    /// An object whose UIText is enabled when the picture is shown (the caption).
    sb::ObjectRef text;
    /// The picture's frame, activated when the picture is shown.
    sb::ObjectRef okvir;
    /// The backdrop behind the picture, activated when the picture is shown.
    sb::ObjectRef bg;

    /// Main thread. Picks the document URL for the platform and starts GetTextFromWWW.
    void start() override;
    /// UI click handler of the picture: opens the shown promotion's link once the picture is shown.
    void onPictureUrlClick();
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// Downloads and cuts the document, then starts loadSpriteImageFromUrl.
    sb::Routine GetTextFromWWW();
    /// Downloads the picture and reveals it.
    sb::Routine loadSpriteImageFromUrl(std::string URL);
    /// Display's globalGame, or "" without a Display on the main camera.
    std::string globalGame() const;
    /// Writes why the promo stays hidden to the log (debug level).
    void giveUp(std::string_view why) const;

    std::string urlPic1;
    std::string imgPic1;
    std::string urlPic2;
    std::string imgPic2;
    bool loadedImg = false;
    std::string textFromWWW;
    std::string url2;

    // What the downloads answered, set between frames on the main thread; the routines wait for
    // the flags. Kept here rather than in the routines' frames, which the scene may end mid-wait.
    bool documentDone_ = false;
    sb::HttpResponse document_;
    bool pictureDone_ = false;
    sb::SpritePtr picture_;
    std::string pictureError_;
};

} // namespace stickbox
