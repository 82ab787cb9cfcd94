#pragma once
// Rasterises the SVG art to surfaces on background threads, so that start-up waits only
// for what the first screen draws and every other image is ready before it is needed (a
// card panel or a minigame's backdrop opens without a hitch). The canvas owns one and
// takes each frame's surface at its first use: ready, waited for while a thread works on
// it, or rasterised at once on the caller's thread. With an art cache (art_cache.h) a
// picture made before comes from there. What the background makes ahead of use is not
// held as pixels: it is kept packed (its pixels compressed) in the cache, or in memory
// when there is none, and unpacked when it is taken, as often as the canvas lets a
// texture go and asks again.
#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tk {

class ArtCache;

class SvgRasterQueue {
public:
    struct Job {
        std::string path;
        int width = 1, height = 1;  // pixels
    };

    // threads: 0 picks by the processors there are.
    explicit SvgRasterQueue(int threads = 0, std::shared_ptr<ArtCache> cache = nullptr);
    ~SvgRasterQueue();
    SvgRasterQueue(const SvgRasterQueue&) = delete;
    SvgRasterQueue& operator=(const SvgRasterQueue&) = delete;

    // Starts over with these jobs, the art at a scale (a new window size): what was
    // queued or rasterised before is dropped. The threads wait for startBackground() or
    // jobs asked for with soon().
    void restart(std::vector<Job> jobs, double scale);
    double scale() const;  // the scale restart() was last given; 0 before
    // Has the threads begin these jobs at once, first of all (what the first screen
    // draws, while the window is still being opened).
    void soon(const std::vector<std::size_t>& jobs);
    // Lets the threads work through the jobs not taken yet (called once the first frame
    // is on screen, so they do not slow it down).
    void startBackground();
    // Moves these jobs to the front of the background's queue (the other frames of an
    // animation that has just begun).
    void prioritise(std::size_t first, std::size_t count);
    // Job i's surface, for the caller to free; nullptr when the file cannot be
    // rasterised (SDL_GetError says why). A job taken before comes again from its packed picture
    // (see canTakeAgain), or is rasterised again on the caller's thread.
    SDL_Surface* take(std::size_t i);
    // Whether taking job i again only unpacks a picture kept packed.
    bool canTakeAgain(std::size_t i) const;
    // Jobs not taken yet and not yet rasterised in the background.
    std::size_t pending() const;

    static SDL_Surface* rasterise(const Job& job);
    // The surface of a job from the cache or rasterised (and then, when encode is set,
    // kept in the cache); packed: its packed picture when known; onDisk: whether the cache holds it.
    SDL_Surface* produce(const Job& job, std::string* packed, bool encode, bool* onDisk) const;
    // Rows [top, bottom) of a job's picture, from the file's text; nullptr when the text
    // cannot be cut so (see svgBand).
    static int fullHeight(const Job& job, const std::string& text);
    static SDL_Surface* rasteriseBand(const Job& job, const std::string& text, int top, int bottom, int fullHeight);

private:
    enum class State { queued, working, done, taken };
    struct Slot {
        Job job;
        State state = State::queued;
        SDL_Surface* surface = nullptr;
        // A large image asked for soon() is cut in bands of rows, rasterised side by side.
        std::vector<SDL_Surface*> bands;
        std::size_t bandsLeft = 0;
        std::string text;  // the file, for its bands
        std::string packed;   // the picture packed, where there is no cache on disk
        bool kept = false;  // the picture is in the cache on disk, or in packed
    };
    struct Band {
        std::size_t job;
        std::size_t band;
    };
    // Thread index's loop: the first backgroundThreads_ work through the background.
    void work(std::size_t index);
    // Takes job i out of the queue, keeping the count of urgent ones right.
    void unqueue(std::size_t i);
    // Splits job i into bands when it is large and its file allows it; false otherwise.
    bool splitInBands(std::size_t i);
    void finishBand(std::size_t i, std::size_t band, SDL_Surface* s);
    // Encodes a copy of job i's picture (freeing it) off the lock and keeps it, so the
    // job can be taken again.
    void keepPicture(std::size_t i, SDL_Surface* copy, std::uint64_t generation, std::unique_lock<std::mutex>& lock);
    // A job taken before, again: from packed, or from the cache, or rasterised.
    SDL_Surface* takeAgain(const Job& job, const std::string& packed) const;
    void dropAll();

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<Slot> slots_;
    std::deque<std::size_t> queue_;
    std::deque<Band> bandQueue_;  // run before anything else
    std::size_t urgent_ = 0;  // the first urgent_ jobs of queue_ run before startBackground()
    double scale_ = 0;
    std::uint64_t generation_ = 0;
    bool background_ = false;
    bool stopping_ = false;
    std::shared_ptr<ArtCache> cache_;
    std::size_t backgroundThreads_ = 1;
    std::vector<std::thread> threads_;
};

}  // namespace tk
