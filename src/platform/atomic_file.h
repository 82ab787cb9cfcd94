#pragma once
#include <optional>
#include <string>

namespace tk {

// Replaces the file at path with data, or leaves the old file byte for byte: the data go
// to a temporary file in the same folder, which is flushed to disk and renamed over the
// old one, and then the folder is flushed. Gives false and a reason on failure.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error);

// The whole file, or nullopt when it is missing or cannot be read (error says which).
std::optional<std::string> readWholeFile(const std::string& path, std::string& error, bool& missing);

}  // namespace tk
