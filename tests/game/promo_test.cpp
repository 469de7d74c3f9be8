// The promo picture of the play scene against a loopback HTTP server: the document's format, the
// choice of promotion by the game's store link, the reveal and the tap, and every way the document
// or the picture can fail, each of which leaves the promo hidden with no crash and no frame held.
#include <functional>
#include <map>
#include <ostream>

#include "PromoFixture.h"

// --- the document format ---------------------------------------------------------------------------

struct FormatCase {
    // Free text that testName() turns into the suffix of the test's name. GoogleTest needs those
    // suffixes to differ within a suite, so two cases must not convert to the same one.
    const char* name;
    // A std::string rather than a C string, because the case of bytes that are not text holds zero
    // bytes, and a char pointer would end the document at the first of them.
    std::string text;
    bool accepted;
    // Read when `accepted` is true. Rejected cases leave it empty, and the test then expects the
    // output to keep its earlier contents.
    PromoDocument values;
};
// GoogleTest prints a parameter through this operator when a case fails; without it the output
// would be a dump of the struct's raw bytes.
std::ostream& operator<<(std::ostream& o, const FormatCase& c) {
    return o << c.name;
}
// Carries no state of its own. It ties the test body below to the table of documents, and the body
// runs once for each entry.
class PromoFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PromoFormat, CutsTheFourValuesOrRejectsTheDocument) {
    const FormatCase& c = GetParam();
    // Filled beforehand so that a rejected document is seen to leave the output alone. The case
    // without KRAJ4!!! has three complete pairs, so a cutter that stored values as it went would
    // leave L1, P1 and L2 here.
    PromoDocument got{"untouched", "untouched", "untouched", "untouched"};
    EXPECT_EQ(cutPromoDocument(c.text, got), c.accepted);
    // The right arm is a temporary, so the conditional yields a temporary too, and binding it to a
    // const reference keeps it alive to the end of the test.
    const PromoDocument& want =
        c.accepted ? c.values : PromoDocument{"untouched", "untouched", "untouched", "untouched"};
    EXPECT_EQ(got.urlPic1, want.urlPic1);
    EXPECT_EQ(got.imgPic1, want.imgPic1);
    EXPECT_EQ(got.urlPic2, want.urlPic2);
    EXPECT_EQ(got.imgPic2, want.imgPic2);
}

// The markers carry, in number order, link 1, picture 1, link 2 and picture 2, and the expected
// values are listed the same way. In the numbered markers the digit stands before the exclamation
// marks, so a search for POCETAK!!! cannot match inside POCETAK2!!!. That is why a document with
// just the numbered ones is rejected. Pairs may come in any order, but within a pair the begin
// marker has to precede its end marker.
INSTANTIATE_TEST_SUITE_P(
    Documents, PromoFormat,
    ::testing::Values(
        FormatCase{"the example",
                   "POCETAK!!!L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{"promotion 2 first, text around and between",
                   "promos:\nPOCETAK3!!!L2KRAJ3!!!\nPOCETAK4!!!P2KRAJ4!!!\n--\nPOCETAK!!!L1KRAJ!!!POCETAK2!!!"
                   "P1KRAJ2!!!\nend",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{"end markers first, then begin markers, each pair in order",
                   "POCETAK4!!!P2KRAJ4!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK!!!L1KRAJ!!!",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{
            "nothing trimmed: a line break after POCETAK2!!! and spaces stay",
            "POCETAK!!! L1 KRAJ!!!POCETAK2!!!\nP1KRAJ2!!!POCETAK3!!!L2\r\nKRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
            true,
            {" L1 ", "\nP1", "L2\r\n", "P2"}},
        FormatCase{"empty values",
                   "POCETAK!!!KRAJ!!!POCETAK2!!!KRAJ2!!!POCETAK3!!!KRAJ3!!!POCETAK4!!!KRAJ4!!!",
                   true,
                   {"", "", "", ""}},
        FormatCase{"the first occurrence of each marker counts",
                   "POCETAK!!!L1KRAJ!!!POCETAK!!!XKRAJ!!!POCETAK2!!!P1KRAJ2!!!KRAJ2!!!POCETAK3!!!L2KRAJ3!!!"
                   "POCETAK4!!!P2KRAJ4!!!",
                   true,
                   {"L1", "P1", "L2", "P2"}},
        FormatCase{"no KRAJ4!!!",
                   "POCETAK!!!L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2",
                   false,
                   {}},
        FormatCase{"no POCETAK!!! (the numbered markers do not count for it)",
                   "L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
                   false,
                   {}},
        FormatCase{"KRAJ3!!! before POCETAK3!!!",
                   "POCETAK!!!L1KRAJ!!!POCETAK2!!!P1KRAJ2!!!KRAJ3!!!POCETAK3!!!L2POCETAK4!!!P2KRAJ4!!!",
                   false,
                   {}},
        FormatCase{"an end marker inside its begin marker's text", "POCETAK!!!KRAJ!!", false, {}},
        FormatCase{"markers of another case",
                   "pocetak!!!L1kraj!!!POCETAK2!!!P1KRAJ2!!!POCETAK3!!!L2KRAJ3!!!POCETAK4!!!P2KRAJ4!!!",
                   false,
                   {}},
        FormatCase{"empty", "", false, {}},
        FormatCase{
            "bytes that are not text",
            "\0\xFF\xFEPOCETAK!!!\0KRAJ!!!POCETAK2!!!\x01KRAJ2!!!POCETAK3!!!KRAJ3!!!POCETAK4!!!KRAJ4!!!"s,
            true,
            {"\0"s, "\x01", "", ""}}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return testName(i.param.name); });

// --- shown: the promotion that is not this game, revealed, and its link on a tap --------------------

TEST(PromoPicture, ShowsPromotionOneWhoseLinkATapOpens) {
    PromoScene p;
    // Promotion 1 links to something other than this game, so it is the one chosen. /p2.png gets
    // no route, since nothing should ask for it.
    p.routes["/doc.txt"] = nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    p.routes["/p1.png"] = nettest::ok(png(240, 135));
    ASSERT_TRUE(p.start());
    // start() returns while the downloads are still pending, so this sees the scene as a player
    // does before the picture arrives.
    EXPECT_FALSE(p.pictureShown()) << "nothing before the downloads";
    // A tap before the picture is there does nothing.
    p.promo()->onPictureUrlClick();
    // settle() lets the downloads run to their end. The tap above has to come before it to hit the
    // time without a picture.
    ASSERT_TRUE(p.settle());
    p.expectShown();
    // The document comes first because it names the picture. The second picture is absent from the
    // list: the choice is made before any picture is requested, so only the chosen one is
    // downloaded.
    EXPECT_EQ(p.requests(), (std::vector<std::string>{"/doc.txt", "/p1.png"}));
    // The cut values are kept for both promotions, including the picture address of the one not
    // shown. url2 holds the address of the document that was read.
    EXPECT_EQ(p.field("urlPic1"), kOtherLink);
    EXPECT_EQ(p.field("imgPic2"), p.url("/p2.png"));
    EXPECT_EQ(p.field("url2"), p.url("/doc.txt"));
    // Checked after the picture has come, so the early tap was neither obeyed at once nor
    // remembered and carried out later.
    EXPECT_TRUE(p.opened().empty());

    // The reveal: the parent's "go" clip, which ends with the card in its place at full size.
    auto* animator = p.game().scene().findByPath("PromoCanvas/Promo", false)->getComponent<sb::Animator>();
    EXPECT_EQ(animator->currentClip(), "go");
    // Lets the clip play out. The position and scale checked below are those of its end, and
    // reading them earlier would catch the card on its way.
    p.game().seconds(1);
    sb::GameObject* card = p.game().scene().findByPath("PromoCanvas/Promo", false);
    // Bottom left, just above the bottom bar of a 1280x720 screen (the play layout's place).
    EXPECT_EQ(card->getComponent<sb::RectTransform>()->anchoredPosition, (sb::Vec2{16, 130}));
    EXPECT_FLOAT_EQ(card->localScale().x, 1);

    // This tap goes through the game's click on the named object, unlike the direct call to
    // onPictureUrlClick() above, so it also shows that the frame is wired to that handler.
    ASSERT_TRUE(p.game().click("PromoFrame"));
    EXPECT_EQ(p.opened(), (std::vector<std::string>{kOtherLink}));
    // The link is not used up by the first tap: the list of opened links grows from one entry to
    // two.
    ASSERT_TRUE(p.game().click("PromoFrame"));
    EXPECT_EQ(p.opened().size(), 2u) << "every tap opens it";
}

TEST(PromoPicture, SkipsThePromotionOfThisVeryGame) {
    PromoScene p;
    // Promotion 2 first in the file: the order of the pairs does not matter.
    p.routes["/doc.txt"] =
        nettest::ok("POCETAK3!!!" + std::string(kOtherLink) + "KRAJ3!!!\nPOCETAK4!!!" + p.url("/p2.png") +
                    "KRAJ4!!!\nPOCETAK!!!{own}KRAJ!!!\nPOCETAK2!!!" + p.url("/p1.png") + "KRAJ2!!!\n");
    // /p1.png has no route and would be answered with 404, so choosing the wrong promotion could
    // not end with a picture on show.
    p.routes["/p2.png"] = nettest::ok(png(64, 32));
    // The link of promotion 1 is this game's own store link, which the play scene sets.
    {
        // A separate game, made just to read the store link from the configuration. The block ends
        // its life before the scene under test starts.
        sb::TestGame probe(gameOptions());
        std::string own = probe.engine().config().str("androidStoreLink");
        // With an empty link the placeholder would vanish from the document, and the test would no
        // longer say anything about the game's own link.
        ASSERT_FALSE(own.empty());
        // A reference into the route table, so the edit changes the reply that will be served. It
        // has to happen before start(), which sets off the request.
        std::string& doc = p.routes["/doc.txt"].body;
        // Five is the length of the placeholder {own}; the markers on both sides of it stay as
        // they are.
        doc.replace(doc.find("{own}"), 5, own);
    }
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.settle());
    // Confirms the reason for the skip: the link cut from the document equals the one the scene
    // holds for this game. A mismatch here would mean that promotion 1 was passed over for some
    // other cause.
    EXPECT_EQ(p.field("urlPic1"), p.display()->globalGame);
    // The size tells which picture is on show, since 64 x 32 is what /p2.png was made with.
    p.expectShown({64, 32});
    EXPECT_EQ(p.requests(), (std::vector<std::string>{"/doc.txt", "/p2.png"}));
    p.game().seconds(1);
    ASSERT_TRUE(p.game().click("PromoFrame"));
    // In this document kOtherLink belongs to promotion 2, so the tap follows the pair whose
    // picture is shown and not always the first link.
    EXPECT_EQ(p.opened(), (std::vector<std::string>{kOtherLink}));
}

TEST(PromoPicture, OnIosTheIosDocumentIsRead) {
    PromoScene p;
    p.routes["/ios.txt"] = nettest::ok(document(kOtherLink, p.url("/p1.png"), kThirdLink, p.url("/p2.png")));
    p.routes["/p1.png"] = nettest::ok(png(16, 16));
    // The usual document path is passed as well, but it has no route here. Reading it on this
    // platform would give a 404 and a hidden promo.
    ASSERT_TRUE(p.start("/doc.txt", "ios"));
    ASSERT_TRUE(p.settle());
    EXPECT_EQ(p.field("url2"), p.url("/ios.txt"));
    p.expectShown({16, 16});
    EXPECT_EQ(p.requests(), (std::vector<std::string>{"/ios.txt", "/p1.png"}));
}

// --- hidden: every failure ends the promo for the scene, silently, with the reason in the log --------

struct FailCase {
    // Becomes part of the test's name through testName(), with the same need to stay unique as in
    // the format cases.
    const char* name;
    /// Sets the routes; `url` makes a server URL.
    std::function<void(std::map<std::string, nettest::Reply>&,
                       const std::function<std::string(std::string)>& url)>
        serve;
    // Matched as a substring, so a case can name a status, a phrase or the start of a refused
    // address without repeating the whole line.
    const char* logged; // part of the debug line that says why
    // The paths the server should have seen, in order. The document alone means that the promo
    // ended before a picture was requested; a second entry means that the picture was asked for
    // and its reply refused.
    std::vector<std::string> requests;
};
std::ostream& operator<<(std::ostream& o, const FailCase& c) {
    return o << c.name;
}
class PromoFailure : public ::testing::TestWithParam<FailCase> {};

// The body shared by all failures: the scene must start and settle as usual, the promo must stay
// hidden, and both the log and the request list must show that it stopped at the expected step.
TEST_P(PromoFailure, LeavesThePromoHidden) {
    const FailCase& c = GetParam();
    PromoScene p;
    // The cases are built before any test runs, when this scene's server does not exist yet. They
    // therefore receive a function that makes addresses and fill in the routes only now.
    c.serve(p.routes, [&p](std::string path) { return p.url(path); });
    ASSERT_TRUE(p.start());
    // settle() succeeds here although the promo fails: it reports that the loading has come to an
    // end, not that a picture is shown.
    ASSERT_TRUE(p.settle());
    p.expectHidden();
    EXPECT_TRUE(p.log().contains("promo picture not shown")) << p.log().text();
    EXPECT_TRUE(p.log().contains(c.logged)) << p.log().text();
    EXPECT_EQ(p.requests(), c.requests);
    // Nothing is retried and nothing shows later.
    p.framesWithTime(30);
    p.expectHidden();
    // A retry would show up as a second /doc.txt or /p1.png, even if it failed again and left the
    // promo hidden.
    EXPECT_EQ(p.requests(), c.requests);
}

using Routes = std::map<std::string, nettest::Reply>;
using UrlOf = std::function<std::string(std::string)>;
// Builds a document in which promotion 1 carries the value under test. Its default link is not
// this game's own, so promotion 1 is chosen. Promotion 2 is well formed, so a fallback to it after
// a failure would appear as a request for /p2.png, which none of the expected lists contains.
void docWith(Routes& r, const UrlOf& url, const std::string& pic1, const std::string& link1 = kOtherLink) {
    r["/doc.txt"] = nettest::ok(document(link1, pic1, kThirdLink, url("/p2.png")));
}

// Many cases also serve a good /p1.png although it should not be fetched. The fault under test is
// then the one thing that can keep the picture away, and the request list shows how far the
// loading went.
INSTANTIATE_TEST_SUITE_P(Failures, PromoFailure,
                         ::testing::
                             Values(
                                 FailCase{"document 404",
                                          [](Routes&, const UrlOf&) {},
                                          "HTTP status 404",
                                          {"/doc.txt"}},
                                 FailCase{"document 500 with a valid document as its body",
                                          [](Routes& r, const UrlOf& url) {
                                              // The body would be accepted with a status of 200,
                                              // so this shows that the status decides before the
                                              // text is cut.
                                              r["/doc.txt"] =
                                                  nettest::answer(500, document(kOtherLink, url("/p1.png"),
                                                                                kThirdLink, url("/p2.png")));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "HTTP status 500",
                                          {"/doc.txt"}},
                                 FailCase{"document without KRAJ4!!!",
                                          [](Routes& r, const UrlOf& url) {
                                              std::string d = document(kOtherLink, url("/p1.png"), kThirdLink,
                                                                       url("/p2.png"));
                                              // KRAJ4!!! is eight characters long, so exactly the
                                              // last marker is dropped and the text before it
                                              // stays whole.
                                              r["/doc.txt"] = nettest::ok(d.substr(0, d.size() - 8));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "lacks a marker",
                                          {"/doc.txt"}},
                                 FailCase{"document with KRAJ2!!! before POCETAK2!!!",
                                          [](Routes& r, const UrlOf& url) {
                                              // All eight markers are present and only the second
                                              // pair is reversed, which is why the logged reason
                                              // differs from that of a missing marker.
                                              r["/doc.txt"] = nettest::ok(
                                                  "POCETAK!!!" + std::string(kOtherLink) +
                                                  "KRAJ!!!KRAJ2!!!POCETAK2!!!" + url("/p1.png") +
                                                  "POCETAK3!!!" + kThirdLink + "KRAJ3!!!POCETAK4!!!" +
                                                  url("/p2.png") + "KRAJ4!!!");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "end marker before its begin marker",
                                          {"/doc.txt"}},
                                 FailCase{"document over 64 KB",
                                          [](Routes& r, const UrlOf& url) {
                                              std::string d = document(kOtherLink, url("/p1.png"), kThirdLink,
                                                                       url("/p2.png"));
                                              // Pads to exactly one byte over the limit: a
                                              // document of 300 bytes gets limit - 299 spaces,
                                              // which makes limit + 1. Text after the last marker
                                              // is otherwise allowed, so the size alone causes the
                                              // refusal.
                                              r["/doc.txt"] =
                                                  nettest::ok(d + std::string(LoadPicture::kMaxDocumentBytes -
                                                                                  d.size() + 1,
                                                                              ' '));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "the document",
                                          {"/doc.txt"}},
                                 FailCase{"document over 64 KB without a length, ending only when the server "
                                          "closes",
                                          [](Routes& r, const UrlOf& url) {
                                              std::string d = document(kOtherLink, url("/p1.png"), kThirdLink,
                                                                       url("/p2.png"));
                                              // No length is announced, so the limit has to be
                                              // applied to the bytes as they arrive. Waiting for
                                              // the end of the reply would mean waiting for the
                                              // server to close.
                                              r["/doc.txt"] = nettest::streamed(
                                                  d + std::string(LoadPicture::kMaxDocumentBytes, '#'));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "the document",
                                          {"/doc.txt"}},
                                 FailCase{"line break typed between POCETAK2!!! and the picture URL",
                                          [](Routes& r, const UrlOf& url) {
                                              // The cutter trims nothing, so the line break
                                              // becomes the first character of the address, which
                                              // is refused before any request. The log shows it as
                                              // a backslash and an n, hence the doubled backslash
                                              // in the expected text.
                                              docWith(r, url, "\n" + url("/p1.png"));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "the picture \\nhttp://127.0.0.1",
                                          {"/doc.txt"}},
                                 FailCase{
                                     "picture 404",
                                     [](Routes& r, const UrlOf& url) { docWith(r, url, url("/p1.png")); },
                                     "HTTP status 404",
                                     {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture that is not an image",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              // The reply is a success by its status, so here it
                                              // is the content that has to be recognised as no
                                              // picture.
                                              r["/p1.png"] = nettest::ok("<html>not a picture</html>");
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture in another format (GIF)",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              // The length of 13 is given because the literal
                                              // contains zero bytes. Without it the string would
                                              // end at the first one, after 7 bytes.
                                              r["/p1.png"] = nettest::ok(
                                                  std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) +
                                                  std::string(32, '\0'));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"PNG cut short",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              // The PNG signature (8 bytes) and the IHDR chunk (25
                                              // bytes) fit into the first 60, so the dimensions
                                              // are still readable and the damage shows only
                                              // further on.
                                              r["/p1.png"] = nettest::ok(png(64, 64).substr(0, 60));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture over 4 MB",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              std::string big = png(8, 8);
                                              // A valid small PNG followed by as many zero bytes
                                              // as the limit allows in total, so the reply exceeds
                                              // it by the size of the PNG. The image at the front
                                              // does not save it.
                                              r["/p1.png"] = nettest::ok(
                                                  big + std::string(LoadPicture::kMaxPictureBytes, '\0'));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture wider than 4096 pixels",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              // One pixel over the permitted width and a single
                                              // row high, so the file stays far below the byte
                                              // limit and only the check of the dimensions can
                                              // refuse it.
                                              r["/p1.png"] = nettest::ok(png(4097, 1));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"picture that claims 20000 x 20000 pixels in a small file",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              // The data is that of a 2 x 2 picture, while the
                                              // header claims 20000 x 20000. At four bytes a pixel
                                              // that would take 1.6 GB, so the claimed size has to
                                              // be judged before memory is set aside for it.
                                              r["/p1.png"] = nettest::ok(png(2, 2, 20000, 20000));
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}},
                                 FailCase{"file: link",
                                          [](Routes& r, const UrlOf& url) {
                                              // The picture is fine and still not requested: the
                                              // link is checked first, and a promo whose tap could
                                              // open nothing is not shown at all.
                                              docWith(r, url, url("/p1.png"), "file:///etc/passwd");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"javascript: link",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"), "javascript:alert(1)");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"empty link",
                                          [](Routes& r, const UrlOf& url) {
                                              // The cutter accepts empty values, so this document
                                              // passes the format step and is stopped by the check
                                              // of the link.
                                              docWith(r, url, url("/p1.png"), "");
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"plain http link",
                                          [](Routes& r, const UrlOf& url) {
                                              // The rule for links is stricter than the one for
                                              // pictures: plain http to this same server is
                                              // accepted for /p1.png but not as a link to open.
                                              docWith(r, url, url("/p1.png"), url("/store"));
                                              r["/p1.png"] = nettest::ok(png(8, 8));
                                          },
                                          "cannot be opened",
                                          {"/doc.txt"}},
                                 FailCase{"file: picture URL",
                                          [](Routes& r, const UrlOf& url) {
                                              // No request can reach the server for such an
                                              // address, so the log line naming it is what shows
                                              // where the loading stopped.
                                              docWith(r, url, "file:///tmp/p1.png");
                                          },
                                          "the picture file:///tmp/p1.png",
                                          {"/doc.txt"}},
                                 FailCase{"local path as the picture URL",
                                          [](Routes& r, const UrlOf& url) { docWith(r, url, "/tmp/p1.png"); },
                                          "the picture /tmp/p1.png",
                                          {"/doc.txt"}},
                                 FailCase{"plain http picture on another host",
                                          [](Routes& r, const UrlOf& url) {
                                              // Plain http is accepted for the test's own loopback
                                              // server, as the successful cases show, but not for
                                              // another host.
                                              docWith(r, url, "http://stickbox.example/p1.png");
                                          },
                                          "the picture http://stickbox.example",
                                          {"/doc.txt"}},
                                 FailCase{"redirect of the picture to file:",
                                          [](Routes& r, const UrlOf& url) {
                                              docWith(r, url, url("/p1.png"));
                                              // The first address is acceptable, so /p1.png is
                                              // requested and appears in the list. The refusal
                                              // concerns the target of the redirect, which must
                                              // not get round the rule for picture addresses.
                                              r["/p1.png"] = nettest::redirect(302, "file:///etc/passwd");
                                          },
                                          "the picture",
                                          {"/doc.txt", "/p1.png"}}),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return testName(i.param.name); });

// A server that takes the connection and never answers costs the game nothing: frames go on, the
// scene plays, the promo stays hidden, and a tap after the document was cut does nothing.
