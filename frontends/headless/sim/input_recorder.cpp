/*
 * Builds the script as text: a frame without pointer input only raises a pending count, while one
 * with input writes that count out first and then its own pointer lines.
 */
#include "sim/input_recorder.h"

#include <cstdio>

namespace tk::sim {

namespace {

void appendNumber(std::string& out, double v) {
    char buf[32];
    // 17 significant digits bring every finite double back exactly when the text is read again.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    out += buf;
}

}  // namespace

void InputRecorder::clear() {
    text_.clear();
    framesPending_ = 0;
    frames_ = 0;
}

void InputRecorder::add(const FrameInput& input) {
    ++frames_;
    if (input.pointer.empty()) {
        ++framesPending_;
        return;
    }
    // Lines queue input for the next frame that runs, so the frames before it go first.
    if (framesPending_ > 0) text_ += "frames " + std::to_string(framesPending_) + "\n";
    for (const auto& ev : input.pointer) {
        switch (ev.type) {
            case PointerEvent::Type::press: text_ += "press "; break;
            case PointerEvent::Type::move: text_ += "move "; break;
            case PointerEvent::Type::release: text_ += "release "; break;
        }
        if (ev.finger != 1) text_ += std::to_string(ev.finger) + ' ';
        appendNumber(text_, ev.x);
        text_ += ' ';
        appendNumber(text_, ev.y);
        text_ += '\n';
    }
    // This frame still has to run: a press and two empty frames give the press line, then "frames
    // 3".
    framesPending_ = 1;
}

std::string InputRecorder::script() const {
    if (framesPending_ == 0) return text_;
    return text_ + "frames " + std::to_string(framesPending_) + "\n";
}

}  // namespace tk::sim
