#include "platform/engine/Config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/engine/CharConv.h"
#include "platform/engine/ContentFile.h"
#include "platform/engine/TextTable.h"

namespace sb {
using nlohmann::json;

namespace {
enum class Kind { Link, Download, Id, FrameRate, Flag, Seconds, AdFormats, Language };

struct Key {
    const char* name;
    Kind kind;
};

constexpr Key kKeys[] = {
    {"androidStoreLink", Kind::Link},
    {"iosStoreLink", Kind::Link},
    {"promoUrl1", Kind::Download},
    {"promoUrl2", Kind::Download},
    {"adUnitInterstitialAndroid", Kind::Id},
    {"adUnitInterstitialIos", Kind::Id},
    {"adUnitBannerAndroid", Kind::Id},
    {"adUnitBannerIos", Kind::Id},
    {"adUnitRewardedAndroid", Kind::Id},
    {"adUnitRewardedIos", Kind::Id},
    {"targetFrameRate", Kind::FrameRate},
    {"blood", Kind::Flag},
    {"allowLoopbackHttp", Kind::Flag},
    {"simulatedAdLoadSeconds", Kind::Seconds},
    {"simulatedAdLoadFails", Kind::AdFormats},
    {"simulatedAdShowFails", Kind::AdFormats},
    {"language", Kind::Language},
};

// The ad formats a simulated failure may name.
constexpr std::string_view kAdFormats[] = {"interstitial", "banner", "rewarded"};

// "" or formats from kAdFormats separated by commas ("interstitial,rewarded").
bool isAdFormatList(const std::string& s) {
    if (s.empty()) return true;
    size_t begin = 0;
    while (true) {
        size_t end = s.find(',', begin);
        std::string_view name =
            std::string_view(s).substr(begin, end == std::string::npos ? end : end - begin);
        if (std::find(std::begin(kAdFormats), std::end(kAdFormats), name) == std::end(kAdFormats))
            return false;
        if (end == std::string::npos) return true;
        begin = end + 1;
    }
}

const Key* findKey(std::string_view name) {
    for (const Key& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// Names and options as given, shortened so a long one cannot flood the report.
std::string shortened(std::string_view text) {
    if (text.size() <= 60) return std::string(text);
    size_t cut = 57;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // whole characters
    return std::string(text.substr(0, cut)) + "...";
}

std::string unknownKey(std::string_view name) {
    std::string s = "unknown key \"" + shortened(name) + "\"; the known keys are ";
    for (const Key& k : kKeys)
        s += std::string(k.name) + (&k == std::end(kKeys) - 1 ? "" : ", ");
    return s;
}

// Shows the offending value briefly, so one bad value cannot flood the report.
std::string shown(const json& v) {
    return describeJson(v);
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        if (n == 4 || i + n >= s.size() + (n == 0)) return n == 0;
        uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
        for (size_t k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 0x2) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // No overlong forms, surrogates or values beyond Unicode.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Text that is safe to echo in a message: valid UTF-8 without control characters.
bool printable(std::string_view s) {
    if (!validUtf8(s)) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// JSON pointer escaping, so the path in a message can be pasted into a JSON tool.
std::string pointer(const std::string& key) {
    return (json::json_pointer() / key).to_string();
}

// Links are opened in the browser or downloaded: printable ASCII only, no spaces and no control
// characters (BEL, ESC) that a terminal or a URL handler would act on.
bool plainLink(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool startsWithHttps(const std::string& s) {
    return s.rfind("https://", 0) == 0 && s.size() > 8 && plainLink(s);
}

// A local test server's URL (allowLoopbackHttp); the download client checks the parsed host again.
bool isLoopbackHttpLink(const std::string& s) {
    if (!plainLink(s)) return false;
    for (std::string_view host : {"http://127.0.0.1", "http://localhost"}) {
        if (s.rfind(host, 0) != 0) continue;
        char next = s.size() > host.size() ? s[host.size()] : '/';
        if (next == ':' || next == '/') return true;
    }
    return false;
}

// Checks one value against its key's kind: the value to store, or what was expected.
std::variant<std::string, int, bool, double> check(Kind kind, const json& v, std::string& error) {
    switch (kind) {
    case Kind::Link:
    case Kind::Download:
        // Links are opened in the browser or downloaded: plain https only, never file: or script URLs.
        // A download may name a local test server, which validate() lets through only with
        // allowLoopbackHttp.
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s.empty() || startsWithHttps(s) || (kind == Kind::Download && isLoopbackHttpLink(s)))
                return s;
        }
        error = "expected an https:// link of printable characters without spaces (or \"\" for none), got " +
                shown(v);
        if (kind == Kind::Download)
            error += "; plain http:// only to 127.0.0.1 or localhost, with allowLoopbackHttp=true";
        return {};
    case Kind::Id:
        if (v.is_string()) return v.get<std::string>();
        error = "expected a string, got " + shown(v);
        return {};
    case Kind::FrameRate:
        if (v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= 1000)
            return int(v.get<int64_t>());
        error = "expected an integer from 1 to 1000, got " + shown(v);
        return {};
    case Kind::Flag:
        if (v.is_boolean()) return v.get<bool>();
        error = "expected true or false, got " + shown(v);
        return {};
    case Kind::Seconds:
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 60) return v.get<double>();
        error = "expected a number of seconds from 0 to 60, got " + shown(v);
        return {};
    case Kind::AdFormats:
        if (v.is_string() && isAdFormatList(v.get_ref<const std::string&>())) return v.get<std::string>();
        error = "expected \"\" or ad formats separated by commas (interstitial, banner, rewarded), got " +
                shown(v);
        return {};
    case Kind::Language:
        // Whether the texts have it is the engine's to say, once they are read.
        if (v.is_string() &&
            (v.get_ref<const std::string&>().empty() || isLanguageCode(v.get_ref<const std::string&>())))
            return v.get<std::string>();
        error =
            "expected a language code such as \"de\" or \"pt-BR\" (or \"\" for the stored or the system's "
            "language), got " +
            shown(v);
        return {};
    }
    return {};
}
} // namespace

void Config::put(std::string_view key, Value value) {
    if (auto* s = std::get_if<std::string>(&value))
        strings_.insert_or_assign(std::string(key), std::move(*s));
    else if (auto* i = std::get_if<int>(&value))
        targetFrameRate_ = *i;
    else if (auto* d = std::get_if<double>(&value))
        simulatedAdLoadSeconds_ = float(*d);
    else if (key == "allowLoopbackHttp")
        allowLoopbackHttp_ = std::get<bool>(value);
    else
        blood_ = std::get<bool>(value);
}

std::optional<Config> Config::load(const std::string& file, std::vector<std::string>& errors) {
    std::string text, error;
    if (!readContentFile(file, kMaxSmallFileBytes, text, error)) {
        errors.push_back(file + ": " + error + "; the game's settings are expected there.");
        return std::nullopt;
    }
    json root;
    if (!parseContentJson(text, root, error)) {
        errors.push_back(file + ": " + error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        errors.push_back(file + ": the top level: expected an object of settings, got " + shown(root));
        return std::nullopt;
    }
    Config config;
    size_t before = errors.size();
    for (const auto& [name, v] : root.items()) {
        std::string where = file + ": " + shortened(pointer(name)) + ": ";
        const Key* key = findKey(name);
        if (!key) {
            errors.push_back(where + unknownKey(name));
            continue;
        }
        std::string error;
        Value value = check(key->kind, v, error);
        if (error.empty())
            config.put(key->name, std::move(value));
        else
            errors.push_back(where + error);
    }
    if (errors.size() != before) return std::nullopt;
    return config;
}

bool Config::applyOverride(std::string_view keyEqualsValue, std::string& error) {
    // The option is named once, as given, unless it cannot be shown as it stands.
    size_t eq = keyEqualsValue.find('=');
    std::string where = "--set " + shortened(keyEqualsValue) + ": ";
    if (!printable(keyEqualsValue)) {
        std::string_view name = keyEqualsValue.substr(0, eq);
        where = printable(name) ? "--set " + shortened(name) + ": " : std::string("--set: ");
        error = where + (validUtf8(keyEqualsValue) ? "the option contains control characters"
                                                   : "the option is not valid UTF-8 text");
        return false;
    }
    if (eq == std::string_view::npos) {
        error = where + "expected key=value";
        return false;
    }
    std::string_view name = keyEqualsValue.substr(0, eq), text = keyEqualsValue.substr(eq + 1);
    const Key* key = findKey(name);
    if (!key) {
        error = where + unknownKey(name);
        return false;
    }
    // Give the text the JSON type it spells, so the file's checks and messages apply unchanged.
    json v = std::string(text);
    if (key->kind == Kind::FrameRate) {
        int64_t n = 0;
        auto [end, ec] = fromChars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size()) v = n;
    } else if (key->kind == Kind::Seconds) {
        double d = 0;
        auto [end, ec] = fromChars(text.data(), text.data() + text.size(), d);
        // "nan" and "inf" stay the text they were, so the message shows what was given.
        if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(d)) v = d;
    } else if (key->kind == Kind::Flag && (text == "true" || text == "false")) {
        v = text == "true";
    }
    std::string problem;
    Value value = check(key->kind, v, problem);
    if (!problem.empty()) {
        error = where + problem;
        return false;
    }
    put(key->name, std::move(value));
    return true;
}

bool Config::validate(std::vector<std::string>& errors) const {
    size_t before = errors.size();
    if (!allowLoopbackHttp_)
        for (const Key& k : kKeys)
            if (k.kind == Kind::Download && isLoopbackHttpLink(str(k.name)))
                errors.push_back(std::string(k.name) + ": plain http:// (\"" + str(k.name) +
                                 "\") needs the test switch allowLoopbackHttp=true");
    return errors.size() == before;
}

const std::string& Config::str(std::string_view key) const {
    static const std::string empty;
    auto it = strings_.find(key);
    return it == strings_.end() ? empty : it->second;
}

} // namespace sb
