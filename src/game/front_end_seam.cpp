/*
 * Gathers the core's own constants into one compact JSON string, so that a reader needs no copy of
 * them.
 */
#include "game/front_end_seam.h"

#include <nlohmann/json.hpp>

#include "state/data_folder.h"
#include "state/house_link.h"

namespace tk {

std::string frontEndSeamJson() {
    nlohmann::json files = nlohmann::json::array();
    for (const char* name : kStoredFiles) files.push_back(name);
    // The library turns a braced list of string-led pairs into an object.
    return nlohmann::json{{"storedFiles", files},
                          {"link",
                           {{"marker", std::string(kHouseLinkMarker)},
                            {"maxFragment", kMaxHouseLinkBytes},
                            {"maxPackBytes", kMaxHouseLinkJsonBytes}}}}
        .dump();
}

}  // namespace tk
