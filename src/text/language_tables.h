#pragma once
// The language tables of the game: every text key in Dutch, English and German, from the
// catalogs under assets/lang. In the texts "#" and CR LF both start a new line when drawn.
#include "state/text_keys.h"

namespace tk {

// The Dutch texts ("nederlands").
const TextTable& dutchTable();
// The English texts ("engels").
const TextTable& englishTable();
// The German texts ("duits").
const TextTable& germanTable();

// The table of a language number: 1 is Dutch, 2 is English, 3 is German, each within a
// tolerance of 1e-5. NaN and every other value give nullptr.
const TextTable* tableForLanguage(double taal);

}  // namespace tk
