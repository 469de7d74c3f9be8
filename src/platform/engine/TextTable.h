#pragma once
// The player-facing texts in every language the game speaks, read from the assets folder's texts/:
// languages.json lists the languages, and <code>.json (one file per language) maps each text's key
// to its words. One table per engine; nothing in it changes after loading.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sb {

struct AssetProblem;

/// Where the player's chosen language is stored: its place in languages.json (0 English, 1 Spanish
/// as the first builds stored it; new languages are only ever appended).
inline constexpr const char* kLanguageKey = "settings.language";

/// One language: its code ("en", "pt-BR") and its name in itself ("Português (Brasil)").
struct Language {
    std::string code;
    std::string name;
};

/// A language's texts by key. The first language (English) is the fallback: a key that a language
/// lacks shows the first language's text, and a key that no file has shows as itself, so a missing
/// text is seen on screen rather than as a blank.
class TextTable {
  public:
    /// English alone, with no texts.
    TextTable();

    /// Reads `textsDir` (<assets>/texts). Each problem is appended with its file, JSON path and what
    /// was expected, and whatever could be read is kept: a bad language file leaves that language
    /// showing the fallback's texts, a bad or missing list leaves English alone. A missing folder is
    /// no problem (test fixtures have none): the table is then English with no texts.
    static TextTable load(const std::string& textsDir, std::vector<AssetProblem>& problems);

    int count() const { return int(languages_.size()); }
    /// The language at `index`, clamped into the table.
    const Language& language(int index) const;
    const std::vector<Language>& languages() const { return languages_; }
    /// The text of `key` in `language` (out of range: the fallback).
    std::string_view text(std::string_view key, int language) const;
    /// Whether `language` has its own text for `key` (not the fallback's).
    bool has(std::string_view key, int language) const;
    /// Every key of the fallback language, sorted.
    std::vector<std::string> keys() const;

    /// The language a code asks for: the same code (case and '-' or '_' aside: "pt_br" is "pt-BR"),
    /// else the first language with the same base language ("de-AT" is German, "pt" is Portuguese
    /// (Brazil)), else nothing.
    std::optional<int> match(std::string_view code) const;
    /// The first of `preferred` (the system's languages, most wanted first) that match() finds.
    std::optional<int> firstMatch(const std::vector<std::string>& preferred) const;

  private:
    // Looked up by string_view without making a string each time.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Texts = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    std::vector<Language> languages_;
    std::vector<Texts> texts_;
};

/// Whether `code` reads as a language code: 2 or 3 letters, then parts of 1 to 8 letters or digits
/// after '-' or '_' ("de", "pt-BR", "zh_Hant_TW").
bool isLanguageCode(std::string_view code);

} // namespace sb
