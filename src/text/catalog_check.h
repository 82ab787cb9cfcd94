#pragma once
// The catalog check: the language catalogs (assets/lang/*.json) against each other and
// against the texts the game reads. Every file must be a JSON object with its language
// and `taal`, hold every text the game reads and every text any other file holds, with
// no text empty, and each text must carry the same placeholders ({naam}, {n} ...), the
// same numbers written in digits and the same line breaks ("#", CR LF) in every language.
#include <string>
#include <vector>

namespace tk {

struct CatalogFile {
    std::string name;  // "nl.json"
    std::string text;
};

// One line for every fault found, naming the file and the place ("de.json /texts/gewn:
// ..."); empty when all agree.
std::vector<std::string> checkCatalogs(const std::vector<CatalogFile>& files);

}  // namespace tk
