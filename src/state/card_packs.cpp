/*
 * Turns pack choices into text and back, and carries the draw order through an archive as
 * comma-separated lists. A list that does not parse sets a flag in the draw order and does not
 * stop the archive, so sound() has to be asked after fields() has read and before the places are
 * used.
 */
#include "state/card_packs.h"

#include <charconv>
#include <unordered_set>

namespace tk {

void PackChoice::keepOneOn() {
    for (bool b : on)
        if (b) return;
    on = {true, false, false};
}

std::string packChoiceName(const PackChoice& packs) {
    std::string out;
    for (int p = 0; p < kCardPackCount; ++p)
        if (packs.on[static_cast<std::size_t>(p)]) {
            if (!out.empty()) out += '+';
            out += kCardPackNames[static_cast<std::size_t>(p)];
        }
    return out;
}

bool parsePackChoice(std::string_view text, PackChoice& out) {
    PackChoice c;
    // A new PackChoice has its first pack on, so the flags are cleared before the named ones are
    // set.
    c.on = {false, false, false};
    bool any = false;
    while (!text.empty()) {
        const auto cut = text.find_first_of(",+");
        const std::string_view name = text.substr(0, cut);
        // Without the npos case, npos + 1 would wrap to 0 and the last name would be read for
        // ever.
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        bool known = false;
        for (int p = 0; p < kCardPackCount; ++p)
            if (kCardPackNames[static_cast<std::size_t>(p)] == name) {
                c.on[static_cast<std::size_t>(p)] = known = any = true;
            }
        if (!known) return false;
    }
    if (!any) return false;
    // Only a fully understood text reaches out; after a refusal the caller's choice is unchanged.
    out = c;
    return true;
}

namespace {

std::string joined(const std::vector<int>& places) {
    std::string out;
    for (int p : places) {
        if (!out.empty()) out += ',';
        out += std::to_string(p);
    }
    return out;
}

// "3,0,12" as places; false for anything else.
bool split(const std::string& text, std::vector<int>& out) {
    out.clear();
    // An empty text is a list of no places, which is what joined() makes of an empty deal.
    if (text.empty()) return true;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        int v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || next == p) return false;
        out.push_back(v);
        p = next;
        if (p < end && *p++ != ',') return false;
        // In "3,0," the last comma is already consumed and p stands at the end, so the loop alone
        // would accept it.
        if (p == end && text.back() == ',') return false;
    }
    return true;
}

}  // namespace

void DrawOrder::fields(Archive& a) {
    for (int k = 0; k < kDrawKinds; ++k) {
        KindDeal& d = kinds[static_cast<std::size_t>(k)];
        const std::string name(kDrawKindNames[static_cast<std::size_t>(k)]);
        a("dealt_" + name, d.dealt);
        std::string left = joined(d.left);
        a("left_" + name, left);
        // The flag is never cleared here, so one bad list makes this DrawOrder unsound for good.
        if (!split(left, d.left)) unreadable_ = true;
        a("last_" + name, d.last);
    }
}

bool DrawOrder::sound() const {
    if (unreadable_) return false;
    for (const auto& d : kinds) {
        if (d.dealt.size() > 4096 || d.last < -1 || d.last > kMaxPlace) return false;
        std::unordered_set<int> seen;
        for (int p : d.left)
            if (p < 0 || p > kMaxPlace || !seen.insert(p).second) return false;
    }
    return true;
}

}  // namespace tk
