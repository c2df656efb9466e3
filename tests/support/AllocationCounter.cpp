/*
 * Routes the binary's global operator new, and glibc's malloc family where CORVAN_COUNTS_MALLOC is
 * 1, through noteAllocation before the real allocator serves the request. A CountedAllocations
 * object zeroes the shared total and raises its own thread's flag; requests made on that thread
 * then add to the total until the object is destroyed. operator new calls __libc_malloc, not the
 * replaced malloc, so one new counts once.
 */
#include "AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if CORVAN_COUNTS_MALLOC
// glibc's own entry points. Calling malloc from its replacement would recurse without end.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
}
#endif

namespace
{
    thread_local bool counting = false;
    // One total for the whole process: constructing a second CountedAllocations resets the first
    // one's count.
    std::atomic<int> allocations { 0 };

    void noteAllocation() noexcept
    {
        if (counting)
            allocations.fetch_add (1);
    }

    void* allocate (std::size_t size)
    {
        noteAllocation();

#if CORVAN_COUNTS_MALLOC
        // malloc may answer a request for 0 bytes with null, which would be taken for a failure
        // here, so at least one byte is asked for.
        if (auto* memory = __libc_malloc (size == 0 ? 1 : size))
#else
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
#endif
            return memory;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();
#if CORVAN_COUNTS_MALLOC
        if (auto* memory = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
            return memory;
#else
        void* memory = nullptr;

        // posix_memalign refuses alignments below the size of a pointer, so 4 becomes 8 on a
        // 64-bit machine.
        if (posix_memalign (&memory, juce::jmax (sizeof (void*), (std::size_t) alignment), size == 0 ? 1 : size) == 0)
            return memory;
#endif

        throw std::bad_alloc();
    }
} // namespace

CountedAllocations::CountedAllocations()
{
    allocations = 0;
    counting = true;
}

CountedAllocations::~CountedAllocations() { counting = false; }

// Counting goes on until destruction, so read this before anything else allocates, such as the
// building of a failure message.
int CountedAllocations::count() const { return allocations.load(); }

// clang-format off
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
// Memory from either allocate function goes back through free, whatever its alignment; releases
// are not counted.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
// clang-format on

#if CORVAN_COUNTS_MALLOC
extern "C"
{
    // clang-format off
    void* malloc (std::size_t size) { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t count, std::size_t size) { noteAllocation(); return __libc_calloc (count, size); }
    // Counts each call, even one that shrinks the block or leaves it in place.
    void* realloc (void* memory, std::size_t size) { noteAllocation(); return __libc_realloc (memory, size); }
    void* memalign (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    // clang-format on

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *memory = __libc_memalign (alignment, size);
        return *memory != nullptr ? 0 : ENOMEM;
    }
}
#endif
