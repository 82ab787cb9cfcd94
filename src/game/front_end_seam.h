#pragma once
// What a front end written in another language (the browser page's script) takes from
// the core when it starts, instead of writing it again: the files the game keeps, which
// it puts back before the first frame; the house-cards link's marker, the longest
// fragment a link may be and the most a link's pack may unfold to. One JSON object:
//   {"storedFiles": ["data.ini", ...], "link": {"marker": "#kaarten=",
//    "maxFragment": 8192, "maxPackBytes": 1048576}}
#include <string>

namespace tk {

std::string frontEndSeamJson();

}  // namespace tk
