/*
 * Loads the player-facing texts into one hash map per language and looks them up, falling back to
 * the first language. load() reads the list first, because it decides which text files are opened
 * and in what order. The maps in texts_ run parallel to languages_, so one index serves both. The
 * first language has to be read before the others, whose keys are checked against its map.
 * Problems go to the caller's list, and the const lookups then work on whatever load() has filled
 * in.
 */
#include "platform/engine/TextTable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/ContentFile.h"
#include "platform/engine/SceneLoader.h"

namespace sb {

using json = nlohmann::json;

namespace {

// Goes through json_pointer so that special characters are escaped: the key "menu/play" gives
// "/menu~1play", which still names one key and not a path of two.
std::string pointer(const std::string& key) {
    return (json::json_pointer() / key).to_string();
}

// A text may break its line with "\n"; any other control character is a slip in the file.
bool plainText(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as below
        // 0x20 without this cast.
        auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\n') || u == 0x7f;
    });
}

// Case and the separator do not matter in a code: "pt_br" and "PT-BR" are "pt-BR".
std::string folded(std::string_view code) {
    std::string s(code);
    for (char& c : s)
        c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Folding first turns '_' into '-', so one search finds either separator: "pt_BR" becomes "pt-br"
// and gives "pt". Without a separator find() returns npos and the whole code is the base.
std::string baseOf(std::string_view code) {
    std::string f = folded(code);
    return f.substr(0, f.find('-'));
}

bool readJson(const std::string& file, json& out, std::vector<AssetProblem>& problems) {
    std::string text, error;
    if (!readContentFile(file, kMaxSmallFileBytes, text, error) || !parseContentJson(text, out, error)) {
        problems.push_back({file, "", error});
        return false;
    }
    return true;
}

// All or nothing: the first bad entry discards the list. A language is known by its position, so
// skipping one entry would shift the index of those after it.
std::optional<std::vector<Language>> readLanguages(const std::string& listFile,
                                                   std::vector<AssetProblem>& problems) {
    json list;
    if (!readJson(listFile, list, problems)) return std::nullopt;
    if (!list.is_array() || list.empty()) {
        problems.push_back(
            {listFile, "",
             "expected a list of languages ({\"code\": ..., \"name\": ...}), got " + describeJson(list)});
        return std::nullopt;
    }
    std::vector<Language> languages;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& l = list[i];
        const std::string where = "/" + std::to_string(i);
        // contains() is asked first because [] on a const object requires the key to exist. A null
        // pointer stands for a missing field or an entry that is no object.
        const json* code = l.is_object() && l.contains("code") ? &l["code"] : nullptr;
        const json* name = l.is_object() && l.contains("name") ? &l["name"] : nullptr;
        if (!code || !code->is_string() || !isLanguageCode(code->get_ref<const std::string&>())) {
            problems.push_back({listFile, where + "/code",
                                "expected a language code such as \"de\" or \"pt-BR\", got " +
                                    (code ? describeJson(*code) : std::string("nothing"))});
            return std::nullopt;
        }
        if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            problems.push_back({listFile, where + "/name",
                                "expected the language's name in itself (\"Deutsch\"), got " +
                                    (name ? describeJson(*name) : std::string("nothing"))});
            return std::nullopt;
        }
        // Compared folded, as match() does: "pt-BR" and "pt_br" would be the same language to it,
        // and the second could not be reached by its code.
        for (const Language& seen : languages)
            if (folded(seen.code) == folded(code->get_ref<const std::string&>())) {
                problems.push_back({listFile, where + "/code", "\"" + seen.code + "\" is listed twice"});
                return std::nullopt;
            }
        languages.push_back({code->get<std::string>(), name->get<std::string>()});
    }
    return languages;
}

} // namespace

bool isLanguageCode(std::string_view code) {
    size_t i = 0;
    while (i < code.size() && std::isalpha(static_cast<unsigned char>(code[i])))
        ++i;
    if (i < 2 || i > 3) return false;
    while (i < code.size()) {
        if (code[i] != '-' && code[i] != '_') return false;
        // Steps past the separator before counting, so "de-" leaves a part of length 0 and is
        // refused below.
        size_t start = ++i;
        while (i < code.size() && std::isalnum(static_cast<unsigned char>(code[i])))
            ++i;
        if (i - start < 1 || i - start > 8) return false;
    }
    return true;
}

// Starts with one language and one empty map, since language() and text() rely on index 0
// existing.
TextTable::TextTable() : languages_{{"en", "English"}}, texts_(1) {}

TextTable TextTable::load(const std::string& dir, std::vector<AssetProblem>& problems) {
    TextTable table;
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return table;

    // Without a good list, English still shows its own texts.
    if (auto languages = readLanguages(dir + "/languages.json", problems))
        table.languages_ = std::move(*languages);
    // One empty map per language, made before any file is read, so the indexes still match when a
    // file below is skipped. readLanguages() refuses an empty list, so there is at least one map.
    table.texts_.assign(table.languages_.size(), {});

    for (size_t li = 0; li < table.languages_.size(); ++li) {
        const std::string file = dir + "/" + table.languages_[li].code + ".json";
        json texts;
        if (!readJson(file, texts, problems)) continue;
        if (!texts.is_object()) {
            problems.push_back({file, "", "expected an object of texts by key, got " + describeJson(texts)});
            continue;
        }
        auto& into = table.texts_[li];
        for (const auto& [key, v] : texts.items()) {
            const std::string where = pointer(key);
            // The type is tested before get_ref(), which throws when the value is not a string.
            if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
                !plainText(v.get_ref<const std::string&>())) {
                problems.push_back({file, where,
                                    "expected a text (a string, not empty, no control characters but "
                                    "\\n), got " +
                                        describeJson(v)});
                continue;
            }
            // Every other language translates the first: a key it does not know is a slip.
            if (li > 0 && table.texts_[0].find(key) == table.texts_[0].end()) {
                problems.push_back({file, where,
                                    "unknown key: " + table.languages_[0].code + ".json has no text \"" +
                                        key + "\" to translate"});
                continue;
            }
            into.emplace(key, v.get<std::string>());
        }
    }
    return table;
}

// The table holds at least one language, so the upper bound is never below 0. With three
// languages, -1 gives the first and 9 the last, whereas text() uses the first for both.
const Language& TextTable::language(int index) const {
    return languages_[size_t(std::clamp(index, 0, count() - 1))];
}

// The view points into the table or, when no text is found, at the caller's own key, so it must
// not outlive either of them.
std::string_view TextTable::text(std::string_view key, int language) const {
    if (language > 0 && language < count()) {
        auto it = texts_[size_t(language)].find(key);
        if (it != texts_[size_t(language)].end()) return it->second;
    }
    auto it = texts_[0].find(key);
    return it != texts_[0].end() ? std::string_view(it->second) : key;
}

bool TextTable::has(std::string_view key, int language) const {
    return language >= 0 && language < count() &&
           texts_[size_t(language)].find(key) != texts_[size_t(language)].end();
}

std::vector<std::string> TextTable::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : texts_[0])
        out.push_back(k);
    // The hash map's order is unspecified; sorting makes the result the same on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs two passes so that an exact code beats an earlier relative: with "pt-BR" listed before
// "pt-PT", "pt_pt" finds the second. A string that is no language code, such as "en_US.UTF-8",
// matches nothing, not even by its base.
std::optional<int> TextTable::match(std::string_view code) const {
    if (!isLanguageCode(code)) return std::nullopt;
    const std::string want = folded(code);
    for (int i = 0; i < count(); ++i)
        if (folded(languages_[size_t(i)].code) == want) return i;
    const std::string base = baseOf(code);
    for (int i = 0; i < count(); ++i)
        if (baseOf(languages_[size_t(i)].code) == base) return i;
    return std::nullopt;
}

// The order of preference outweighs exactness: for "de-AT" then "en", a table with "en" and "de"
// gives German.
std::optional<int> TextTable::firstMatch(const std::vector<std::string>& preferred) const {
    for (const std::string& p : preferred)
        if (auto m = match(p)) return m;
    return std::nullopt;
}

} // namespace sb
