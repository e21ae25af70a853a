// AllocationCounter: counts the heap allocations made through operator new
// (every plain, array and nothrow form) while an object of it lives, so a
// test can prove that a per-step or per-frame path allocates nothing.
//
// The test support library replaces the global allocation functions with
// malloc/free wrappers that count while a counter is running; they are
// linked into every test binary and cost one atomic load per allocation
// otherwise. Under AddressSanitizer the replacements still pair every new
// with its delete, so the sanitizer sees matching calls.
//
//     AllocationCounter counter;
//     for (int i = 0; i < 100; ++i) level.update(0.016f);
//     EXPECT_EQ(0, counter.stop());
#pragma once

class AllocationCounter {
public:
    // Starts counting from zero. Counters do not nest.
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Stops counting and returns the allocations seen since construction.
    int stop();
    // The allocations seen so far.
    int count() const;
};
