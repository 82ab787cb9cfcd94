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

}  // namespace tk
