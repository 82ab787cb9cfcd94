#pragma once
// The asynchronous text prompt: opening one gives an identifier at once; the answer comes
// back later through FrameInput::answers with that identifier. Front ends show the open
// prompts (an overlay on the desktop, a DOM prompt on the web).
#include <string>
#include <vector>

#include "engine/input.h"

namespace tk {

struct OpenPrompt {
    int id = 0;
    std::string caption;
    std::string defaultText;
    // A text a button of the prompt puts in at the caret (a placeholder), empty for none.
    std::string insertText;
};

class PromptService {
public:
    int open(std::string caption, std::string defaultText, std::string insertText = {});
    const std::vector<OpenPrompt>& openPrompts() const { return open_; }
    // Takes an answer off the open list; false for an answer to no open prompt.
    bool close(const PromptAnswer& answer);
    void clear() { open_.clear(); }

private:
    std::vector<OpenPrompt> open_;
    int nextId_ = 1;
};

// Which open prompt a front end shows, alike on every front end. The one on screen stays
// until it is answered or the game closes it, so a prompt opened meanwhile never takes
// away what a player is typing; then the oldest one not answered yet comes, in the order
// the game opened them. An answer counts from the moment it is given, although the game
// takes the prompt off its list only at its next frame.
class PromptOnScreen {
public:
    // After a frame or an answer: the prompt to show, or none. changed() says whether it
    // is another one than before the call (hide the old one, show this one afresh).
    const OpenPrompt* follow(const PromptService& prompts);
    bool changed() const { return changed_; }
    // The prompt with this id was answered here; its answer is on its way to the game.
    void answered(int id) { answered_.push_back(id); }
    int shownId() const { return shown_; }

private:
    bool isAnswered(int id) const;
    int shown_ = 0;
    bool changed_ = false;
    std::vector<int> answered_;  // answered, and not yet closed by the game
};

}  // namespace tk
