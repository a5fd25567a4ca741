// The painting threads: a pool that lives as long as the process, the bands
// handed out one at a time, and what the threads keep for the calling thread.
#include "display/paint_threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"

namespace display {

namespace {

// How often the calling thread polls the user abort while the bands are painted.
constexpr auto kAbortPollInterval = std::chrono::milliseconds(2);

std::atomic<std::int32_t> gFixedThreadCount{0};

std::int32_t DefaultThreadCount() {
    if (const char* text = std::getenv("ORBISECT_PAINT_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == 0 && n >= 1)
            return static_cast<std::int32_t>(std::min<long>(n, kMaxPaintThreads));
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp<std::int32_t>(static_cast<std::int32_t>(hardware), 1, kMaxPaintThreads);
}

// One run of PaintBandsOnThreads.
struct BandJob {
    const std::vector<PaintBand>* bands = nullptr;
    const std::function<std::uint64_t(const PaintBand&, platform::Surface&)>* paint = nullptr;
    const std::function<void(std::size_t, const platform::Surface&)>* take = nullptr;
    std::atomic<std::size_t> next{0};
    // Raised by the calling thread on a user abort, or by a band that failed.
    std::atomic<bool> stop{false};
    // Per band: its colour words, what it kept to show, what it threw.
    std::vector<std::uint64_t> colours;
    std::vector<std::vector<std::function<void()>>> messages;
    std::vector<std::exception_ptr> failures;
};

// The job and band the painting thread works on (null on every other thread).
constinit thread_local BandJob* tJob = nullptr;
constinit thread_local std::size_t tBand = 0;
// The surface each painting thread paints its bands into, kept between runs
// so that its pages are touched once.
thread_local platform::Surface tBandSurface;

void PaintBands(BandJob& job) {
    tJob = &job;
    for (;;) {
        const std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= job.bands->size()) break;
        tBand = i;
        const PaintBand& band = (*job.bands)[i];
        try {
            // A stopped run still paints its bands: their painting ends at the
            // first block, leaving the background, as the single thread would.
            job.colours[i] = (*job.paint)(band, tBandSurface);
            (*job.take)(i, tBandSurface);
        } catch (...) {
            job.failures[i] = std::current_exception();
            job.stop.store(true, std::memory_order_relaxed);
        }
    }
    tJob = nullptr;
}

// The painting threads. They are made when first needed and never ended: the
// pool is never destroyed, so no thread is joined or torn down at exit.
class PaintThreadPool {
  public:
    // Runs the job on n threads and returns when every band is done; the
    // calling thread runs poll every kAbortPollInterval meanwhile.
    void Run(BandJob& job, std::int32_t n, const std::function<void()>& poll) {
        std::unique_lock lock(mutex_);
        while (static_cast<std::int32_t>(threads_) < n) {
            std::thread([this, index = threads_] { Serve(index); }).detach();
            ++threads_;
        }
        job_ = &job;
        wanted_ = n;
        active_ = n;
        ++generation_;
        wake_.notify_all();
        while (active_ > 0) {
            if (done_.wait_for(lock, kAbortPollInterval) == std::cv_status::timeout &&
                active_ > 0) {
                lock.unlock();
                poll();
                lock.lock();
            }
        }
        job_ = nullptr;
    }

  private:
    void Serve(std::int32_t index) {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (index >= wanted_) continue;
            BandJob* job = job_;
            lock.unlock();
            PaintBands(*job);
            lock.lock();
            if (--active_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    BandJob* job_ = nullptr;
    std::uint64_t generation_ = 0;
    std::int32_t threads_ = 0;
    std::int32_t wanted_ = 0;
    std::int32_t active_ = 0;
};

PaintThreadPool& Pool() {
    static PaintThreadPool& pool = *new PaintThreadPool;
    return pool;
}

}  // namespace

std::int32_t PaintThreadCount() {
    const std::int32_t fixed = gFixedThreadCount.load(std::memory_order_relaxed);
    if (fixed >= 1) return fixed;
    static const std::int32_t byDefault = DefaultThreadCount();
    return byDefault;
}

void SetPaintThreadCount(std::int32_t n) {
    gFixedThreadCount.store(std::clamp(n, 0, kMaxPaintThreads), std::memory_order_relaxed);
}

bool PaintsOnThreads(std::int32_t w, std::int32_t h) {
    return PaintThreadCount() > 1 && !OnPaintThread() && h >= 2 * kMinThreadedRows &&
           std::int64_t{w} * h >= kMinThreadedPixels;
}

bool OnPaintThread() { return tJob != nullptr; }

bool PollPaintAbort() {
    if (tJob == nullptr) return engine::PollUserAbort();
    return tJob->stop.load(std::memory_order_relaxed);
}

void ShowPaintMessage(std::function<void()> show) {
    if (tJob == nullptr) {
        show();
        return;
    }
    tJob->messages[tBand].push_back(std::move(show));
    tJob->stop.store(true, std::memory_order_relaxed);
}

BandPaintInputs CurrentBandPaintInputs() {
    return BandPaintInputs{engine::gClientSize, engine::gVisibleWindow, engine::gPointTransform};
}

std::uint64_t PaintBandsOnThreads(
    const std::vector<PaintBand>& bands,
    const std::function<std::uint64_t(const PaintBand&, platform::Surface&)>& paint,
    const std::function<void(std::size_t, const platform::Surface&)>& take) {
    BandJob job;
    job.bands = &bands;
    job.paint = &paint;
    job.take = &take;
    job.colours.assign(bands.size(), 0);
    job.messages.resize(bands.size());
    job.failures.resize(bands.size());
    // The first block of a single-thread paint polls before anything is painted.
    const auto poll = [&job] {
        if (!job.stop.load(std::memory_order_relaxed) && engine::PollUserAbort())
            job.stop.store(true, std::memory_order_relaxed);
    };
    poll();
    const std::int32_t threads =
        std::min<std::int32_t>(PaintThreadCount(), static_cast<std::int32_t>(bands.size()));
    Pool().Run(job, std::max(threads, 1), poll);

    for (const std::exception_ptr& failure : job.failures) {
        if (failure) std::rethrow_exception(failure);
    }
    for (const auto& kept : job.messages) {
        if (kept.empty()) continue;
        for (const auto& show : kept) show();
        break;
    }
    std::uint64_t used = 0;
    for (const std::uint64_t c : job.colours) used |= c;
    return used;
}

std::vector<PaintBand> CutIntoBands(std::int32_t top, std::int32_t height, std::int32_t rows) {
    std::vector<PaintBand> bands;
    rows = std::max(rows, 1);
    for (std::int32_t y = 0; y < height; y += rows)
        bands.push_back(PaintBand{top + y, std::min(rows, height - y)});
    return bands;
}

}  // namespace display
