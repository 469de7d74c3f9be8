/*
 * Checks how game settings are read from a JSON file and then changed by key=value options,
 * largely through the wording of the errors. A file goes through Config::load, which gives a
 * config or fills the caller's list with messages starting with the path. An option goes through
 * applyOverride, which changes an existing Config or gives back one message starting with "--set".
 * Tests with their own input write it to disk through TempFile, because load takes a path and not
 * text. The expected messages are mostly prefixes, so the end of a message can change without
 * breaking them, but its start cannot.
 */
#include "platform/engine/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using sb::Config;

namespace {

// Owns a fresh directory holding one game.json, so tests running side by side cannot overwrite
// each other's file. Keep it as a named local for as long as the path is used, since the directory
// goes with it.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& text) {
        // Must be a writable string: mkdtemp replaces the six X characters in place to form the
        // unique name.
        std::string tmpl = (fs::temp_directory_path() / "stickbox-config-XXXXXX").string();
        path = fs::path(mkdtemp(tmpl.data())) / "game.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(path) << text;
    }
    ~TempFile() {
        // With an error code remove_all reports failure through it instead of throwing a
        // filesystem error, which would end the program if it left a destructor.
        std::error_code ec;
        // Removes the parent, not just game.json, because the constructor made the directory too.
        fs::remove_all(fs::path(path).parent_path(), ec);
    }
};

// Puts each error on its own line for a failure message; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors)
        s += e + "\n";
    return s;
}

} // namespace

// Ties the test to the settings file in the assets directory: editing a value there means editing
// it here as well. The directory macro has to be a string literal, as it is joined to the path by
// standing next to it.
TEST(Config, ShippedFileLoads) {
    std::vector<std::string> errors;
    auto config = Config::load(STICKBOX_ASSETS_DIR "/config/game.json", errors);
    // Has to be an ASSERT: the lines below dereference the config, so the test must stop here if
    // there is none.
    ASSERT_TRUE(config) << joined(errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(config->str("androidStoreLink"),
              "https://play.google.com/store/apps/details?id=com.stickbox.game");
    EXPECT_EQ(config->str("iosStoreLink"), "https://apps.apple.com/app/stickbox/id0000000000");
    EXPECT_EQ(config->str("promoUrl1"), "https://stickbox.example/promo1.txt");
    EXPECT_EQ(config->str("promoUrl2"), "https://stickbox.example/promo2.txt");
    // regex_match must cover the whole string, so an id with anything but exactly ten digits after
    // the slash fails. The key is printed to tell which of the six it was.
    for (const char* key : {"adUnitInterstitialAndroid", "adUnitInterstitialIos", "adUnitBannerAndroid",
                            "adUnitBannerIos", "adUnitRewardedAndroid", "adUnitRewardedIos"})
        EXPECT_TRUE(std::regex_match(config->str(key), std::regex("ca-app-pub-0{16}/[0-9]{10}"))) << key;
    EXPECT_FLOAT_EQ(config->simulatedAdLoadSeconds(), 1.0f);
    EXPECT_EQ(config->str("simulatedAdLoadFails"), "");
    EXPECT_EQ(config->str("simulatedAdShowFails"), "");
    EXPECT_EQ(config->targetFrameRate(), 60);
    EXPECT_TRUE(config->blood());
}

TEST(Config, MissingKeysTakeDefaults) {
    TempFile f("// only one setting\n{ \"blood\": false /* gore off */ }");
    std::vector<std::string> errors;
    auto config = Config::load(f.path, errors);
    ASSERT_TRUE(config) << joined(errors);
    EXPECT_FALSE(config->blood());
    EXPECT_EQ(config->targetFrameRate(), 60);
    EXPECT_EQ(config->str("promoUrl1"), "");
    // Asking for an unknown key, or for one that is not a string, is no error: both give an empty
    // string, so a misspelt key in a caller goes unnoticed.
    EXPECT_EQ(config->str("noSuchKey"), "");
    EXPECT_EQ(config->str("blood"), ""); // not a string setting
}

TEST(Config, BadValuesAreReportedWithFileKeyAndExpectation) {
    struct Case {
        std::string json;
        const char* error; // after "<file>: "
    };
    // Each entry has exactly one problem. 0 and 1001 lie just outside the range 1 to 1000, and
    // 18446744073709551615 is the largest unsigned 64-bit value, which would read as -1 if
    // squeezed into a signed one. In the path before the colon "/" is written ~1 and "~" is
    // written ~0, so the key a/b~c shows as /a~1b~0c. The javascript entry needs the R"j(
    // delimiter because its text contains )" itself. The last entry is malformed by the x after
    // its closing brace.
    const Case cases[] = {
        {R"({"targetFrameRate": "fast"})",
         R"(/targetFrameRate: expected an integer from 1 to 1000, got "fast")"},
        {R"({"targetFrameRate": 0})", "/targetFrameRate: expected an integer from 1 to 1000, got 0"},
        {R"({"targetFrameRate": 1001})", "/targetFrameRate: expected an integer from 1 to 1000, got 1001"},
        {R"({"targetFrameRate": -60})", "/targetFrameRate: expected an integer from 1 to 1000, got -60"},
        {R"({"targetFrameRate": 60.5})", "/targetFrameRate: expected an integer from 1 to 1000, got 60.5"},
        {R"({"targetFrameRate": 18446744073709551615})",
         "/targetFrameRate: expected an integer from 1 to 1000, got 18446744073709551615"},
        {R"({"blood": "yes"})", R"(/blood: expected true or false, got "yes")"},
        {R"({"blood": 1})", "/blood: expected true or false, got 1"},
        {R"({"simulatedAdLoadSeconds": -1})",
         "/simulatedAdLoadSeconds: expected a number of seconds from 0 to 60, got -1"},
        {R"({"simulatedAdLoadSeconds": "1"})",
         R"(/simulatedAdLoadSeconds: expected a number of seconds from 0 to 60, got "1")"},
        {R"({"simulatedAdLoadFails": "video"})",
         R"(/simulatedAdLoadFails: expected "" or ad formats separated by commas (interstitial, banner, rewarded), got "video")"},
        {R"({"simulatedAdShowFails": "banner,"})", R"(/simulatedAdShowFails: expected "" or ad formats)"},
        {R"({"adUnitBannerIos": 5})", "/adUnitBannerIos: expected a string, got 5"},
        {R"({"language": "German"})", R"(/language: expected a language code such as "de" or "pt-BR")"},
        {R"({"language": "de-"})", R"(/language: expected a language code)"},
        {R"({"language": 49})", R"(/language: expected a language code)"},
        {R"({"adUnitBannerIos": null})", "/adUnitBannerIos: expected a string, got null"},
        {R"({"promoUrl1": "http://stickbox.example/promo1.txt"})",
         R"(/promoUrl1: expected an https:// link of printable characters without spaces (or "" for none), got "http://stickbox.example/promo1.txt")"},
        {R"j({"iosStoreLink": "javascript:alert(1)"})j", "/iosStoreLink: expected an https:// link"},
        {R"({"androidStoreLink": ["https://a.example"]})", "/androidStoreLink: expected an https:// link"},
        {R"({"sound": true})",
         "/sound: unknown key \"sound\"; the known keys are androidStoreLink, iosStoreLink"},
        {R"({"a/b~c": 1})", "/a~1b~0c: unknown key \"a/b~c\""},
        {R"([1, 2])", "the top level: expected an object of settings, got an array of 2 values"},
        {R"({"adUnitBannerIos": ")" + std::string(100, 'x') + R"("}x)", "malformed JSON at line 1"},
    };
    for (const Case& c : cases) {
        TempFile f(c.json);
        std::vector<std::string> errors;
        EXPECT_FALSE(Config::load(f.path, errors)) << c.json;
        // Stops the test before errors[0] is read from an empty list, and catches a problem
        // reported twice.
        ASSERT_EQ(errors.size(), 1u) << c.json << "\n" << joined(errors);
        // rfind with position 0 can match only at the start, so this is a "starts with" test.
        EXPECT_EQ(errors[0].rfind(f.path + ": " + c.error, 0), 0u) << errors[0];
    }
}

TEST(Config, EveryProblemIsReportedAtOnce) {
    // Three of the four settings are wrong: a word for a number, an unknown key and a number for a
    // link. Blood is valid and must add nothing, hence 3.
    TempFile f(R"({"targetFrameRate": "fast", "blood": true, "colour": "red", "promoUrl2": 2})");
    std::vector<std::string> errors;
    EXPECT_FALSE(Config::load(f.path, errors));
    EXPECT_EQ(errors.size(), 3u) << joined(errors);
}

TEST(Config, MalformedJsonNamesThePosition) {
    // Both numbers count from 1. On the third line the first comma after 60 is character 24 and
    // the stray second one is 25, the position reported.
    TempFile f("{\n  \"blood\": true,\n  \"targetFrameRate\": 60,,\n}\n");
    std::vector<std::string> errors;
    EXPECT_FALSE(Config::load(f.path, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(f.path + ": malformed JSON at line 3, column 25:", 0), 0u) << errors[0];
}

TEST(Config, MissingFileIsReported) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Config::load("/nonexistent/stickbox/game.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    // Compared whole, unlike most messages here, so any change of wording shows. The part in
    // brackets is the system's text for a missing file.
    EXPECT_EQ(errors[0], "/nonexistent/stickbox/game.json: cannot read the file (No such file or directory); "
                         "the game's settings "
                         "are expected there.");
}

TEST(Config, OverridesAreCheckedLikeTheFile) {
    // One Config serves the whole test: the refused options further down run against the values
    // set here. 30 differs from the default of 60, so the check at the end would notice a reset as
    // well as a wrong value.
    Config config;
    std::string error;
    EXPECT_TRUE(config.applyOverride("targetFrameRate=30", error)) << error;
    EXPECT_TRUE(config.applyOverride("blood=false", error)) << error;
    EXPECT_TRUE(config.applyOverride("promoUrl1=https://x.example/p.txt?a=b", error)) << error;
    EXPECT_TRUE(config.applyOverride("adUnitRewardedIos=", error)) << error;
    EXPECT_TRUE(config.applyOverride("simulatedAdLoadSeconds=0.25", error)) << error;
    EXPECT_TRUE(config.applyOverride("simulatedAdShowFails=interstitial,rewarded", error)) << error;
    EXPECT_TRUE(config.applyOverride("language=pt_BR", error)) << error;
    EXPECT_EQ(config.str("language"), "pt_BR");
    EXPECT_FLOAT_EQ(config.simulatedAdLoadSeconds(), 0.25f);
    EXPECT_EQ(config.str("simulatedAdShowFails"), "interstitial,rewarded");
    EXPECT_EQ(config.targetFrameRate(), 30);
    EXPECT_FALSE(config.blood());
    EXPECT_EQ(config.str("promoUrl1"), "https://x.example/p.txt?a=b"); // only the first '=' splits
    EXPECT_EQ(config.str("adUnitRewardedIos"), "");

    struct Case {
        const char* arg;
        const char* error;
    };
    // A value that parses as a number is quoted bare (got 0), other text in quotes (got "60fps").
    // When the value has broken UTF-8 or control characters the message names only the key, and
    // when the key itself is broken it names neither, so the raw bytes stay out of the output.
    for (
        Case c : {
            Case{"targetFrameRate=fast",
                 R"(--set targetFrameRate=fast: expected an integer from 1 to 1000, got "fast")"},
            Case{"targetFrameRate=0", "--set targetFrameRate=0: expected an integer from 1 to 1000, got 0"},
            Case{"targetFrameRate=60fps",
                 R"(--set targetFrameRate=60fps: expected an integer from 1 to 1000, got "60fps")"},
            Case{"targetFrameRate=", R"(--set targetFrameRate=: expected an integer from 1 to 1000, got "")"},
            Case{"blood=1", R"(--set blood=1: expected true or false, got "1")"},
            Case{"simulatedAdLoadSeconds=soon",
                 R"(--set simulatedAdLoadSeconds=soon: expected a number of seconds from 0 to 60)"},
            // Not-a-number and infinities are named as given, not as the null JSON makes of them.
            Case{"simulatedAdLoadSeconds=nan",
                 R"(--set simulatedAdLoadSeconds=nan: expected a number of seconds from 0 to 60, got "nan")"},
            Case{
                "simulatedAdLoadSeconds=-inf",
                R"(--set simulatedAdLoadSeconds=-inf: expected a number of seconds from 0 to 60, got "-inf")"},
            Case{"promoUrl2=file:///etc/passwd",
                 "--set promoUrl2=file:///etc/passwd: expected an https:// link"},
            Case{"sound=true", "--set sound=true: unknown key \"sound\""},
            Case{"language=../../etc", "--set language=../../etc: expected a language code"},
            Case{"blood", "--set blood: expected key=value"},
            Case{"adUnitBannerIos=\xff\xfe", "--set adUnitBannerIos: the option is not valid UTF-8 text"},
            Case{"promoUrl1=https://x.example/\xc3", "--set promoUrl1: the option is not valid UTF-8 text"},
            Case{"\xff=1", "--set: the option is not valid UTF-8 text"},
            Case{"promoUrl1=https://x.example/\a", "--set promoUrl1: the option contains control characters"},
            Case{"promoUrl1=https://x.example/\x1b[2J", "--set promoUrl1: the option contains control"},
            // Found by the config fuzz target: an option whose own text says "--set".
            Case{"--set x=1", "--set --set x=1: unknown key \"--set x\""},
        }) {
        // Fresh for each case, so a message left from the one before cannot satisfy the checks.
        std::string e;
        EXPECT_FALSE(config.applyOverride(c.arg, e)) << c.arg;
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
        // The option is named once.
        EXPECT_EQ(e.find(": --set"), std::string::npos) << e;
    }
    // Nothing of the failed overrides stuck.
    EXPECT_EQ(config.targetFrameRate(), 30);
    EXPECT_FALSE(config.blood());
    EXPECT_EQ(config.str("promoUrl2"), "");
}

TEST(Config, BadFilesAreRefusedBriefly) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"promoUrl1": "https://x.example/\u0007"})", "expected an https:// link of printable characters"},
        {R"({"promoUrl1": "https://x.example/\u001b[2J"})", "expected an https:// link of printable"},
        {R"({"promoUrl1": "https://x.example/\u00e9"})", "expected an https:// link of printable"},
        {R"({"blood": )" + std::string(5000, '[') + std::string(5000, ']') + "}",
         "nested more than 100 levels"},
        {R"({"blood": [1, ")" + std::string(100000, 'x') + "\"]}", "got an array of 2 values"},
        {R"({"blood": )" + std::string(100000, '1') + "}", "malformed JSON"},
        // Found by the config fuzz target: a long unknown key was written out twice in full.
        {R"({")" + std::string(5000, 'd') + R"(": 1})", "unknown key \"ddd"},
    };
    for (const Case& c : cases) {
        TempFile f(c.text);
        std::vector<std::string> errors;
        EXPECT_FALSE(Config::load(f.path, errors));
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_EQ(errors[0].rfind(f.path + ": ", 0), 0u) << errors[0];
        // Searched anywhere, not at the start, because the setting's path can stand between the
        // file name and this text.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // Keeps the message short however long the input: the 5000-letter key must be cut, and the
        // array is described by its count of values.
        EXPECT_LT(errors[0].size(), 500u);
    }
    std::vector<std::string> errors;
    // Reading /dev/zero never reaches an end, so load has to refuse it by its file type rather
    // than try to read it all.
    EXPECT_FALSE(Config::load("/dev/zero", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/dev/zero: expected a regular file"), std::string::npos) << errors[0];
}
