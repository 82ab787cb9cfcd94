/*
 * Keeps the list of open text prompts and picks the one to show. PromptService appends on open and
 * erases on close, so its list runs from oldest to newest. PromptOnScreen::follow reads that list
 * afresh and remembers only ids between calls.
 */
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

bool PromptOnScreen::isAnswered(int id) const {
    return std::find(answered_.begin(), answered_.end(), id) != answered_.end();
}

// The pointer given back leads into the service's own list, so it must not be kept across an open,
// close or clear.
const OpenPrompt* PromptOnScreen::follow(const PromptService& prompts) {
    const auto& open = prompts.openPrompts();
    auto isOpen = [&](int id) {
        return std::any_of(open.begin(), open.end(), [id](const OpenPrompt& p) { return p.id == id; });
    };
    // An id is forgotten once the game has closed its prompt, so the list does not grow.
    std::erase_if(answered_, [&](int id) { return !isOpen(id); });
    const OpenPrompt* show = nullptr;
    for (const OpenPrompt& p : open)
        if (p.id == shown_ && !isAnswered(p.id)) show = &p;
    for (auto it = open.begin(); !show && it != open.end(); ++it)
        if (!isAnswered(it->id)) show = &*it;
    // Ids start at 1, so 0 can stand for no prompt.
    const int id = show ? show->id : 0;
    changed_ = id != shown_;
    shown_ = id;
    return show;
}

}  // namespace tk
