/*
 * Packs house cards into a link fragment and reads them back. Writing goes from the pack's file
 * text to compact JSON, a raw deflate stream and base64url after the marker; reading undoes these
 * steps in reverse and ends in parseHouseCards(), so a link meets the same checks as a file.
 */
#include "state/house_link.h"

#include <nlohmann/json.hpp>

#include "storage/share_codec.h"

namespace tk {

std::string houseLinkJson(const HousePack& pack) {
    // The file's text, re-read and written without its layout.
    const nlohmann::json doc = nlohmann::json::parse(houseCardsText(pack), nullptr, false);
    // An indent of -1 puts everything on one line. The keys may come out in another order than in
    // the file, which the reader accepts because it looks them up by name.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string houseLinkFragment(const HousePack& pack, LinkProblem& problem) {
    problem = LinkProblem::none;
    const auto squeezed = rawDeflate(houseLinkJson(pack));
    if (!squeezed) {
        problem = hasDeflate() ? LinkProblem::broken : LinkProblem::noDeflate;
        return {};
    }
    std::string fragment = std::string(kHouseLinkMarker) + base64urlEncode(*squeezed);
    if (fragment.size() > kMaxHouseLinkBytes) {
        problem = LinkProblem::tooLarge;
        return {};
    }
    return fragment;
}

std::optional<HousePack> readHouseLink(std::string_view text, LinkProblem& problem, std::string& detail) {
    // The failures below that do not set a problem of their own report this one.
    problem = LinkProblem::broken;
    const auto at = text.find(kHouseLinkMarker);
    if (at == std::string_view::npos) {
        problem = LinkProblem::notALink;
        detail = "no " + std::string(kHouseLinkMarker) + " in it";
        return std::nullopt;
    }
    std::string_view payload = text.substr(at + kHouseLinkMarker.size());
    // Blanks and line breaks around a pasted link are the paste's, not the link's.
    while (!payload.empty() && (payload.back() == ' ' || payload.back() == '\n' || payload.back() == '\r' ||
                                payload.back() == '\t'))
        payload.remove_suffix(1);
    // The marker is counted along, as in houseLinkFragment(), so both sides apply the same limit
    // to the same length.
    if (payload.size() + kHouseLinkMarker.size() > kMaxHouseLinkBytes) {
        problem = LinkProblem::tooLarge;
        detail = "longer than a link can be";
        return std::nullopt;
    }
    const auto bytes = base64urlDecode(payload);
    if (!bytes) {
        detail = "not base64url";
        return std::nullopt;
    }
    if (!hasDeflate()) {
        problem = LinkProblem::noDeflate;
        detail = "this build does not unsqueeze links";
        return std::nullopt;
    }
    // The size limit stops a small link from unfolding into an enormous text.
    const auto json = rawInflate(*bytes, kMaxHouseLinkJsonBytes);
    if (!json) {
        detail = "not one whole deflate stream of a sane size";
        return std::nullopt;
    }
    // On a refusal parseHouseCards() has put the reason in detail, and problem is still broken.
    auto pack = parseHouseCards(*json, detail);
    if (pack) problem = LinkProblem::none;
    return pack;
}

}  // namespace tk
