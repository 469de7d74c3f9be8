/*
 * Turns JSON animation clips into curves and timed events and plays them on a GameObject, one clip
 * at a time per Animator. The text goes through parseClips into a ClipSet, which AnimatorList
 * caches per scene by the address of its source, so animators holding the same text share one
 * parse. play() picks a clip and resets the clock; step(), driven by AnimatorList::stepAll, moves
 * the clock, writes the interpolated pose and fires the keys and events it passed. Those can
 * re-enter the animator, so play(), onDisable() and the end of a clip move serial_ on, and step()
 * stops when it sees a change. Parsing continues past bad data and collects the problems, so the
 * rest stays usable.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace sb {

using nlohmann::json;

namespace {
// Frame times add up in float: a key at 0.5 s must be reached on the 30th step of 1/60 s.
constexpr float kTimeEps = 1e-4f;

// The first four are sampled on each step. Active is a switch instead: step() throws it once, when
// the clock passes a key.
enum class Prop { Position, Scale, Rotation, Alpha, Active };

// Position and Scale use both values. Rotation and Alpha use only v[0], and so does Active, which
// stores 1 for true and 0 for false.
struct Key {
    float t = 0;
    float v[2] = {0, 0};
};

// In a parsed clip the keys are in time order and there is at least one, because parseKeys refuses
// anything else; sample() relies on both.
struct Curve {
    Prop prop = Prop::Position;
    std::string path; // "active" curves: the child below the animator's object
    std::vector<Key> keys;
};

struct Event {
    float time = 0;
    std::string handler, arg;
};

// An empty next means that nothing follows. The name is the clip's key in the JSON object, and the
// trigger equals it unless the clip sets its own.
struct Clip {
    std::string name, trigger, next;
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events; // in time order
};

// Walks down one name per path part: "A/B" asks the root for "A", then that child for "B". A part
// that is not found ends the walk and gives null.
GameObject* childAtPath(const GameObject& root, const std::string& path) {
    const GameObject* o = &root;
    size_t p = 0;
    while (o && p <= path.size()) {
        size_t slash = path.find('/', p);
        std::string name = path.substr(p, slash == std::string::npos ? std::string::npos : slash - p);
        o = o->findChild(name);
        if (slash == std::string::npos) break;
        p = slash + 1;
    }
    return const_cast<GameObject*>(o);
}
} // namespace

struct Animator::ClipSet {
    JsonValue source; // keeps the parsed text alive, so its address names it in the cache
    std::vector<Clip> clips;
    // Returns an index into clips, which Animator keeps as clip_, or -1 when no clip has the name.
    int find(const std::string& name) const {
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].name == name) return int(i);
        return -1;
    }
    // With a duplicate trigger the first match wins. nlohmann::json iterates an object in key
    // order, so that is the clip whose name sorts first, not the one written first.
    int findTrigger(const std::string& trigger) const {
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].trigger == trigger) return int(i);
        return -1;
    }
};

namespace {

// Only the text for error messages. The keys really accepted are the branches in parseClips, so a
// new key has to be added in both places.
const char* kClipKeys = "length, loop, next, trigger, position, scale, rotation, alpha, active, events";

// Reads [[time, v...], ...] with `n` values per key (booleans for "active").
bool parseKeys(const json& j, const std::string& where, int n, bool boolean, std::vector<Key>& out,
               std::vector<std::string>& problems) {
    std::string shape = n == 2 ? "[time, x, y]" : (boolean ? "[time, true or false]" : "[time, value]");
    // An empty list is refused too, since sample() and the callers read the first or last key
    // without checking.
    if (!j.is_array() || j.empty()) {
        problems.push_back(where + ": expected a list of keys " + shape);
        return false;
    }
    bool ok = true;
    // Below every valid time, so a first key at 0 passes the order check.
    float last = -1;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        std::string kw = where + "/" + std::to_string(i);
        // The size must match exactly: with n = 2 a key has three items. The value loop below runs
        // only while this holds, so it never indexes past the end of a short key.
        bool good = k.is_array() && k.size() == size_t(n + 1) && k[0].is_number();
        for (int c = 1; good && c <= n; ++c)
            good = boolean ? k[size_t(c)].is_boolean() : k[size_t(c)].is_number();
        if (!good) {
            problems.push_back(kw + ": expected " + shape + ", got " + k.dump());
            ok = false;
            continue;
        }
        Key key;
        key.t = k[0].get<float>();
        for (int c = 0; c < n; ++c)
            key.v[c] = boolean ? (k[size_t(c + 1)].get<bool>() ? 1.0f : 0.0f) : k[size_t(c + 1)].get<float>();
        // Equal times are allowed and make a jump between two values. Since last keeps the highest
        // time so far, 0, 0.5, 0.3, 0.4 reports both 0.3 and 0.4.
        if (key.t < 0 || key.t < last) {
            problems.push_back(kw + ": key times must be 0 or more and in order (" + std::to_string(key.t) +
                               " after " + std::to_string(last) + ")");
            ok = false;
        }
        last = std::max(last, key.t);
        out.push_back(key);
    }
    // After a failure, out still holds the keys that could be read. The callers drop the whole
    // curve then, rather than play it with gaps.
    return ok;
}

// Parses the clips; every problem is one sentence with the path inside the field.
std::shared_ptr<Animator::ClipSet> parseClips(const JsonValue& source, std::vector<std::string>& problems) {
    auto set = std::make_shared<Animator::ClipSet>();
    set->source = source;
    // No clips at all is valid and gives an empty set without a problem.
    if (!source || source->is_null()) return set;
    const json& all = *source;
    if (!all.is_object()) {
        problems.push_back("clips: expected {NAME: {clip}, ...}, got " + all.dump());
        return set;
    }
    for (auto& [name, c] : all.items()) {
        std::string where = "clips/" + name;
        if (!c.is_object()) {
            problems.push_back(where + ": expected a clip {" + std::string(kClipKeys) + "}");
            continue;
        }
        Clip clip;
        clip.name = name;
        // The default; a "trigger" key in the clip overwrites it below.
        clip.trigger = name;
        // The latest key or event time among the accepted parts. It becomes the length when none
        // is given, and otherwise checks the given one.
        float lastTime = 0;
        bool haveLength = false;
        for (auto& [key, v] : c.items()) {
            std::string kw = where + "/" + key;
            if (key == "length") {
                if (!v.is_number() || v.get<float>() < 0)
                    problems.push_back(kw + ": expected seconds, 0 or more");
                else {
                    clip.length = v.get<float>();
                    haveLength = true;
                }
            } else if (key == "loop") {
                if (!v.is_boolean())
                    problems.push_back(kw + ": expected true or false");
                else
                    clip.loop = v.get<bool>();
            } else if (key == "next" || key == "trigger") {
                if (!v.is_string() || v.get<std::string>().empty())
                    problems.push_back(kw + ": expected a name");
                else
                    (key == "next" ? clip.next : clip.trigger) = v.get<std::string>();
            } else if (key == "position" || key == "scale" || key == "rotation" || key == "alpha") {
                Curve cv;
                cv.prop = key == "position"   ? Prop::Position
                          : key == "scale"    ? Prop::Scale
                          : key == "rotation" ? Prop::Rotation
                                              : Prop::Alpha;
                int n = (cv.prop == Prop::Position || cv.prop == Prop::Scale) ? 2 : 1;
                // A rejected curve neither joins the clip nor counts toward its length.
                if (parseKeys(v, kw, n, false, cv.keys, problems)) {
                    lastTime = std::max(lastTime, cv.keys.back().t);
                    clip.curves.push_back(std::move(cv));
                }
            } else if (key == "active") {
                if (!v.is_object()) {
                    problems.push_back(kw + ": expected {CHILD PATH: [[time, true or false], ...]}");
                    continue;
                }
                for (auto& [path, keys] : v.items()) {
                    Curve cv;
                    cv.prop = Prop::Active;
                    cv.path = path;
                    if (path.empty()) {
                        problems.push_back(kw +
                                           ": an \"active\" path names a child below this object, not \"\"");
                        continue;
                    }
                    if (parseKeys(keys, kw + "/" + path, 1, true, cv.keys, problems)) {
                        lastTime = std::max(lastTime, cv.keys.back().t);
                        clip.curves.push_back(std::move(cv));
                    }
                }
            } else if (key == "events") {
                if (!v.is_array()) {
                    problems.push_back(kw +
                                       ": expected [{\"time\": T, \"handler\": NAME, \"arg\"?: TEXT}, ...]");
                    continue;
                }
                for (size_t i = 0; i < v.size(); ++i) {
                    const json& e = v[i];
                    std::string ew = kw + "/" + std::to_string(i);
                    if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                        e["time"].get<float>() < 0 || !e.contains("handler") || !e["handler"].is_string() ||
                        (e.contains("arg") && !e["arg"].is_string())) {
                        problems.push_back(
                            ew + ": expected {\"time\": T, \"handler\": NAME, \"arg\"?: TEXT}, got " +
                            e.dump());
                        continue;
                    }
                    // An unknown key drops the whole event. A misspelled "arg" would otherwise
                    // still fire the handler, but with empty text.
                    bool unknown = false;
                    for (auto& [ek, ev] : e.items())
                        if (ek != "time" && ek != "handler" && ek != "arg") {
                            problems.push_back(ew + "/" + ek + ": unknown key (expected time, handler, arg)");
                            unknown = true;
                        }
                    if (unknown) continue;
                    Event ev;
                    ev.time = e["time"].get<float>();
                    ev.handler = e["handler"].get<std::string>();
                    if (e.contains("arg")) ev.arg = e["arg"].get<std::string>();
                    lastTime = std::max(lastTime, ev.time);
                    clip.events.push_back(std::move(ev));
                }
            } else {
                problems.push_back(kw + ": unknown key in a clip (expected " + std::string(kClipKeys) + ")");
            }
        }
        // This has to wait until all the clip's keys are read, as curves may come after "length".
        // With a last key at 0.5 and an event at 0.6, the default is 0.6. A given length that is
        // too short is reported but kept, so step() ends there.
        if (!haveLength)
            clip.length = lastTime;
        else if (lastTime > clip.length + kTimeEps)
            problems.push_back(where + "/length: " + std::to_string(clip.length) +
                               " s is shorter than its last key or event at " + std::to_string(lastTime) +
                               " s");
        if (clip.loop && clip.length <= 0)
            problems.push_back(where + "/loop: a looping clip needs a length above 0");
        // step() fires events in list order, so the stable sort makes events with equal times run
        // in the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
        set->clips.push_back(std::move(clip));
    }
    // Done after all clips are in the set, because "next" may name a clip that is parsed later.
    for (auto& a : set->clips) {
        if (!a.next.empty() && set->find(a.next) < 0)
            problems.push_back("clips/" + a.name + "/next: no clip named \"" + a.next + "\"");
        // Comparing addresses within the vector reports each clashing pair once and keeps a clip
        // from clashing with itself.
        for (auto& b : set->clips)
            if (&a < &b && a.trigger == b.trigger)
                problems.push_back("clips/" + b.name + ": trigger \"" + b.trigger + "\" also starts clip \"" +
                                   a.name + "\"");
    }
    return set;
}

// A clip set parsed now, its problems logged.
std::shared_ptr<const Animator::ClipSet> parseLogged(const JsonValue& source, const Log& log) {
    // Validation wants the list of problems while playback wants them in the log, so parseClips
    // only collects them and this wrapper logs them.
    std::vector<std::string> problems;
    std::shared_ptr<const Animator::ClipSet> set = parseClips(source, problems);
    for (auto& p : problems)
        log.error("Animator: ", p);
    return set;
}

// Linear interpolation of component c at time t, held flat outside the keys. For [[0, 0], [0.5,
// 360]] at t = 0.125, the fraction is 0.25 and the result 90.
float sample(const std::vector<Key>& keys, float t, int c) {
    if (t <= keys.front().t) return keys.front().v[c];
    if (t >= keys.back().t) return keys.back().v[c];
    // Finds the first key strictly after t, so the one before it is at or before t. Where two
    // inner keys share a time, the later one therefore applies from that time on. The early
    // returns above guarantee that both neighbours exist.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.t; });
    auto lo = hi - 1;
    float span = hi->t - lo->t;
    float f = span > 0 ? (t - lo->t) / span : 1;
    return lo->v[c] + (hi->v[c] - lo->v[c]) * f;
}

} // namespace

// Each Vec3 carries time, x and y in its x, y and z. A running clip goes on with the set it was
// started from; the new text is parsed by the next play() or setTrigger(). An empty list gives a
// curve that parseKeys rejects, which leaves the clip without position keys.
void Animator::setPositionKeys(const std::string& clipName, const std::vector<Vec3>& keys) {
    nlohmann::json curve = nlohmann::json::array();
    for (const Vec3& k : keys)
        curve.push_back({k.x, k.y, k.z});
    // Works on a copy, because clones may share the current text and must not see this change.
    nlohmann::json all = clips ? *clips : nlohmann::json::object();
    if (!all.is_object() || !all.contains(clipName) || !all[clipName].is_object()) return;
    // Unchanged keys must not produce a new text: it would have a new address, cost a new parse
    // and stop sharing the cached one.
    if (all[clipName].value("position", nlohmann::json()) == curve) return;
    all[clipName]["position"] = std::move(curve);
    // A new clip text is parsed afresh; a clip that is playing keeps its place in time.
    clips = std::make_shared<const nlohmann::json>(std::move(all));
}

// Brings set_ up to date with clips and returns it, or null when there is no text. The test
// compares pointers, not contents, so clips has to be replaced by a new value to be noticed, as
// setPositionKeys does.
const Animator::ClipSet* Animator::clipSet() {
    if (!set_ || set_->source != clips) {
        set_ = clips ? AnimatorList::of(scene()).clipSet(clips, gameObject().context().log) : nullptr;
        targets_.clear();
    }
    return set_.get();
}

void Animator::setTrigger(const std::string& name) {
    if (!isActiveAndEnabled()) return;
    const ClipSet* s = clipSet();
    int i = s ? s->findTrigger(name) : -1;
    if (i < 0) {
        gameObject().context().log.warning(gameObject().path(), " Animator: no clip for the trigger \"", name,
                                           "\"");
        return;
    }
    play(s->clips[size_t(i)].name);
}

// Restarts the clip even if it is already playing, and cancels a waiting "next". Nothing is posed
// here; the next step() shows time 0. An unknown name returns before the playback state is
// touched, so a running clip carries on.
bool Animator::play(const std::string& clipName) {
    const ClipSet* s = clipSet();
    int i = s ? s->find(clipName) : -1;
    if (i < 0) return false;
    clip_ = i;
    time_ = 0;
    playing_ = true;
    fresh_ = true;
    pendingNext_.clear();
    // Tells a step() that is further up the call stack that its clip has been replaced.
    ++serial_;
    return true;
}

// Reads set_ as it stands and does not parse, so it stays const and names a clip from the set last
// used for playback.
std::string Animator::currentClip() const {
    return (set_ && clip_ >= 0 && clip_ < int(set_->clips.size())) ? set_->clips[size_t(clip_)].name
                                                                   : std::string();
}

void Animator::onEnable() {
    // listed_ stays true until stepAll drops the animator, so disabling and enabling again between
    // two passes does not list it twice and it keeps its place in the order.
    if (!listed_) {
        AnimatorList::of(scene()).add(this);
        listed_ = true;
    }
    if (!defaultClip.empty()) play(defaultClip);
}

// Moving serial_ on also stops a step() in progress, for example when one of its own events
// disables this object. The time is not kept for resuming: enabling starts defaultClip from 0, or
// nothing.
void Animator::onDisable() {
    playing_ = false;
    pendingNext_.clear();
    ++serial_;
}

void Animator::step(float dt) {
    if (!playing_ && !pendingNext_.empty()) {
        // Taken out before play() is called, so a name that no clip has is tried once and not
        // again on every step.
        std::string next = std::move(pendingNext_);
        pendingNext_.clear();
        play(next);
    }
    if (!playing_ || !set_) return;
    // Holding the set keeps the clip reference below valid even if a handler replaces set_ during
    // this step.
    std::shared_ptr<const ClipSet> hold = set_; // an event may swap the clips
    const Clip& c = hold->clips[size_t(clip_)];
    GameObject& self = gameObject();
    if (targets_.size() != c.curves.size()) targets_.assign(c.curves.size(), ObjectRef());

    // The step covers the times after prev up to and including cur. On the first step prev is -1,
    // so that keys and events at 0 fall inside, and dt is ignored.
    float prev, cur;
    if (fresh_) {
        fresh_ = false;
        prev = -1;
        cur = 0;
    } else {
        prev = time_;
        cur = time_ + dt;
    }
    // Read after the waiting "next" clip was started above, so that this start does not count as
    // an interruption.
    const unsigned serial = serial_;

    // What happens once when the play head passes a time: "active" keys first, then events.
    auto happen = [&](float from, float to) -> bool {
        for (size_t i = 0; i < c.curves.size(); ++i) {
            const Curve& cv = c.curves[i];
            if (cv.prop != Prop::Active) continue;
            for (const Key& k : cv.keys) {
                // Both bounds are shifted by the same tolerance, so neighbouring steps neither
                // skip nor repeat a key. If the clock reads 0.49999, a key at 0.5 happens now; the
                // next step starts from 0.49999 and leaves it out.
                if (k.t <= from + kTimeEps || k.t > to + kTimeEps) continue;
                GameObject* target = targets_[i].get();
                if (!target) {
                    target = childAtPath(self, cv.path);
                    targets_[i] = target;
                }
                if (target) target->setActive(k.v[0] != 0);
                // Activating a child can run code that starts another clip or disables this
                // animator. The remaining keys then belong to a clip that no longer plays.
                if (serial_ != serial) return false;
            }
        }
        for (const Event& e : c.events) {
            if (e.time <= from + kTimeEps || e.time > to + kTimeEps) continue;
            invokeHandlerOn(self, e.handler, e.arg);
            if (serial_ != serial) return false;
        }
        return true;
    };

    bool ended = false;
    // A looping clip without a length fails this test and ends like an ordinary one, which avoids
    // rounds that never advance and a division by zero in fmod.
    if (c.loop && c.length > 0) {
        // Each finished round fires what was left up to the end, then starts again below 0 so that
        // events at 0 repeat. With length 0.5, a step from 0.45 to 0.55 covers 0.45 to 0.5 here
        // and 0 to 0.05 further down. At most eight rounds are played out in one step.
        for (int rounds = 0; cur >= c.length - kTimeEps && rounds < 8; ++rounds) {
            if (!happen(prev, c.length)) return;
            prev = -1;
            cur -= c.length;
            // The tolerance can close a round slightly before its length, which would leave a
            // small negative time.
            if (cur < 0) cur = 0;
        }
        // Matters only after eight rounds, when a very long frame still has time left. The whole
        // rounds in it are skipped together with their events.
        if (cur >= c.length) cur = std::fmod(cur, c.length);
    } else if (cur >= c.length - kTimeEps) {
        // Cuts off the overshoot, so the final pose is sampled exactly at the length, whatever the
        // frame time was.
        cur = c.length;
        ended = true;
    }
    time_ = cur;

    // Continuous properties first, so an event at the end sees the end pose.
    for (const Curve& cv : c.curves) {
        switch (cv.prop) {
        case Prop::Position: {
            // Both values are sampled first, since the target differs: a UI object is placed by
            // its anchor, any other by its local position with z kept.
            Vec2 p{sample(cv.keys, cur, 0), sample(cv.keys, cur, 1)};
            if (auto* rt = self.getComponent<RectTransform>())
                rt->anchoredPosition = p;
            else
                self.setLocalPosition({p.x, p.y, self.localPosition().z});
            break;
        }
        case Prop::Scale:
            self.setLocalScale({sample(cv.keys, cur, 0), sample(cv.keys, cur, 1), self.localScale().z});
            break;
        case Prop::Rotation: {
            Vec3 e = self.localEulerAngles();
            self.setLocalEulerAngles({e.x, e.y, sample(cv.keys, cur, 0)});
            break;
        }
        case Prop::Alpha: {
            // Only the alpha channel is written; the colour's other channels stay as they are.
            float a = sample(cv.keys, cur, 0);
            for (Component* k : self.components()) {
                if (auto* sr = componentAs<SpriteRenderer>(k))
                    sr->color.a = a;
                else if (auto* im = componentAs<UIImage>(k))
                    im->color.a = a;
                else if (auto* tx = componentAs<UIText>(k))
                    tx->color.a = a;
            }
            break;
        }
        case Prop::Active:
            break;
        }
    }
    // An event at the very end may start another clip. This return then skips the ending below, so
    // "next" is not queued and Lifetime is not told that the animation ended.
    if (!happen(prev, cur)) return;
    if (ended) {
        playing_ = false;
        ++serial_;
        // Only queued here; the following step() starts it, so the end pose stays for one step.
        pendingNext_ = c.next;
        if (c.next.empty())
            for (Lifetime* l : self.getComponents<Lifetime>())
                l->animationEnded();
    }
}

// Parses afresh, without the scene's cache or the log, so the caller gets the complete list. On
// top of the parse problems it checks what needs the object itself: something to fade, children at
// the paths, and handlers for the events.
void Animator::validate(std::vector<std::string>& problems) const {
    std::vector<std::string> found;
    auto set = parseClips(clips, found);
    const GameObject& self = gameObject();
    bool hasColour = false;
    for (Component* k : self.components())
        hasColour |= componentAs<SpriteRenderer>(k) || componentAs<UIImage>(k) || componentAs<UIText>(k);
    for (const Clip& c : set->clips) {
        for (const Curve& cv : c.curves) {
            if (cv.prop == Prop::Alpha && !hasColour)
                found.push_back("clips/" + c.name +
                                "/alpha: this object has no SpriteRenderer, UIImage or UIText to fade");
            if (cv.prop == Prop::Active && !childAtPath(self, cv.path))
                found.push_back("clips/" + c.name + "/active/" + cv.path +
                                ": no child at that path below \"" + self.name() + "\"");
        }
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            bool has = false;
            std::string names;
            for (Component* k : self.components()) {
                // The search goes on after a match, because the loop also gathers the handler
                // names for the message.
                has |= k->type().handler(e.handler) != nullptr;
                for (auto& h : k->type().handlers)
                    names += (names.empty() ? "" : ", ") + h.name;
            }
            if (!has)
                found.push_back(
                    "clips/" + c.name + ": event \"" + e.handler + "\" at " + std::to_string(e.time) +
                    " s: no component on \"" + self.name() + "\" has that handler" +
                    (names.empty() ? std::string(" (it has none)") : " (handlers here: " + names + ")"));
        }
    }
    if (!defaultClip.empty() && set->find(defaultClip) < 0)
        found.push_back("defaultClip: no clip named \"" + defaultClip + "\"");
    problems.insert(problems.end(), found.begin(), found.end());
}

// The list is created on first use, so a scene without animators carries none.
AnimatorList& AnimatorList::of(Scene& scene) {
    if (auto* l = scene.extension<AnimatorList>()) return *l;
    return scene.setExtension(std::make_unique<AnimatorList>());
}

std::shared_ptr<const Animator::ClipSet> AnimatorList::clipSet(const JsonValue& source, const Log& log) {
    // A live set holds its source text, so no other text can have that address while it is found.
    auto it = clipSets_.find(source.get());
    // The cache holds weak references, so a set lives only as long as an animator or a running
    // step holds it. An expired entry is simply parsed again and overwritten.
    if (it != clipSets_.end())
        if (auto s = it->second.lock(); s && s->source == source) return s;
    // Expired entries are swept only once the map has passed 64, which spares small scenes the
    // walk. Live sets are never evicted, so the map can grow beyond that.
    if (clipSets_.size() > 64)
        for (auto i = clipSets_.begin(); i != clipSets_.end();)
            i = i->second.expired() ? clipSets_.erase(i) : std::next(i);
    std::shared_ptr<const Animator::ClipSet> set = parseLogged(source, log);
    clipSets_[source.get()] = set;
    return set;
}

void AnimatorList::add(Animator* a) {
    list_.push_back(Ref<Animator>(a));
}

void AnimatorList::stepAll(float dt) {
    // The count is fixed before the pass, so animators enabled by an event are not stepped yet.
    // The loop goes by index because add() can reallocate the list meanwhile.
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = list_[i].get();
        if (a && a->isActiveAndEnabled()) a->step(dt);
    }
    // Drop the animators that were destroyed or disabled; enabling lists them again.
    size_t w = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        Animator* a = list_[i].get();
        if (!a) continue;
        if (!a->isActiveAndEnabled()) {
            // Without this reset, onEnable() would believe the animator is still listed and it
            // would never be stepped again.
            a->listed_ = false;
            continue;
        }
        // Moves the survivors forward in place, which keeps the order in which they were enabled.
        list_[w++] = list_[i];
    }
    list_.resize(w);
}

} // namespace sb

// Only the authored fields are reflected. Playback state such as the clip index and time is not
// among them.
void sb::Animator::reflect(sb::TypeBuilder<Animator>& t) {
    t.field("clips", &Animator::clips).field("defaultClip", &Animator::defaultClip);
}
