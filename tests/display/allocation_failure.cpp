/*
 * Replaces the global operator new so that a test can make one allocation fail: arming sets a
 * flag, the next allocation takes it, records the failure and throws.
 */
#include "tests/display/allocation_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace painttest {

std::atomic<bool> gArmed{false};
std::atomic<bool> gFailed{false};

void FailNextAllocation() {
    // The old result is cleared before arming, so a failure on another thread cannot be wiped.
    gFailed = false;
    gArmed = true;
}

bool AllocationFailed() { return gFailed; }

void DisarmAllocationFailure() { gArmed = false; }

}  // namespace painttest

// The program's allocation function, replaced for the whole test program.
void* operator new(std::size_t size) {
    if (painttest::gArmed.exchange(false)) {
        painttest::gFailed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
