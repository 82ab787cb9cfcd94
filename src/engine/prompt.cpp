#include "engine/prompt.h"

#include <algorithm>

namespace tk {

int PromptService::open(std::string caption, std::string defaultText, std::string insertText) {
    const int id = nextId_++;
    open_.push_back({id, std::move(caption), std::move(defaultText), std::move(insertText)});
    return id;
}

bool PromptService::close(const PromptAnswer& answer) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const OpenPrompt& p) { return p.id == answer.id; });
    if (it == open_.end()) return false;
    open_.erase(it);
    return true;
}

}  // namespace tk
