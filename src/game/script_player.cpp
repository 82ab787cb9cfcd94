/*
 * Reads a text script into commands and plays them against a game, one frame per call. parse
 * checks every line beforehand, so a badly written script never starts. nextFrame then works in a
 * fixed order: frames still to count off, steps waiting in pending_, and only then expand for the
 * next command. Presses, keys and answers gather in queued_ until a frame takes them along as its
 * input. Elements are looked up when their command is expanded, so they are the ones live at that
 * moment of play.
 */
#include "game/script_player.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/json_archive.h"
#include "engine/world.h"
#include "game/game.h"

namespace tk {

namespace {

std::string trim(const std::string& s) {
    // '\r' counts as a blank, so scripts with Windows line ends read the same. A line of blanks
    // alone gives an empty string.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A plain decimal number, finite: "12", "-3.5", "1e3". Words strtod would also take
// ("nan", "inf", hex) are refused, so no value outside a range is ever cast.
bool toNumber(const std::string& s, double& out) {
    std::size_t i = 0;
    // Steps over a run of digits and tells how many there were, so the caller can refuse an empty
    // run.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point will do: "5." and ".5" pass, "." and "-" do not.
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // An exponent needs digits of its own: "1e" and "1e+" are refused.
        if (digits() == 0) return false;
    }
    if (i != s.size()) return false;
    const double d = std::strtod(s.c_str(), nullptr);
    // "1e999" is well formed but too large for a double; strtod gives infinity, which is refused
    // here.
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// A whole number in [lo, hi], as an int.
bool toWhole(const std::string& s, double lo, double hi, int& out) {
    double d = 0;
    // The range is checked before the cast below, because casting a double that does not fit an
    // int is undefined. "1e3" passes as 1000 and "2.5" fails against its floor. out is left alone
    // on failure.
    if (!toNumber(s, d) || d < lo || d > hi || d != std::floor(d)) return false;
    out = static_cast<int>(d);
    return true;
}

constexpr double kMaxCount = 100000000;

bool toCount(const std::string& s, int& out) { return toWhole(s, 0, kMaxCount, out); }

// Sets the one field of the visited list whose name matches.
class FieldSetter final : public Archive {
public:
    FieldSetter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    void operator()(std::string_view n, int& v) override {
        // The type of the field picks the overload and so how the value is read. If the text is no
        // whole number that fits an int, the field keeps its value and ok_ stays false.
        if (n == name_ && (found_ = true) && toWhole(value_, INT_MIN, INT_MAX, v)) ok_ = true;
    }
    void operator()(std::string_view n, double& v) override {
        double d = 0;
        if (n == name_ && (found_ = true) && toNumber(value_, d)) {
            v = d;
            ok_ = true;
        }
    }
    void operator()(std::string_view n, std::string& v) override {
        // A text field takes any value as it stands.
        if (n == name_) { found_ = ok_ = true; v = value_; }
    }
    void operator()(std::string_view n, Color& v) override {
        if (n == name_ && (found_ = true) && fromHex(value_, v)) ok_ = true;
    }
    // False both when no field has the name and when the value does not suit the field's type.
    bool ok() const { return ok_; }

private:
    std::string name_, value_;
    bool found_ = false, ok_ = false;
};

}  // namespace

namespace {

using Command = ScriptPlayer::Command;
using Op = Command::Op;

// One line of a script as its words: the verb, the words after it, the line without its
// blanks at either end and the line as it stood.
struct ScriptLine {
    std::string verb;
    std::vector<std::string> args;
    // raw is kept for "answer", whose text may begin or end in blanks that line has lost.
    std::string line, raw;
};

// "press F X Y": a point for finger F; without F it is finger 1.
bool fingerFirst(std::vector<std::string>& args, Command& c) {
    // Only three words can hold a finger; any other number passes untouched for the caller to
    // judge.
    if (args.size() != 3) return true;
    if (!toWhole(args[0], 1, kFingers, c.finger)) return false;
    // With the finger taken off, the words left are read like the form without one.
    args.erase(args.begin());
    return true;
}

// "X Y" as a point (atOp), or "KIND [I]" as an element (kindOp).
bool kindOrPoint(const std::vector<std::string>& args, Command& c, Op atOp, Op kindOp) {
    // Two numbers are always a point, anything else a kind: "100 200" is a place, "Die 2" is the
    // element at index 2 among those of that kind, counted from 0.
    double x = 0, y = 0;
    if (args.size() == 2 && toNumber(args[0], x) && toNumber(args[1], y)) {
        c.op = atOp;
        c.x = x;
        c.y = y;
        return true;
    }
    if (args.empty() || args.size() > 2) return false;
    c.op = kindOp;
    c.kind = args[0];
    return args.size() != 2 || toCount(args[1], c.index);
}

// The pointer's commands: press, release, move and tap, each also with a "?" where it
// may find nothing. Gives the problem, or "" when the line is one.
std::string pointerCommand(ScriptLine& l, Command& c) {
    const std::string& verb = l.verb;
    auto& args = l.args;
    // Noted before fingerFirst drops the word. Otherwise "press 2 Die 1" would shrink to "Die 1"
    // and pass as an element, while a finger may only go with a point.
    const bool withFinger = args.size() == 3;
    if (verb == "press?" || verb == "release?") {
        // Nothing, and no frame, when there is no such element.
        c.optional = true;
        // pressAt is handed in for both verbs merely to recognise a point, which is then refused:
        // the "?" forms take an element only.
        if (!kindOrPoint(args, c, Op::pressAt, verb == "press?" ? Op::pressKind : Op::releaseKind) || c.op == Op::pressAt)
            return verb + " needs KIND [I]";
    } else if (verb == "press") {
        if (!fingerFirst(args, c) || !kindOrPoint(args, c, Op::pressAt, Op::pressKind) || (withFinger && c.op != Op::pressAt))
            return "press needs X Y, F X Y (F 1 to 10) or KIND [I]";
    } else if (verb == "release") {
        if (!fingerFirst(args, c) || !kindOrPoint(args, c, Op::releaseAt, Op::releaseKind) ||
            (withFinger && c.op != Op::releaseAt))
            return "release needs X Y, F X Y (F 1 to 10) or KIND [I]";
    } else if (verb == "move") {
        c.op = Op::move;
        if (!fingerFirst(args, c) || args.size() != 2 || !toNumber(args[0], c.x) || !toNumber(args[1], c.y))
            return "move needs X Y or F X Y (F 1 to 10)";
    } else {
        // Only "tap" and "tap?" get this far, as isPointerVerb lets no other verb in. A finger is
        // not accepted: three words fail in kindOrPoint.
        if (!kindOrPoint(args, c, Op::tapAt, Op::tapKind)) return verb + " needs X Y or KIND [I]";
        c.optional = verb == "tap?";
        if (c.optional && c.op == Op::tapAt) return "tap? needs KIND [I]";
    }
    return {};
}

// "answer ID TEXT" answers the prompt ID (the first word all digits and a blank after
// it); otherwise all of the rest answers the latest prompt.
void answerCommand(const ScriptLine& l, Command& c) {
    c.op = Op::answer;
    // The verb is the line's first word, so the first match is the verb itself; 6 is its length.
    const auto at = l.raw.find("answer");
    c.text = l.raw.substr(at + 6);
    // Just one blank parts the verb from the text. Any further ones belong to the answer.
    if (!c.text.empty() && (c.text[0] == ' ' || c.text[0] == '\t')) c.text.erase(0, 1);
    while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == '\n')) c.text.pop_back();
    const auto blank = c.text.find(' ');
    // "3 yes" has its blank at 1 and its first non-digit at 1 too, so it answers prompt 3 with
    // "yes". "12" alone has no blank and is the text itself. At most nine digits keep stoi within
    // an int.
    if (blank != std::string::npos && blank > 0 && blank <= 9 && c.text.find_first_not_of("0123456789") == blank) {
        c.index = std::stoi(c.text.substr(0, blank));
        c.text.erase(0, blank + 1);
    }
}

// Every other command. Gives the problem, or "" when the line is one.
std::string otherCommand(const ScriptLine& l, Command& c) {
    const std::string& verb = l.verb;
    const auto& args = l.args;
    if (verb == "frames") {
        c.op = Op::frames;
        if (args.size() != 1 || !toCount(args[0], c.count)) return "frames needs one whole number from 0 to 100000000";
    } else if (verb == "key") {
        c.op = Op::key;
        Key k;
        if (args.size() != 1 || !keyFromName(args[0], k))
            return "key needs one of back, kp1, kp5, shift, space, tab, tabback, enter, left, right, up, down";
        // The name is kept and looked up again in expand; this check makes sure that lookup
        // succeeds.
        c.kind = args[0];
    } else if (verb == "answer") {
        answerCommand(l, c);
    } else if (verb == "cancel") {
        c.op = Op::cancel;
        // 0 is refused because expand reads it as the latest prompt.
        if (args.size() > 1 || (args.size() == 1 && (!toCount(args[0], c.index) || c.index == 0)))
            return "cancel takes nothing or a prompt's number";
    } else if (verb == "set") {
        c.op = Op::set;
        if (args.size() < 2) return "set needs FIELD VALUE";
        c.kind = args[0];
        // The search starts after the three letters of "set", so a field named "s" or "set" is not
        // found inside the verb. The value is the rest of the line, blanks between its words
        // included.
        const auto at = l.line.find(args[0], 3) + args[0].size();
        c.text = trim(l.line.substr(at));
    } else if (verb == "dump") {
        c.op = Op::dump;
        if (!args.empty()) return "dump takes nothing";
    } else {
        return "unknown command \"" + verb + "\"";
    }
    return {};
}

bool isPointerVerb(const std::string& verb) {
    // Has to agree with the branches of pointerCommand: a verb added only here would be handled as
    // a tap.
    for (const char* v : {"press", "press?", "release", "release?", "move", "tap", "tap?"})
        if (verb == v) return true;
    return false;
}

}  // namespace

std::optional<ScriptPlayer> ScriptPlayer::parse(const std::string& text, ScriptError& error) {
    ScriptPlayer p;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments count too, so the number in an error is the line's number in
        // the script.
        ++lineNo;
        ScriptLine l;
        l.line = trim(raw);
        // '#' starts a comment only as the first character after blanks; further on it is part of
        // a word.
        if (l.line.empty() || l.line[0] == '#') continue;
        l.raw = raw;
        std::istringstream words(l.line);
        words >> l.verb;
        for (std::string w; words >> w;) l.args.push_back(w);
        Command c;
        c.line = lineNo;
        const std::string problem = isPointerVerb(l.verb) ? pointerCommand(l, c) : otherCommand(l, c);
        if (!problem.empty()) {
            error = {lineNo, problem};
            return std::nullopt;
        }
        p.commands_.push_back(std::move(c));
    }
    return p;
}

std::optional<ScriptPlayer> ScriptPlayer::load(const std::string& path, ScriptError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {0, "cannot read the script " + path};
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

// Carries out one command. Pointer and key commands become steps in pending_, answers go straight
// into queued_, and set and dump act at once, between two frames. False means the script cannot go
// on, and error then says why.
bool ScriptPlayer::expand(Game& game, const Command& c, std::ostream& dumps, ScriptError& error) {
    using Op = Command::Op;
    World& world = game.world;
    auto elementPoint = [&](Point& out) -> bool {
        const auto list = world.ofKind(c.kind);
        // Parsing lets no negative index through, so the cast is sound, and too high an index
        // counts as no element.
        if (static_cast<std::size_t>(c.index) >= list.size()) return false;
        out = centreOf(list[static_cast<std::size_t>(c.index)]->shape());
        // An element without a shape has no centre to aim at, so its own position is used.
        if (std::holds_alternative<NoShape>(list[static_cast<std::size_t>(c.index)]->shape()))
            out = {list[static_cast<std::size_t>(c.index)]->x, list[static_cast<std::size_t>(c.index)]->y};
        return true;
    };
    auto pointer = [](PointerEvent::Type t, double x, double y, int finger = 1) {
        Step s;
        s.kind = Step::Kind::pointer;
        s.pointer = {t, x, y, finger};
        return s;
    };
    const Step frame{};
    auto noElement = [&] {
        error = {c.line, "no live element \"" + c.kind + "\" " + std::to_string(c.index) + " on screen \"" +
                             world.screenName() + "\""};
        return false;
    };
    Point p;
    switch (c.op) {
        case Op::frames:
            framesLeft_ = c.count;  // run as they come: a large count costs no memory
            return true;
        // Adds no frame of its own. The press waits in queued_ until a later command runs a frame,
        // so several fingers can go down in the same one.
        case Op::pressAt: pending_.push_back(pointer(PointerEvent::Type::press, c.x, c.y, c.finger)); return true;
        case Op::releaseAt: pending_.push_back(pointer(PointerEvent::Type::release, c.x, c.y, c.finger)); return true;
        case Op::move: pending_.push_back(pointer(PointerEvent::Type::move, c.x, c.y, c.finger)); return true;
        case Op::pressKind:
        case Op::releaseKind:
            if (!elementPoint(p)) return c.optional ? true : noElement();
            pending_.push_back(pointer(c.op == Op::pressKind ? PointerEvent::Type::press : PointerEvent::Type::release, p.x, p.y));
            return true;
        case Op::tapKind:
        case Op::tapAt:
            if (c.op == Op::tapAt) p = {c.x, c.y};
            else if (!elementPoint(p)) {
                if (!c.optional) return noElement();
                // A "tap?" that finds nothing still takes the two frames of a real tap, so the
                // frames after it keep their numbers either way.
                pending_.insert(pending_.end(), {frame, frame});
                return true;
            }
            // Press and release fall in separate frames. Both use the point found at the start,
            // even if the element moves after the press.
            pending_.insert(pending_.end(), {pointer(PointerEvent::Type::press, p.x, p.y), frame,
                                             pointer(PointerEvent::Type::release, p.x, p.y), frame});
            return true;
        case Op::key: {
            Key k = Key::back;
            keyFromName(c.kind, k);
            Step down, up;
            down.kind = Step::Kind::keyDown;
            up.kind = Step::Kind::keyUp;
            down.key = up.key = k;
            // The key is down for one whole frame and comes up in the next.
            pending_.insert(pending_.end(), {down, frame, up, frame});
            return true;
        }
        case Op::answer:
        case Op::cancel: {
            // An answer by number goes out whether or not that prompt is still open
            // (the game drops it if not); one without needs an open prompt.
            int id = c.index;
            // "answer 0 TEXT" comes here too and goes to the latest open prompt.
            if (id == 0) {
                const auto& open = world.prompts().openPrompts();
                if (open.empty()) {
                    error = {c.line, "no text prompt is open"};
                    return false;
                }
                id = open.back().id;
            }
            // No frame is added: the answer goes along with the next frame the script runs.
            queued_.answers.push_back({id, c.op == Op::answer, c.op == Op::answer ? c.text : ""});
            return true;
        }
        case Op::set:
            if (!setStateField(game, c.kind, c.text)) {
                error = {c.line, "cannot set \"" + c.kind + "\" to \"" + c.text + "\""};
                return false;
            }
            return true;
        case Op::dump:
            // Shows the game after the last frame run; input still waiting in queued_ has not
            // reached it yet.
            dumps << dumpGame(game) << '\n';
            return true;
    }
    return true;
}

bool ScriptPlayer::nextFrame(Game& game, FrameInput& input, std::ostream& dumps, ScriptError& error) {
    // Goes round until there is a frame to hand out. "frames 0", "set" and "dump" yield none, so
    // the loop simply takes the next command.
    for (;;) {
        if (framesLeft_ > 0) {
            --framesLeft_;
            // Waiting input goes with the first counted frame only: after a press, "frames 3"
            // gives one frame with the press and two empty ones.
            input = std::move(queued_);
            // A moved-from object may still hold anything, so it is reset before new input is
            // gathered.
            queued_ = {};
            return true;
        }
        while (pendingPos_ < pending_.size()) {
            // The position moves on before the step is handled, so a return at a frame step
            // resumes just after it at the next call.
            const Step s = pending_[pendingPos_++];
            switch (s.kind) {
                case Step::Kind::pointer: queued_.pointer.push_back(s.pointer); break;
                case Step::Kind::keyDown: queued_.keys.push_back({s.key, true}); break;
                case Step::Kind::keyUp: queued_.keys.push_back({s.key, false}); break;
                case Step::Kind::frame:
                    input = std::move(queued_);
                    queued_ = {};
                    return true;
            }
        }
        // Only a list played to its end is cleared, so expand always adds to an empty one.
        pending_.clear();
        pendingPos_ = 0;
        // The end of the script also gives false but leaves error untouched, which is how a caller
        // can tell it from a failure.
        if (next_ >= commands_.size()) return false;
        if (!expand(game, commands_[next_++], dumps, error)) return false;
    }
}

std::string dumpGame(Game& game, bool withFrame) {
    World& world = game.world;
    nlohmann::json out;
    // Without the frame number, games that are alike but for the number of frames run give the
    // same text.
    if (withFrame) out["frame"] = world.frameCount();
    out["screen"] = world.screenName();
    out["nextId"] = world.nextId();
    nlohmann::json state;
    // Uses the same fields visitor as setStateField, so the names in the dump's state are those
    // "set" accepts.
    JsonWriter sw(state);
    game.state.fields(sw);
    out["state"] = state;
    nlohmann::json tallies;
    JsonWriter tw(tallies);
    game.state.tally.fields(tw);
    out["tallies"] = std::move(tallies);
    nlohmann::json draws;
    JsonWriter dw(draws);
    game.state.draws.fields(dw);
    out["draws"] = std::move(draws);
    // Made an array from the start, so that an empty list is written as [] and not as null.
    nlohmann::json elements = nlohmann::json::array();
    for (Element* e : world.live()) elements.push_back(elementJson(*e));
    out["elements"] = std::move(elements);
    nlohmann::json prompts = nlohmann::json::array();
    for (const auto& p : world.prompts().openPrompts()) prompts.push_back({{"id", p.id}, {"caption", p.caption}});
    out["prompts"] = std::move(prompts);
    return dumpJson(out);
}

bool setStateField(Game& game, const std::string& name, const std::string& value) {
    FieldSetter setter(name, value);
    // fields offers each field to the setter by name, so a field that is added there can be set
    // from scripts without a change here.
    game.state.fields(setter);
    return setter.ok();
}

}  // namespace tk
