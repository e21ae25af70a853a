/*
 * Counts heap allocations by replacing the global operator new and delete forms with malloc and
 * free wrappers. Every allocation reads a shared atomic flag and, while it is set, raises a shared
 * atomic total. Constructing an AllocationCounter resets the total and sets the flag; stop or
 * destruction clears the flag, and count reads the total at any time.
 */
#include "support/allocationcounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* allocate(std::size_t size) noexcept
{
    if (counting.load(std::memory_order_relaxed))
        ++allocations;
    // malloc(0) may return null, which allocateOrThrow would take as failure, so a zero-byte
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}

void* allocateOrThrow(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

} // namespace

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

int AllocationCounter::stop()
{
    // Counting stops first, so the returned total takes in no allocation made after the call.
    counting = false;
    return allocations.load();
}

int AllocationCounter::count() const { return allocations.load(); }

// Every plain form is replaced, so that whatever one of them allocates, the
// matching delete frees.
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
