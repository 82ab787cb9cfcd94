#include "svg_raster_queue.h"

#include <SDL_image.h>

#include <algorithm>
#include <utility>

namespace tk {

SvgRasterQueue::SvgRasterQueue(int threads) {
    // A few at most: the game itself needs a processor too.
    if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

SvgRasterQueue::~SvgRasterQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    dropAll();
}

void SvgRasterQueue::dropAll() {
    for (auto& s : slots_)
        if (s.surface) SDL_FreeSurface(s.surface);
    slots_.clear();
    queue_.clear();
}

double SvgRasterQueue::scale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}

void SvgRasterQueue::soon(const std::vector<std::size_t>& jobs) {
    {
        std::lock_guard lock(mutex_);
        for (std::size_t k = jobs.size(); k-- > 0;) {
            const std::size_t i = jobs[k];
            if (i >= slots_.size() || slots_[i].state != State::queued) continue;
            std::erase(queue_, i);
            queue_.push_front(i);
            ++urgent_;
        }
        urgent_ = std::min(urgent_, queue_.size());
    }
    wake_.notify_all();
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
    finished_.notify_all();
}

void SvgRasterQueue::startBackground() {
    {
        std::lock_guard lock(mutex_);
        background_ = true;
    }
    wake_.notify_all();
}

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

SDL_Surface* SvgRasterQueue::rasterise(const Job& job) {
    SDL_RWops* rw = SDL_RWFromFile(job.path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
    SDL_RWclose(rw);
    return s;
}

SDL_Surface* SvgRasterQueue::take(std::size_t i) {
    std::unique_lock lock(mutex_);
    if (i >= slots_.size()) return nullptr;
    finished_.wait(lock, [&] { return i >= slots_.size() || slots_[i].state != State::working; });
    if (i >= slots_.size()) return nullptr;
    Slot& slot = slots_[i];
    if (slot.state == State::done) {
        slot.state = State::taken;
        return std::exchange(slot.surface, nullptr);
    }
    if (slot.state == State::taken) return nullptr;
    // Not begun: rasterised here and now.
    slot.state = State::taken;
    const auto at = std::find(queue_.begin(), queue_.end(), i);
    if (at != queue_.end()) {
        if (static_cast<std::size_t>(at - queue_.begin()) < urgent_) --urgent_;
        queue_.erase(at);
    }
    const Job job = slot.job;
    lock.unlock();
    return rasterise(job);
}

void SvgRasterQueue::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && (background_ || urgent_ > 0)); });
        if (stopping_) return;
        const std::size_t i = queue_.front();
        queue_.pop_front();
        if (urgent_ > 0) --urgent_;
        slots_[i].state = State::working;
        const Job job = slots_[i].job;
        const std::uint64_t generation = generation_;
        lock.unlock();
        SDL_Surface* s = rasterise(job);
        lock.lock();
        if (generation != generation_ || i >= slots_.size()) {
            if (s) SDL_FreeSurface(s);
            continue;
        }
        slots_[i].surface = s;
        // A file that fails is rasterised again where it is used, for the error.
        slots_[i].state = s ? State::done : State::queued;
        finished_.notify_all();
    }
}

}  // namespace tk
