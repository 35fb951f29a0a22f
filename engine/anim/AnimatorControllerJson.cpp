// Reading an AnimatorController from JSON. Strict: an unknown key, a wrong type
// or a dangling name rejects the whole controller with one message that names
// the JSON pointer of the first fault, so a typo in a template is found at load
// rather than as an animation that silently never plays.
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Builds an AnimatorController by walking a parsed JSON tree from the top down, each level checked
// by its own method and its children handed on with a longer path. Parameters and clips are read
// before the states that refer to them, and names are turned into indices into the controller's
// vectors on the way. The methods share only `error`, and unwind by returning false (or -1 for an
// index) at a fault. FromJson runs one Reader and drops the half-filled controller if an error was
// recorded; LoadControllerFile does the same for a file, and a static initialiser registers it
// with the AssetStore.
class Reader {
public:
    bool failed() const { return !error.empty(); }
    std::string error;

    // Always returns false, so a check can record its fault and leave in one statement. Only the
    // first message is kept: callers further out may call Fail again while unwinding without
    // hiding the precise cause. An empty `at` is the document root, shown as "/".
    bool Fail(const std::string& at, const std::string& message) {
        if (error.empty()) error = (at.empty() ? "/" : at) + ": " + message;
        return false;
    }

    // Checks only that no key outside `allowed` is present. An empty object passes, so each caller
    // must test for the keys it requires.
    bool Keys(const json& j, const std::string& at, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) return Fail(at, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) return Fail(at + "/" + it.key(), "unknown key");
        }
        return true;
    }

    bool Number(const json& j, const std::string& at, float& out) {
        if (!j.is_number()) return Fail(at, "expected a number");
        out = j.get<float>();
        // A number too large for a float, such as 1e39, ends up infinite and is caught here. NaN
        // has to stop here as well, since it would slip through the later `< 0` and ordering
        // tests, where every comparison with it is false.
        if (!std::isfinite(out)) return Fail(at, "not a finite number");
        return true;
    }

    bool String(const json& j, const std::string& at, std::string& out) {
        if (!j.is_string()) return Fail(at, "expected a string");
        out = j.get<std::string>();
        return true;
    }

    bool Parameters(const json& j, AnimatorController& c) {
        if (!j.is_object()) return Fail("/parameters", "expected an object of names and default values");
        for (auto it = j.begin(); it != j.end(); ++it) {
            AnimatorParameter p;
            p.name = it.key();
            std::string at = "/parameters/" + it.key();
            if (it->is_boolean()) {
                p.type = AnimatorParameter::Type::BOOL;
                // Bools share the float field as 1 or 0, the same encoding Condition gives the
                // value it compares with.
                p.defaultValue = it->get<bool>() ? 1.f : 0.f;
            } else if (it->is_number()) {
                // The type is left at its default here; Condition treats every parameter that is
                // not BOOL as a float.
                if (!Number(*it, at, p.defaultValue)) return false;
            } else {
                return Fail(at, "expected a number (float parameter) or true / false (bool parameter)");
            }
            c.parameters.push_back(std::move(p));
        }
        return true;
    }

    bool Track(const json& j, const std::string& at, AnimationTrack& t) {
        if (!Keys(j, at, {"path", "property", "component", "keys"})) return false;
        // `contains` has to come before the lookup: on a const json, operator[] with a missing key
        // is undefined behaviour rather than null. The same guard precedes the other optional
        // keys.
        if (j.contains("path") && !String(j["path"], at + "/path", t.path)) return false;
        std::string prop;
        if (!j.contains("property")) return Fail(at, "missing \"property\"");
        if (!String(j["property"], at + "/property", prop)) return false;
        if (prop == "position")
            t.property = TrackProperty::POSITION;
        else if (prop == "rotation")
            t.property = TrackProperty::ROTATION;
        else if (prop == "scale")
            t.property = TrackProperty::SCALE;
        else if (prop == "alpha")
            t.property = TrackProperty::ALPHA;
        else
            return Fail(at + "/property",
                        "unknown property \"" + prop + "\" (position, rotation, scale, alpha)");
        if (j.contains("component")) {
            // Needs the property already decided, which is why "component" is read after it
            // whatever the order in the file.
            if (t.property != TrackProperty::ALPHA)
                return Fail(at + "/component", "only alpha tracks name a component");
            if (!String(j["component"], at + "/component", t.component)) return false;
        }
        // The count of values after the time in each key: an alpha key is [0.5, 1], a position key
        // [0.5, 1, 2, 3]. Element a + 1 of the JSON array therefore lands in value[a].
        const size_t width = t.property == TrackProperty::ALPHA ? 1 : 3;
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return Fail(at + "/keys", "expected an array of at least one key");
        const json& keys = j["keys"];
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kat = at + "/keys/" + std::to_string(i);
            if (!keys[i].is_array() || keys[i].size() != width + 1)
                return Fail(kat, "expected [time, " + std::string(width == 1 ? "value" : "x, y, z") + "]");
            Keyframe k;
            if (!Number(keys[i][0], kat + "/0", k.time)) return false;
            for (size_t a = 0; a < width; ++a)
                if (!Number(keys[i][a + 1], kat + "/" + std::to_string(a + 1), k.value[static_cast<int>(a)]))
                    return false;
            if (k.time < 0) return Fail(kat + "/0", "negative key time");
            // Compares with the key stored just before, so the finished list never goes back in
            // time. Equal times are accepted: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the
            // third key.
            if (!t.keys.empty() && k.time < t.keys.back().time)
                return Fail(kat + "/0", "keys out of time order");
            t.keys.push_back(k);
        }
        return true;
    }

    // Serves both the named entries of "clips" and clips written inline in a state; the caller
    // sets the name, and `at` makes the messages point to the right place.
    bool Clip(const json& j, const std::string& at, AnimationClip& clip) {
        if (!Keys(j, at, {"length", "loop", "tracks", "events"})) return false;
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return Fail(at + "/loop", "expected true or false");
            clip.loop = j["loop"].get<bool>();
        }
        // The latest time of any key or event, gathered over all tracks and used below as the
        // default and the lower limit of the length.
        float last = 0;
        if (j.contains("tracks")) {
            if (!j["tracks"].is_array()) return Fail(at + "/tracks", "expected an array");
            for (size_t i = 0; i < j["tracks"].size(); ++i) {
                AnimationTrack t;
                if (!Track(j["tracks"][i], at + "/tracks/" + std::to_string(i), t)) return false;
                // `back()` is valid because Track refuses a track without keys, and it is that
                // track's latest time because the keys are in order.
                last = std::max(last, t.keys.back().time);
                clip.tracks.push_back(std::move(t));
            }
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) return Fail(at + "/events", "expected an array");
            for (size_t i = 0; i < j["events"].size(); ++i) {
                const json& e = j["events"][i];
                std::string eat = at + "/events/" + std::to_string(i);
                AnimationEvent ev;
                if (!Keys(e, eat, {"time", "method"})) return false;
                // Number may already have reported a wrong type at the "/time" pointer. In that
                // case this Fail changes nothing and merely returns false, so "missing" shows up
                // only when the key is absent. "method" below works the same way.
                if (!e.contains("time") || !Number(e["time"], eat + "/time", ev.time))
                    return Fail(eat, "missing \"time\"");
                if (!e.contains("method") || !String(e["method"], eat + "/method", ev.method))
                    return Fail(eat, "missing \"method\"");
                if (ev.time < 0) return Fail(eat + "/time", "negative event time");
                if (!clip.events.empty() && ev.time < clip.events.back().time)
                    return Fail(eat + "/time", "events out of time order");
                last = std::max(last, ev.time);
                clip.events.push_back(std::move(ev));
            }
        }
        // With a last key at 0.5 and an event at 0.8, an omitted "length" gives 0.8; an explicit 1
        // is accepted and 0.7 is refused.
        clip.length = last;
        if (j.contains("length")) {
            if (!Number(j["length"], at + "/length", clip.length)) return false;
            if (clip.length < last) return Fail(at + "/length", "shorter than its last key or event");
        }
        // Tested after the length is final, since a clip whose only keys lie at time 0 has length
        // 0 unless "length" extends it.
        if (clip.loop && clip.length <= 0) return Fail(at + "/loop", "a looping clip needs a length above 0");
        return true;
    }

    bool Clips(const json& j, AnimatorController& c) {
        if (!j.is_object()) return Fail("/clips", "expected an object of clips by name");
        for (auto it = j.begin(); it != j.end(); ++it) {
            AnimationClip clip;
            clip.name = it.key();
            if (!Clip(*it, "/clips/" + it.key(), clip)) return false;
            c.clips.push_back(std::move(clip));
        }
        return true;
    }

    // Returns -1 both for a value that is not a string and for an unknown name, with the error
    // already recorded, so callers only test for a negative result. The states' names must be in
    // `c` by then.
    int StateIndex(const AnimatorController& c, const json& j, const std::string& at) {
        std::string name;
        if (!String(j, at, name)) return -1;
        int i = c.FindState(name);
        if (i < 0) Fail(at, "no state \"" + name + "\"");
        return i;
    }

    bool Condition(const AnimatorController& c, const json& j, const std::string& at,
                   TransitionCondition& out) {
        if (!j.is_array() || j.size() != 3) return Fail(at, "expected [parameter, operator, value]");
        std::string name, op;
        if (!String(j[0], at + "/0", name) || !String(j[1], at + "/1", op)) return false;
        out.parameter = c.FindParameter(name);
        if (out.parameter < 0) return Fail(at + "/0", "no parameter \"" + name + "\"");
        // The parameter's type decides which operators and which kind of value are legal, so the
        // name is resolved before either is looked at.
        bool isBool = c.parameters[static_cast<size_t>(out.parameter)].type == AnimatorParameter::Type::BOOL;
        if (isBool) {
            if (op == "==")
                out.op = TransitionCondition::Op::EQUALS;
            else if (op == "!=")
                out.op = TransitionCondition::Op::NOT_EQUALS;
            else
                return Fail(at + "/1", "a bool parameter is compared with == or !=");
            if (!j[2].is_boolean()) return Fail(at + "/2", "expected true or false");
            out.value = j[2].get<bool>() ? 1.f : 0.f;
        } else {
            if (op == ">")
                out.op = TransitionCondition::Op::GREATER;
            else if (op == "<")
                out.op = TransitionCondition::Op::LESS;
            else
                return Fail(at + "/1", "a float parameter is compared with > or <");
            if (!Number(j[2], at + "/2", out.value)) return false;
        }
        return true;
    }

    // Used for a state's own transitions and for "anyState". `out` is a vector inside `c` itself,
    // which works because this method only reads the controller's parameters and state names while
    // appending.
    bool Transitions(const AnimatorController& c, const json& j, const std::string& at,
                     std::vector<AnimatorTransition>& out) {
        if (!j.is_array()) return Fail(at, "expected an array of transitions");
        for (size_t i = 0; i < j.size(); ++i) {
            const json& t = j[i];
            std::string tat = at + "/" + std::to_string(i);
            if (!Keys(t, tat, {"to", "when", "exitTime"})) return false;
            AnimatorTransition tr;
            if (!t.contains("to")) return Fail(tat, "missing \"to\"");
            tr.to = StateIndex(c, t["to"], tat + "/to");
            if (tr.to < 0) return false;
            if (t.contains("exitTime")) {
                if (!Number(t["exitTime"], tat + "/exitTime", tr.exitTime)) return false;
                if (tr.exitTime < 0) return Fail(tat + "/exitTime", "negative exit time");
            }
            if (t.contains("when")) {
                if (!t["when"].is_array()) return Fail(tat + "/when", "expected an array of conditions");
                for (size_t k = 0; k < t["when"].size(); ++k) {
                    TransitionCondition cond;
                    if (!Condition(c, t["when"][k], tat + "/when/" + std::to_string(k), cond)) return false;
                    tr.conditions.push_back(cond);
                }
            }
            // A negative exitTime stands for "none given", which is why a negative one in the file
            // is refused above. Zero counts as given, so a transition with "exitTime": 0 and no
            // conditions is valid; an empty "when" without an exit time is not.
            if (tr.conditions.empty() && tr.exitTime < 0)
                return Fail(tat, "a transition needs conditions or an exit time");
            out.push_back(std::move(tr));
        }
        return true;
    }

    bool States(const json& j, AnimatorController& c) {
        if (!j.is_array() || j.empty()) return Fail("/states", "expected an array of at least one state");
        // Names first, so transitions may point forwards.
        for (size_t i = 0; i < j.size(); ++i) {
            std::string at = "/states/" + std::to_string(i);
            if (!Keys(j[i], at, {"name", "clip", "speed", "transitions"})) return false;
            AnimatorState s;
            if (!j[i].contains("name") || !String(j[i]["name"], at + "/name", s.name) || s.name.empty())
                return Fail(at + "/name", "expected the state's name");
            // Looks among the states stored so far, so the second of two equal names is the one
            // reported.
            if (c.FindState(s.name) >= 0) return Fail(at + "/name", "a second state \"" + s.name + "\"");
            c.states.push_back(std::move(s));
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const json& sj = j[i];
            std::string at = "/states/" + std::to_string(i);
            // The first pass stored exactly one state per array element, in order, so index i
            // matches in both. The reference stays valid because this pass adds clips but no
            // states.
            AnimatorState& s = c.states[i];
            // A null clip counts the same as an absent one: the state keeps its default clip
            // index.
            if (sj.contains("clip") && !sj["clip"].is_null()) {
                if (sj["clip"].is_string()) {
                    std::string name = sj["clip"].get<std::string>();
                    // Stops at the first match. Inline clips of earlier states are in this list
                    // too, under their state's name, so a later state can name one; on a clash the
                    // entry from "clips" wins because it was added first.
                    for (size_t k = 0; k < c.clips.size() && s.clip < 0; ++k)
                        if (c.clips[k].name == name) s.clip = static_cast<int>(k);
                    if (s.clip < 0) return Fail(at + "/clip", "no clip \"" + name + "\"");
                } else {
                    AnimationClip clip;
                    clip.name = s.name;
                    if (!Clip(sj["clip"], at + "/clip", clip)) return false;
                    // The index is taken before the push, when the size equals the position the
                    // new clip will get.
                    s.clip = static_cast<int>(c.clips.size());
                    c.clips.push_back(std::move(clip));
                }
            }
            if (sj.contains("speed")) {
                if (!Number(sj["speed"], at + "/speed", s.speed)) return false;
                if (s.speed < 0) return Fail(at + "/speed", "negative speed");
            }
            if (sj.contains("transitions") &&
                !Transitions(c, sj["transitions"], at + "/transitions", s.transitions))
                return false;
        }
        return true;
    }

    // The order of these calls matters: conditions look up parameters, states look up clips, and
    // "anyState" and "defaultState" look up states. Only "states" is required.
    bool Controller(const json& j, AnimatorController& c) {
        if (!Keys(j, "", {"parameters", "clips", "states", "anyState", "defaultState"})) return false;
        if (j.contains("parameters") && !Parameters(j["parameters"], c)) return false;
        if (j.contains("clips") && !Clips(j["clips"], c)) return false;
        if (!j.contains("states")) return Fail("/states", "missing");
        if (!States(j["states"], c)) return false;
        if (j.contains("anyState") && !Transitions(c, j["anyState"], "/anyState", c.anyState)) return false;
        if (j.contains("defaultState")) {
            c.defaultState = StateIndex(c, j["defaultState"], "/defaultState");
            if (c.defaultState < 0) return false;
        }
        return true;
    }
};

// A nullptr from here is cached by the AssetStore as a miss, so a broken file is not read again
// until its entry is forgotten or the cache cleared.
std::unique_ptr<Asset> LoadControllerFile(const std::string& resourcePath,
                                          const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, malformed text yields a discarded value, which is tested for below.
    json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!in.good() && !in.eof()) {
        Log::Warning("animator controller \"" + resourcePath + "\": cannot read " + file.string());
        return nullptr;
    }
    if (j.is_discarded()) {
        Log::Warning("animator controller \"" + resourcePath + "\": not valid JSON");
        return nullptr;
    }
    std::string error;
    // Passing `error` keeps FromJson from logging by itself, so the fault is reported once,
    // together with the resource path.
    auto c = AnimatorController::FromJson(j, &error);
    if (!c) Log::Warning("\"" + resourcePath + "\": " + error);
    return c;
}

// Controllers kept in their own files ("Animations/Guard" is Animations/Guard.controller.json).
[[maybe_unused]] const bool registered = [] {
    // Runs during static initialisation. The store keeps its kinds in a function-local static, so
    // the table exists whichever source file is initialised first.
    AssetStore::RegisterKind<AnimatorController>({".controller.json"}, &LoadControllerFile);
    return true;
}();

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string* error) {
    auto c = std::make_unique<AnimatorController>();
    Reader r;
    try {
        r.Controller(json, *c);
    } catch (const std::exception& e) {
        // Turns anything thrown during the walk into an ordinary failure instead of letting it
        // escape to the caller. A fault recorded earlier would still take precedence.
        r.Fail("", std::string("unreadable controller: ") + e.what());
    }
    // Judged by the recorded error rather than by Controller's result, so that an exception counts
    // as well. The partly filled controller is freed on the failing path.
    if (!r.failed()) return c;
    std::string message = "animator controller " + r.error;
    if (error)
        *error = message;
    else
        Log::Warning(message);
    return nullptr;
}

}  // namespace engine
