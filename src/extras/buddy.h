#pragma once
// The buddy: a mascot that winks now and then, and a speech bubble with a tip or a joke
// that changes from time to time, each driven by its own timers only. Neither takes a
// touch; nothing of theirs is kept.
#include <string>

#include "engine/element.h"

namespace tk {

class Random;

class Buddy final : public Element {
public:
    static constexpr const char* kKind = "buddy";
    static constexpr int kWinkTimer = 0, kReturnTimer = 1;
    static constexpr int kMaxWait = 500;   // frames between winks, at most
    static constexpr int kWinkFrames = 24;

    Buddy() { image = "buddy"; frameSpeed = 1; layer = 15; }
    void onCreate(World&) override;
    void onTimer(World&, int timer) override;
    // With reduced motion the buddy stands still: its first picture, no bob, no wink.
    void draw(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }
};

class SpeechBubble final : public Element {
public:
    static constexpr const char* kKind = "tekstwolk";
    static constexpr int kLineTimer = 0;
    static constexpr int kMaxWait = 700;  // frames before the next line, at most
    // Drawn wider than its picture, so that a line in the message font wraps less and
    // every line of the buddy fits.
    static constexpr double kStretch = 1.15;
    static constexpr double kWrap = 560;

    std::string tkst;  // the line shown

    SpeechBubble() { image = "tekstwolk"; layer = 15; }
    void onCreate(World&) override;
    void onTimer(World&, int timer) override;
    void draw(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override { a("tkst", tkst); }
};

// A delay drawn uniformly from 0 to most frames, in whole frames; at least one, since a
// timer set to 0 would never fire.
int buddyDelay(Random& rng, int most);

// Picks the bubble's line in the language of taal; for another language the line stays.
void buddytalk(SpeechBubble& bubble, double taal, Random& rng);

// Puts the buddy on a screen at (x, y), drawn at scale, with its bubble at (bx, by).
void placeBuddy(World& world, double x, double y, double bx, double by, double scale = 1);

void defineBuddyKinds(World& world);

}  // namespace tk
