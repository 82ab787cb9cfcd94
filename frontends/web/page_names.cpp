/*
 * Builds one JSON text of name-to-number tables, so that code outside C++ can look up enum values
 * and key numbers by name. The core's own JSON is parsed first and serves as the base object; each
 * table is then set as a member of it, so a table here replaces a core member of the same name.
 * Values come from the enums themselves, so renumbering one needs no edit here, but a new
 * enumerator must be added to its list by hand.
 */
#include "page_names.h"

#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/frontend.h"
#include "game/corner_button.h"
#include "game/front_end_seam.h"
#include "storage/storage.h"
#include "state/house_link.h"

namespace tk {

namespace {

template <typename E>
nlohmann::json named(std::initializer_list<std::pair<const char*, E>> values) {
    // Starting from an explicit object makes an empty list come out as {} rather than null.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, value] : values) j[name] = static_cast<int>(value);
    return j;
}

}  // namespace

std::string pageNamesJson() {
    nlohmann::json j = nlohmann::json::parse(frontEndSeamJson());
    j["pointer"] = named<PointerPhase>(
        {{"press", PointerPhase::press}, {"move", PointerPhase::move}, {"release", PointerPhase::release}});
    j["keys"] = nlohmann::json::object();
    // The number is the index in kPageKeys, not the value of Key: "back" gives 0 and "kp1" gives
    // 1, so reordering that array renumbers the keys.
    for (std::size_t i = 0; i < std::size(kPageKeys); ++i) j["keys"][kPageKeys[i].name] = i;
    j["linkProblem"] = named<LinkProblem>({{"none", LinkProblem::none},
                                           {"tooLarge", LinkProblem::tooLarge},
                                           {"notALink", LinkProblem::notALink},
                                           {"broken", LinkProblem::broken},
                                           {"noDeflate", LinkProblem::noDeflate}});
    j["persistence"] = named<Persistence>(
        {{"pending", Persistence::pending}, {"persisted", Persistence::persisted}, {"failed", Persistence::failed}});
    j["effectStep"] = named<EffectStep>(
        {{"noSuchCue", EffectStep::noSuchCue}, {"more", EffectStep::more}, {"whole", EffectStep::whole}});
    j["corner"] = named<Corner>({{"none", Corner::none},
                                 {"bottomRight", Corner::bottomRight},
                                 {"bottomLeft", Corner::bottomLeft},
                                 {"topRight", Corner::topRight},
                                 {"topLeft", Corner::topLeft}});
    j["pictureOutcome"] = named<PictureOutcome>({{"kept", PictureOutcome::kept},
                                                 {"shared", PictureOutcome::shared},
                                                 {"downloaded", PictureOutcome::downloaded},
                                                 {"notShared", PictureOutcome::notShared},
                                                 {"failed", PictureOutcome::failed}});
    return j.dump();
}

}  // namespace tk
