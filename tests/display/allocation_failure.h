#pragma once
// Out-of-memory on demand for the painting suites: while armed, the next
// allocation of the test program through operator new throws std::bad_alloc
// (and disarms), so that the paths taken when memory runs out can be tested.
namespace painttest {

void FailNextAllocation();
// Disarms without an allocation having failed; true when one failed.
bool AllocationFailed();
void DisarmAllocationFailure();

}  // namespace painttest
