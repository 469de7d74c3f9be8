#pragma once
// The implementer's settings: store links, promo document URLs, ad unit ids and pacing, read from
// assets/config/game.json and adjustable from the command line with --set key=value.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sb {

/// Keys (all optional; a missing string means "not set" and reads as ""):
/// - androidStoreLink, iosStoreLink, promoUrl1, promoUrl2: "https://..." links, or "". With
///   allowLoopbackHttp, promoUrl1 and promoUrl2 may also be http://127.0.0.1... or
///   http://localhost... (a local test server).
/// - adUnitInterstitialAndroid, adUnitInterstitialIos, adUnitBannerAndroid, adUnitBannerIos,
///   adUnitRewardedAndroid, adUnitRewardedIos: ad unit id strings.
/// - targetFrameRate: integer frames per second, 1..1000, default 60.
/// - blood: true or false, default true (blood sprays on or off).
/// - allowLoopbackHttp: true or false, default false. A test switch: downloads may also use plain
///   http:// to 127.0.0.1 and localhost (a local test server), nothing else.
/// - simulatedAdLoadSeconds: seconds, 0..60, default 1: how long a load of the simulated ads
///   (--simulate-ads, tests) takes, in game time.
/// - simulatedAdLoadFails, simulatedAdShowFails: "" (default) or formats separated by commas
///   (interstitial, banner, rewarded): the simulated ads of those formats fail to load or to show.
/// - language: "" (default) or a language code ("de", "pt-BR"): the language of this run's texts,
///   over the player's stored choice and the system's languages. The engine checks that the texts
///   have it.
/// Unknown keys are errors, so a misspelt key never goes unnoticed.
class Config {
  public:
    /// All defaults: empty strings, 60 frames per second, blood on.
    Config() = default;

    /// Reads a JSON file (comments allowed). On any problem returns nullopt and appends one full
    /// sentence per problem to `errors`, naming the file, the JSON path and what was expected.
    static std::optional<Config> load(const std::string& file, std::vector<std::string>& errors);
    /// Applies a command-line "key=value" (the value unquoted: --set blood=false). Checked like the
    /// file; on failure leaves the config unchanged, sets `error` and returns false.
    bool applyOverride(std::string_view keyEqualsValue, std::string& error);
    /// Checks what only the whole config can tell, once the file and every override are in: a
    /// plain http:// promo URL without allowLoopbackHttp. Appends one sentence per problem.
    bool validate(std::vector<std::string>& errors) const;

    /// A string setting by key; "" if unset or not a string key.
    const std::string& str(std::string_view key) const;
    /// Frames per second the frame loop paces to, 1..1000.
    int targetFrameRate() const { return targetFrameRate_; }
    /// Whether blood sprays are shown.
    bool blood() const { return blood_; }
    /// Whether plain http:// to 127.0.0.1 and localhost may be downloaded (tests only).
    bool allowLoopbackHttp() const { return allowLoopbackHttp_; }
    /// Seconds a simulated ad takes to load, 0..60.
    float simulatedAdLoadSeconds() const { return simulatedAdLoadSeconds_; }

  private:
    using Value = std::variant<std::string, int, bool, double>;
    void put(std::string_view key, Value value);

    std::map<std::string, std::string, std::less<>> strings_;
    int targetFrameRate_ = 60;
    bool blood_ = true;
    bool allowLoopbackHttp_ = false;
    float simulatedAdLoadSeconds_ = 1;
};

} // namespace sb
