#pragma once

// Counts the heap allocations that a thread makes while it counts. AllocationCounter.cpp replaces the global
// operator new of the binary that links it, and, outside the sanitizer builds (whose runtimes own malloc), malloc as
// well, which JUCE's buffers and filters use directly: link it only into a test binary of its own.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
 #define CORVAN_COUNTS_MALLOC 1
#else
 #define CORVAN_COUNTS_MALLOC 0
#endif

// Counts the allocations of the constructing thread from construction to destruction; one counting thread at a time.
struct CountedAllocations
{
    CountedAllocations();
    ~CountedAllocations();
    int count() const;
};
