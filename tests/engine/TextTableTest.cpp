// The text table: files read from texts/, what a bad file reports and what still shows, the
// fallback to English, matching a system's or a command line's language code, and which language
// an engine shows (config, stored choice, system, English).
#include "platform/engine/TextTable.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"

namespace fs = std::filesystem;
using sb::TextTable;

namespace {

// Writes the given files (name to content) into a new temporary directory and deletes the
// directory when it goes out of scope, so one test's files never reach another.
struct TextsDir {
    fs::path dir;
    explicit TextsDir(const std::map<std::string, std::string>& files) {
        // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable
        // string and not a literal.
        std::string tmpl = (fs::temp_directory_path() / "stickbox-texts-XXXXXX").string();
        dir = fs::path(mkdtemp(tmpl.data()));
        for (const auto& [name, text] : files)
            std::ofstream(dir / name) << text;
    }
    ~TextsDir() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// English is at index 0 and German at index 1; the tests below ask for German by that index.
const std::string kTwo = R"([{"code": "en", "name": "English"}, {"code": "de", "name": "Deutsch"}])";

// Puts one problem on each line, for the output of a failed check.
std::string joined(const std::vector<sb::AssetProblem>& problems) {
    std::string s;
    for (const auto& p : problems)
        s += p.str() + "\n";
    return s;
}

} // namespace

TEST(TextTable, GoodFilesGiveEachLanguageItsTextsAndEnglishFillsIn) {
    TextsDir d({{"languages.json", kTwo},
                {"en.json", R"({"hello": "Hello", "bye": "Bye"})"},
                {"de.json", R"({"hello": "Hallo"})"}});
    std::vector<sb::AssetProblem> problems;
    TextTable t = TextTable::load(d.dir.string(), problems);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    // Stops the test here if the count is wrong, as the next line reads index 1.
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.language(1).name, "Deutsch");
    EXPECT_EQ(t.text("hello", 1), "Hallo");
    EXPECT_EQ(t.text("bye", 1), "Bye");         // missing in German: English
    EXPECT_EQ(t.text("hello", 7), "Hello");     // no such language: English
    EXPECT_EQ(t.text("nothing", 1), "nothing"); // no such text anywhere: the key shows
    // has() looks at the language's own texts only, while text() for the same key and index gave
    // the English "Bye".
    EXPECT_FALSE(t.has("bye", 1));
    // Keys come back sorted: en.json lists "hello" first, yet "bye" leads here.
    EXPECT_EQ(t.keys(), (std::vector<std::string>{"bye", "hello"}));
}

TEST(TextTable, BadFilesNameFileAndPlaceAndKeepWhatCouldBeRead) {
    struct Case {
        std::map<std::string, std::string> files;
        // The path leads to the place inside the JSON, so "/0/code" is the code of the first list
        // entry; it is empty when the file as a whole is at fault.
        std::string file, path, message; // the first problem's
        // A bad languages.json leaves one language, English; a bad de.json still leaves German in
        // the list, so two.
        int languages;                   // what the table still has
        const char* germanHello;         // what German shows for "hello"
    };
    const std::string en = R"({"hello": "Hello"})";
    // Only the first problem is compared. The row with a number for "hello" and an extra "bye"
    // therefore expects "/bye", although "hello" stands first in its text. In the malformed row
    // "Hallo" comes before the stray comma, but nothing of that file is used and English shows.
    const Case cases[] = {
        {{{"languages.json", "{}"}, {"en.json", en}},
         "languages.json",
         "",
         "expected a list of languages",
         1,
         "Hello"},
        {{{"languages.json", R"([{"code": "deutsch", "name": "Deutsch"}])"}, {"en.json", en}},
         "languages.json",
         "/0/code",
         "expected a language code such as \"de\" or \"pt-BR\", got \"deutsch\"",
         1,
         "Hello"},
        {{{"languages.json", R"([{"code": "en", "name": ""}])"}, {"en.json", en}},
         "languages.json",
         "/0/name",
         "expected the language's name in itself",
         1,
         "Hello"},
        {{{"languages.json", R"([{"code": "en", "name": "E"}, {"code": "EN", "name": "F"}])"},
          {"en.json", en}},
         "languages.json",
         "/1/code",
         "\"en\" is listed twice",
         1,
         "Hello"},
        {{{"languages.json", kTwo}, {"en.json", en}}, "de.json", "", "cannot read the file", 2, "Hello"},
        {{{"languages.json", kTwo}, {"en.json", en}, {"de.json", R"({"hello": "Hallo",})"}},
         "de.json",
         "",
         "malformed JSON",
         2,
         "Hello"},
        {{{"languages.json", kTwo}, {"en.json", en}, {"de.json", R"(["Hallo"])"}},
         "de.json",
         "",
         "expected an object of texts by key",
         2,
         "Hello"},
        {{{"languages.json", kTwo}, {"en.json", en}, {"de.json", R"({"hello": 5, "bye": "Tschüss"})"}},
         "de.json",
         "/bye",
         "unknown key: en.json has no text \"bye\" to translate",
         2,
         "Hello"},
        {{{"languages.json", kTwo}, {"en.json", en}, {"de.json", R"({"hello": ""})"}},
         "de.json",
         "/hello",
         "expected a text (a string, not empty",
         2,
         "Hello"},
        {{{"languages.json", kTwo}, {"en.json", en}, {"de.json", "{\"hello\": \"Hal\\u001blo\"}"}},
         "de.json",
         "/hello",
         "no control characters",
         2,
         "Hello"},
    };
    for (const Case& c : cases) {
        TextsDir d(c.files);
        std::vector<sb::AssetProblem> problems;
        TextTable t = TextTable::load(d.dir.string(), problems);
        // Guards the problems[0] reads below.
        ASSERT_FALSE(problems.empty()) << c.file << " " << c.message;
        EXPECT_EQ(problems[0].file, (d.dir / c.file).string()) << joined(problems);
        EXPECT_EQ(problems[0].path, c.path) << joined(problems);
        // Looks for a part of the message, so a row may give just its beginning or its middle.
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << joined(problems);
        EXPECT_EQ(t.count(), c.languages) << joined(problems);
        EXPECT_EQ(t.text("hello", 1), c.germanHello) << joined(problems);
    }
    // A text with a line break is fine; a folder without texts is English alone, quietly.
    TextsDir ok({{"languages.json", kTwo}, {"en.json", R"({"hello": "Hel\nlo"})"}, {"de.json", "{}"}});
    std::vector<sb::AssetProblem> problems;
    // de.json is empty here, so the line break arrives through the English fallback.
    EXPECT_EQ(TextTable::load(ok.dir.string(), problems).text("hello", 1), "Hel\nlo");
    EXPECT_EQ(TextTable::load((ok.dir / "none").string(), problems).count(), 1);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(TextTable, CodesMatchWholeThenByBaseLanguage) {
    std::vector<sb::AssetProblem> problems;
    // Reads the game's own texts, so the expected codes below depend on its language list: adding
    // Japanese there would change the "ja" row.
    TextTable t = TextTable::load(STICKBOX_ASSETS_DIR "/texts", problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    auto code = [&](std::string_view asked) {
        auto m = t.match(asked);
        return m ? t.language(*m).code : std::string("-");
    };
    // Case and the choice of "-" or "_" do not matter. A region without its own texts falls back
    // to its base language, and "pt" or "pt-PT" finds "pt-BR", the one Portuguese listed. Strings
    // that are no language code match nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"de", "de"},    {"de-AT", "de"},    {"DE_de", "de"}, {"pt-BR", "pt-BR"}, {"pt_br", "pt-BR"},
        {"pt", "pt-BR"}, {"pt-PT", "pt-BR"}, {"en-GB", "en"}, {"es-419", "es"},   {"tr-TR", "tr"},
        {"ja", "-"},     {"C", "-"},         {"", "-"},       {"d", "-"},         {"../de", "-"},
        {"id-ID", "id"}, {"ru", "ru"},       {"pl", "pl"},    {"fr-CA", "fr"},    {"it-CH", "it"},
    };
    for (auto [asked, want] : cases)
        EXPECT_EQ(code(asked), want) << asked;
    // The order of the list beats exactness: "fr-CA" matches only by its base, yet wins over the
    // exact "de" after it.
    EXPECT_EQ(t.firstMatch({"ja-JP", "C", "fr-CA", "de"}), t.match("fr"));
    // No match gives an empty result, not English.
    EXPECT_FALSE(t.firstMatch({"ja-JP", "ko"}));
}

TEST(TextTable, EngineShowsConfigOverStoredOverSystemOverEnglish) {
    auto engineWith = [](std::vector<std::string> sets, std::vector<std::string> system) {
        sb::EngineOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.configOverrides = std::move(sets);
        o.systemLanguages = std::move(system);
        return std::make_unique<sb::Engine>(o);
    };
    // Asks the engine afresh on each call, so a setting changed between two checks shows in the
    // second.
    auto shown = [](sb::Engine& e) { return e.texts().language(e.language()).code; };

    EXPECT_EQ(shown(*engineWith({}, {})), "en");
    // "ja-JP" has no texts and is skipped; "pl-PL" comes next and gives "pl".
    EXPECT_EQ(shown(*engineWith({}, {"ja-JP", "pl-PL", "de"})), "pl");
    EXPECT_EQ(shown(*engineWith({"language=pt-BR"}, {"pl-PL"})), "pt-BR");

    auto stored = engineWith({}, {"pl-PL"});
    // The stored choice is an index into the language list, so reordering that list would change
    // what players have already stored.
    stored->settings().setInt(sb::kLanguageKey, 1); // what the first builds stored for Spanish
    EXPECT_EQ(shown(*stored), "es");
    EXPECT_EQ(stored->text("settings"), "Ajustes");
    // The list has ten languages, 0 to 9, so 99 is passed over and the system's "pl-PL" decides.
    stored->settings().setInt(sb::kLanguageKey, 99); // a later build's language: not a choice here
    EXPECT_EQ(shown(*stored), "pl");

    // The command line wins over the stored choice until the player picks one in the run.
    auto overridden = engineWith({"language=de"}, {});
    overridden->settings().setInt(sb::kLanguageKey, 1);
    EXPECT_EQ(shown(*overridden), "de");
    // Index 6 is Russian in the order en, es, pt-BR, fr, de, it, ru. The call both changes the
    // language shown and stores it, replacing the 1 set above.
    overridden->chooseLanguage(6);
    EXPECT_EQ(shown(*overridden), "ru");
    EXPECT_EQ(overridden->settings().getInt(sb::kLanguageKey, -1), 6);

    try {
        // An unknown language in the config makes the constructor throw, whereas an unknown system
        // language is just skipped.
        engineWith({"language=ja"}, {});
        ADD_FAILURE() << "a language the game does not speak was taken";
    } catch (const std::runtime_error& e) {
        // The message names the codes in list order, the same order the stored indexes count in.
        EXPECT_NE(
            std::string(e.what()).find("language: there are no texts in \"ja\" (the game speaks en, es, "
                                       "pt-BR, fr, de, it, ru, tr, pl, id)"),
            std::string::npos)
            << e.what();
    }
}
