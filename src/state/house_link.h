#pragma once
// A pack of house cards in a link: the address of the game with the fragment
// "#kaarten=" and the pack's file text (compact), raw-deflated and base64url-encoded
// (storage/share_codec.h). A link holds at most 8 KB of fragment; a larger pack goes by
// file. Reading a link checks the pack whole, as the file is checked.
#include <optional>
#include <string>
#include <string_view>

#include "state/house_pack.h"

namespace tk {

inline constexpr std::string_view kHouseLinkMarker = "#kaarten=";
inline constexpr std::size_t kMaxHouseLinkBytes = 8192;
// More than any pack can unfold to.
inline constexpr std::size_t kMaxHouseLinkJsonBytes = 1u << 20;

enum class LinkProblem {
    none,
    tooLarge,   // the pack does not fit in one link, or a link is longer than one can be
    notALink,   // no "#kaarten=" in the text
    broken,     // not base64url, not one whole deflate stream, or not a pack
    noDeflate,  // this build squeezes nothing itself (the browser does it in the page)
};

// The pack's text as a link carries it: the file's form on one line.
std::string houseLinkJson(const HousePack& pack);

// "#kaarten=..." for the pack, or empty and problem says why.
std::string houseLinkFragment(const HousePack& pack, LinkProblem& problem);

// The pack in a fragment or a whole address (anything before "#kaarten=" is ignored),
// or nothing and problem (and detail, for a log) say why.
std::optional<HousePack> readHouseLink(std::string_view text, LinkProblem& problem, std::string& detail);

}  // namespace tk
