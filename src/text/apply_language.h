#pragma once
#include "state/shared_state.h"
#include "state/text_keys.h"

namespace tk {

// Assigns every text key its text from the table.
void applyTable(SharedState& s, const TextTable& table);
// The table of `taal`: Dutch for 1, English for 2; any other value applies nothing and
// the keys keep the texts applied last.
void applyCurrentLanguage(SharedState& s);

}  // namespace tk
