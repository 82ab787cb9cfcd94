/*
 * Turns SVG files into SDL surfaces on worker threads and hands them to whoever draws them.
 * restart() sets up one slot per job, soon() and prioritise() move jobs forward, work() makes the
 * pictures, and take() gives a surface away, making it on the spot when no worker has begun it.
 * One mutex guards the slots, both queues and the counters; workers load and rasterise outside it
 * and store a result only if the generation has not changed meanwhile. A slot goes from queued
 * through working and done to taken, and back to queued when its picture fails.
 */
#include "svg_raster_queue.h"

#include "art_cache.h"
#include "draw/assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace tk {

SvgRasterQueue::SvgRasterQueue(int threads, std::shared_ptr<ArtCache> cache) : cache_(std::move(cache)) {
    // A few at most for the background: the game itself needs a processor too. The
    // bands of the first screen's large pictures, rasterised while the window opens,
    // may take a few more, which then only do such bands and what a frame waits for.
    if (threads <= 0) {
        // One processor is left to the game: 8 of them give spare 7, hence 6 threads, 3 of them
        // for the background. hardware_concurrency() may answer 0, and the clamps then still leave
        // one thread.
        const int spare = static_cast<int>(std::thread::hardware_concurrency()) - 1;
        backgroundThreads_ = static_cast<std::size_t>(std::clamp(spare, 1, 3));
        threads = std::clamp(spare, 1, 6);
    } else {
        backgroundThreads_ = static_cast<std::size_t>(threads);
    }
    // Started last, since work() reads backgroundThreads_ before it takes the lock.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { work(static_cast<std::size_t>(i)); });
}

SvgRasterQueue::~SvgRasterQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A worker finishes the picture in hand before it looks at stopping_. All must have ended
    // before dropAll(), which takes no lock of its own.
    for (auto& t : threads_) t.join();
    dropAll();
}

void SvgRasterQueue::dropAll() {
    for (auto& s : slots_)
        if (s.surface) SDL_FreeSurface(s.surface);
    for (auto& s : slots_)
        for (auto* b : s.bands)
            if (b) SDL_FreeSurface(b);
    slots_.clear();
    queue_.clear();
    bandQueue_.clear();
}

// The first urgent_ entries of queue_ are the urgent ones, so taking one of those out must lower
// the count too, or an ordinary job would slip into the urgent part. Called with the mutex held.
void SvgRasterQueue::unqueue(std::size_t i) {
    const auto at = std::find(queue_.begin(), queue_.end(), i);
    if (at == queue_.end()) return;
    if (static_cast<std::size_t>(at - queue_.begin()) < urgent_) --urgent_;
    queue_.erase(at);
}

double SvgRasterQueue::scale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}

void SvgRasterQueue::soon(const std::vector<std::size_t>& jobs) {
    {
        std::lock_guard lock(mutex_);
        // Walked backwards because each job is pushed to the front: for jobs 4 and 7, 7 goes in
        // first and 4 before it, so they run in the order given. unqueue() comes first so that a
        // job is never queued twice.
        for (std::size_t k = jobs.size(); k-- > 0;) {
            const std::size_t i = jobs[k];
            if (i >= slots_.size() || slots_[i].state != State::queued) continue;
            unqueue(i);
            if (splitInBands(i)) continue;
            queue_.push_front(i);
            ++urgent_;
        }
    }
    wake_.notify_all();
}

bool SvgRasterQueue::splitInBands(std::size_t i) {
    Slot& slot = slots_[i];
    const std::size_t count = threads_.size();  // the window is being opened meanwhile
    // Small pictures are not worth cutting: 800 by 500 is exactly 400000 pixels and is split, 700
    // by 500 is done whole. With one thread there is nobody to share the bands with.
    if (static_cast<long>(slot.job.width) * slot.job.height < 400000 || count < 2) return false;
    std::size_t size = 0;
    void* data = SDL_LoadFile(slot.job.path.c_str(), &size);
    if (!data) return false;
    slot.text.assign(static_cast<const char*>(data), size);
    SDL_free(data);
    // A picture the cache holds is decoded whole, which is quicker than rasterising it
    // in bands; a damaged entry is rasterised whole after all.
    struct stat st {};
    if (cache_ && ::stat(cache_->entryPath(slot.text, slot.job.width, slot.job.height).c_str(), &st) == 0) {
        slot.text.clear();
        return false;
    }
    const auto picture = svgSize(slot.text);
    // Cutting a band as tall as the whole picture shows beforehand whether svgBand() can cut this
    // file; if not, the job goes back to the caller to be queued whole.
    if (!picture || !svgBand(slot.text, 0, picture->second, picture->first)) {
        slot.text.clear();
        return false;
    }
    // From here the job lives in bandQueue_ and not in queue_. The working state makes take() wait
    // for the last band and soon() pass the job over.
    slot.state = State::working;
    slot.bands.assign(count, nullptr);
    slot.bandsLeft = count;
    for (std::size_t b = 0; b < count; ++b) bandQueue_.push_back({i, b});
    return true;
}

// Takes ownership of the band's surface, null if it failed, with the mutex held. Bands may finish
// in any order, as each is stored at its own index; only the call that brings bandsLeft to 0 goes
// on to join them, top to bottom.
void SvgRasterQueue::finishBand(std::size_t i, std::size_t band, SDL_Surface* s) {
    Slot& slot = slots_[i];
    slot.bands[band] = s;
    if (--slot.bandsLeft > 0) return;
    // The last band stitches them; a band that failed has the whole picture rasterised
    // again where it is used.
    bool complete = true;
    for (auto* b : slot.bands) complete = complete && b;
    SDL_Surface* whole = nullptr;
    if (complete) {
        int height = 0;
        for (auto* b : slot.bands) height += b->h;
        whole = SDL_CreateRGBSurfaceWithFormat(0, slot.bands[0]->w, height, 32, slot.bands[0]->format->format);
        int top = 0;
        for (auto* b : slot.bands) {
            if (!whole) break;
            // Four bytes a pixel. Rows are copied one by one because the two surfaces may have
            // different pitches, and the narrower width keeps the copy within both.
            const int w = std::min(b->w, whole->w) * 4;
            for (int y = 0; y < b->h; ++y)
                std::memcpy(static_cast<Uint8*>(whole->pixels) + static_cast<std::ptrdiff_t>(top + y) * whole->pitch,
                            static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch,
                            static_cast<std::size_t>(w));
            top += b->h;
        }
    }
    for (auto*& b : slot.bands) {
        if (b) SDL_FreeSurface(b);
        b = nullptr;
    }
    slot.text.clear();
    slot.surface = whole;
    // After a failure the slot is queued in state only, not in queue_, so take() rasterises it
    // itself unless soon() queues it again.
    slot.state = whole ? State::done : State::queued;
    finished_.notify_all();
}

void SvgRasterQueue::restart(std::vector<Job> jobs, double scale) {
    std::lock_guard lock(mutex_);
    scale_ = scale;
    urgent_ = 0;
    // A job a thread is working on is thrown away when it finishes: its generation is
    // gone.
    ++generation_;
    dropAll();
    slots_.resize(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        slots_[i].job = std::move(jobs[i]);
        queue_.push_back(i);
    }
    // A take() waiting on an old job wakes here and goes on with the new job at its index, or
    // gives null if there is none.
    finished_.notify_all();
}

void SvgRasterQueue::startBackground() {
    {
        std::lock_guard lock(mutex_);
        background_ = true;
    }
    wake_.notify_all();
}

// Moves the jobs from first on to just behind the urgent ones, keeping their order. With queue 0 1
// 2 3 4 5 and one urgent, prioritise(3, 2) first moves 4 and then 3, which gives 0 3 4 1 2 5.
// Urgent jobs stay where they are, so urgent_ needs no change.
void SvgRasterQueue::prioritise(std::size_t first, std::size_t count) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = first + count; i-- > first;) {
        if (i >= slots_.size() || slots_[i].state != State::queued) continue;
        const auto at = std::find(queue_.begin(), queue_.end(), i);
        if (at == queue_.end() || static_cast<std::size_t>(at - queue_.begin()) < urgent_) continue;
        queue_.erase(at);
        queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(urgent_), i);  // behind the urgent ones
    }
}

std::size_t SvgRasterQueue::pending() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& s : slots_) n += s.state == State::queued || s.state == State::working;
    return n;
}

SDL_Surface* SvgRasterQueue::produce(const Job& job, std::string* packed, bool encode, bool* onDisk) const {
    std::size_t size = 0;
    void* data = SDL_LoadFile(job.path.c_str(), &size);
    if (!data) return nullptr;
    const std::string text(static_cast<const char*>(data), size);
    SDL_free(data);
    // The cache is asked by the file's text and the size, so an edited SVG does not match its old
    // entry. An entry that cannot be unpacked falls through to rasterising.
    if (cache_)
        if (auto hit = cache_->find(text, job.width, job.height))
            if (SDL_Surface* s = ArtCache::unpack(*hit, job.width, job.height)) {
                if (packed) *packed = std::move(*hit);
                if (onDisk) *onDisk = true;
                return s;
            }
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
    SDL_RWclose(rw);
    if (s && (encode || packed)) {
        std::string bytes = ArtCache::pack(s);
        const bool kept = cache_ && cache_->keep(text, job.width, job.height, bytes);
        if (onDisk) *onDisk = kept;
        if (packed) *packed = std::move(bytes);
    }
    return s;
}

// Takes ownership of copy, and is entered and left with the lock held, though it is released in
// between. The slots may be replaced during that time, so the job is copied beforehand and the
// generation checked again afterwards. The bytes stay in memory only if the disk cache did not
// take them.
void SvgRasterQueue::keepPicture(std::size_t i, SDL_Surface* copy, std::uint64_t generation,
                                 std::unique_lock<std::mutex>& lock) {
    // Encoded off the lock; the caller may take the surface meanwhile.
    const Job job = slots_[i].job;
    lock.unlock();
    std::string packed = ArtCache::pack(copy);
    SDL_FreeSurface(copy);
    bool onDisk = false;
    if (cache_ && !packed.empty()) {
        std::size_t size = 0;
        if (void* data = SDL_LoadFile(job.path.c_str(), &size)) {
            onDisk = cache_->keep(std::string_view(static_cast<const char*>(data), size), job.width, job.height, packed);
            SDL_free(data);
        }
    }
    lock.lock();
    if (generation != generation_ || i >= slots_.size() || packed.empty()) return;
    slots_[i].kept = true;
    if (!onDisk) slots_[i].packed = std::move(packed);
}

SDL_Surface* SvgRasterQueue::takeAgain(const Job& job, const std::string& packed) const {
    if (!packed.empty())
        if (SDL_Surface* s = ArtCache::unpack(packed, job.width, job.height)) return s;
    // Nothing in memory means that the cache has the picture, or that it was never packed;
    // produce() covers both.
    return produce(job, nullptr, false, nullptr);
}

bool SvgRasterQueue::canTakeAgain(std::size_t i) const {
    std::lock_guard lock(mutex_);
    return i < slots_.size() && slots_[i].kept;
}

SDL_Surface* SvgRasterQueue::rasterise(const Job& job) {
    SDL_RWops* rw = SDL_RWFromFile(job.path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
    SDL_RWclose(rw);
    return s;
}

// The picture is fitted inside the job's size with its proportions kept, so it may be lower than
// asked: 200 by 100 in a job of 400 by 300 has scales 2 and 3, takes 2 and comes out 200 rows
// high. Bands are cut from this height, not from job.height.
int SvgRasterQueue::fullHeight(const Job& job, const std::string& text) {
    const auto size = svgSize(text);
    if (!size) return job.height;
    const double scale = std::min(job.width / size->first, job.height / size->second);
    return static_cast<int>(std::ceil(size->second * scale));
}

SDL_Surface* SvgRasterQueue::rasteriseBand(const Job& job, const std::string& text, int top, int bottom,
                                           int fullHeight) {
    const auto size = svgSize(text);
    if (!size || bottom <= top) return nullptr;
    const double scale = std::min(job.width / size->first, job.height / size->second);
    const int width = static_cast<int>(std::ceil(size->first * scale));
    // Rows go back to SVG units through the scale: at scale 2, rows 50 to 100 are the strip from
    // 25 that is 25 high.
    const auto cut = svgBand(text, top / scale, (bottom - top) / scale, size->first);
    if (!cut) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(cut->data(), static_cast<int>(cut->size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, bottom - top);
    SDL_RWclose(rw);
    (void)fullHeight;
    if (s && (s->w < width || s->h < bottom - top)) {  // not the rows asked for
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (s && s->h > bottom - top) {  // a row of rounding too many
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, s->w, bottom - top, 32, s->format->format);
        if (exact)
            for (int y = 0; y < exact->h; ++y)
                std::memcpy(static_cast<Uint8*>(exact->pixels) + static_cast<std::ptrdiff_t>(y) * exact->pitch,
                            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                            static_cast<std::size_t>(s->w) * 4);
        SDL_FreeSurface(s);
        s = exact;
    }
    return s;
}

// Gives a surface the caller then owns, or null for an index out of range or a picture that fails.
// It blocks only while a worker has the job. The slow work runs after unlocking, on copies of the
// job and its packed bytes, because restart() may clear the slots meanwhile.
SDL_Surface* SvgRasterQueue::take(std::size_t i) {
    std::unique_lock lock(mutex_);
    if (i >= slots_.size()) return nullptr;
    finished_.wait(lock, [&] { return i >= slots_.size() || slots_[i].state != State::working; });
    if (i >= slots_.size()) return nullptr;
    Slot& slot = slots_[i];
    if (slot.state == State::done && slot.surface) {
        slot.state = State::taken;
        return std::exchange(slot.surface, nullptr);
    }
    const Job job = slot.job;
    if (slot.state == State::done || slot.state == State::taken) {
        // Made before: from its packed picture, in memory or in the cache, or rasterised again.
        slot.state = State::taken;
        const std::string packed = slot.packed;
        lock.unlock();
        return takeAgain(job, packed);
    }
    // Not begun: rasterised here and now (or found in the cache).
    slot.state = State::taken;
    // Out of the queue, so no worker makes it a second time. Nothing is packed on this path, so
    // canTakeAgain() stays false for it.
    unqueue(i);
    lock.unlock();
    return produce(job, nullptr, false, nullptr);
}

// Bands go first, then the front of queue_. Any thread does bands and urgent jobs, but only those
// below backgroundThreads_ go on with ordinary ones, and not before startBackground().
void SvgRasterQueue::work(std::size_t index) {
    const bool inBackground = index < backgroundThreads_;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] {
            return stopping_ || !bandQueue_.empty() || (!queue_.empty() && ((background_ && inBackground) || urgent_ > 0));
        });
        if (stopping_) return;
        if (!bandQueue_.empty()) {
            const Band band = bandQueue_.front();
            bandQueue_.pop_front();
            const Slot& slot = slots_[band.job];
            const Job job = slot.job;
            const std::string text = slot.text;
            const int count = static_cast<int>(slot.bands.size());
            const std::uint64_t generation = generation_;
            lock.unlock();
            // The picture's height as a whole rasterising would make it.
            const int height = fullHeight(job, text);
            // Neighbours share an edge, so no row is lost or done twice: 1000 rows in 3 bands are
            // 0 to 333, 333 to 666 and 666 to 1000.
            const int top = height * static_cast<int>(band.band) / count;
            const int bottom = height * (static_cast<int>(band.band) + 1) / count;
            SDL_Surface* s = rasteriseBand(job, text, top, bottom, height);
            lock.lock();
            if (generation != generation_) {
                if (s) SDL_FreeSurface(s);
                continue;
            }
            finishBand(band.job, band.band, s);
            if (slots_[band.job].state == State::done && slots_[band.job].surface)
                if (SDL_Surface* copy = SDL_DuplicateSurface(slots_[band.job].surface))
                    keepPicture(band.job, copy, generation, lock);
            continue;
        }
        const std::size_t i = queue_.front();
        queue_.pop_front();
        // An urgent job is about to be drawn: its surface is kept for it. One made
        // ahead of use is kept packed only.
        const bool urgent = urgent_ > 0;
        if (urgent_ > 0) --urgent_;
        slots_[i].state = State::working;
        const Job job = slots_[i].job;
        const std::uint64_t generation = generation_;
        lock.unlock();
        std::string packed;
        bool onDisk = false;
        SDL_Surface* s = produce(job, &packed, !urgent, &onDisk);
        lock.lock();
        if (generation != generation_ || i >= slots_.size()) {
            if (s) SDL_FreeSurface(s);
            continue;
        }
        // A file that fails is rasterised again where it is used, for the error.
        slots_[i].state = s ? State::done : State::queued;
        if (s && !packed.empty()) {
            slots_[i].kept = true;
            if (!onDisk) slots_[i].packed = std::move(packed);
        }
        // If packing failed, kept is false and the surface stays, being the only result of the
        // work.
        if (s && !urgent && slots_[i].kept) {
            SDL_FreeSurface(s);
            s = nullptr;
        }
        slots_[i].surface = s;
        finished_.notify_all();
        // What is drawn at once is encoded after it was handed over.
        if (s && urgent && !slots_[i].kept)
            if (SDL_Surface* copy = SDL_DuplicateSurface(s)) keepPicture(i, copy, generation, lock);
    }
}

}  // namespace tk
