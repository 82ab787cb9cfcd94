#include "typeset/text_width_cache.h"

namespace tk {

std::optional<double> TextWidthCache::find(std::uint64_t font, std::string_view text) {
    const KeyView key{font, text};
    if (auto it = newer_.find(key); it != newer_.end()) return it->second;
    auto it = older_.find(key);
    if (it == older_.end()) return std::nullopt;
    // Still in use: it moves to the newer generation, so it outlives the older one.
    const double width = it->second;
    store(font, text, width);
    return width;
}

void TextWidthCache::store(std::uint64_t font, std::string_view text, double width) {
    if (newer_.size() >= capacity_) {
        older_ = std::move(newer_);
        newer_.clear();
    }
    newer_.insert_or_assign(Key{font, std::string(text)}, width);
}

void TextWidthCache::clear() {
    newer_.clear();
    older_.clear();
}

}  // namespace tk
