#pragma once
// Which card packs are in play, and the order in which the cards of the packs in play
// come up.
//
// The packs: "klassiek" (the game's first decks), "feest" (more of the table at once:
// groups, rounds, everyone drinks) and "zacht" (no shots, no kisses, no swearing, nothing
// that needs alcohol in the glass). "data.ini" keeps the choice as [pakket] klassiek,
// feest and zacht, each 0 or 1; a file without the section plays the classic pack alone,
// and so does a section that switches every pack off.
//
// The draw order: each kind of word card deals the cards in play once, shuffled, and
// draws from that deal until every card has come; then it deals again. A deal remembers
// what it was dealt from (language, packs, house cards), so a change of any of them deals
// afresh at the next draw. The order belongs to the running game: it is saved with it
// (the snapshot's "draws") and shown in the dump.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive.h"
#include "state/card_kinds.h"

namespace tk {

inline constexpr const char* kPackSection = "pakket";

struct PackChoice {
    std::array<bool, kCardPackCount> on{true, false, false};
    bool has(CardPack p) const { return on[static_cast<std::size_t>(p)]; }
    // The soft pack alone: the failed caption and the texts that swear take their soft form.
    bool softOnly() const { return !has(CardPack::klassiek) && !has(CardPack::feest) && has(CardPack::zacht); }
    // At least one pack is on; a choice of none is made the classic pack alone.
    void keepOneOn();
    bool operator==(const PackChoice&) const = default;
};

// The packs as a list of names for messages and reports: "klassiek+feest".
std::string packChoiceName(const PackChoice& packs);
// "klassiek,zacht" (or with '+') as a choice; false for an unknown name or none at all.
bool parsePackChoice(std::string_view text, PackChoice& out);

// Each word-card kind keeps a deal of its own, in the order of the decks.
inline constexpr int kDrawKinds = kDeckCount;
inline constexpr std::array<std::string_view, kDrawKinds> kDrawKindNames =
    wordKindNames([](const CardKind& k) { return k.deckName; });

struct KindDeal {
    std::string dealt;      // what the deal was made from; empty before the first deal
    std::vector<int> left;  // the cards still to come, by their place in play; the last comes next
    int last = -1;          // the card drawn last, so a new deal does not start with it
};

struct DrawOrder {
    std::array<KindDeal, kDrawKinds> kinds{};

    // "dealt_opdrachten", "left_opdrachten" (the places, comma-separated) and
    // "last_opdrachten" for each kind, for the snapshot and the dump.
    void fields(Archive& a);
    // Every list readable, its places within 0..kMaxPlace and none twice: a hand-edited
    // saved game may hold anything.
    bool sound() const;
    static constexpr int kMaxPlace = 100000;

private:
    bool unreadable_ = false;  // a list that did not read as places
};

}  // namespace tk
