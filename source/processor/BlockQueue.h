#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Lock-free single-producer, single-consumer queue of 30 slots; one slot stays free, so 29 items wait at most.
// A slot is touched only between its grant and its commit or release, so the two sides never share one.
template <typename T>
class BlockQueue
{
public:
    static constexpr int numSlots = 30;

    // Producer side. A full queue drops the item and keeps the waiting ones.
    bool push (const T& item)
    {
        return writeNext ([&item] (T& slot) { slot = item; });
    }

    // Consumer side. An empty queue leaves the target untouched.
    bool pop (T& target)
    {
        return readNext ([&target] (T& slot) { target = slot; });
    }

    int getNumAvailable() const { return fifo.getNumReady(); }

    // Producer side: fills the next free slot in place.
    template <typename Writer>
    bool writeNext (Writer&& writer)
    {
        const auto scope = fifo.write (1);
        scope.forEach ([&] (int index) { writer (slots[(size_t) index]); });
        return scope.blockSize1 + scope.blockSize2 > 0;
    }

    // Consumer side: hands the oldest waiting slot to the reader, which may also update it in place.
    template <typename Reader>
    bool readNext (Reader&& reader)
    {
        const auto scope = fifo.read (1);
        scope.forEach ([&] (int index) { reader (slots[(size_t) index]); });
        return scope.blockSize1 + scope.blockSize2 > 0;
    }

    // Producer side: visits every slot, waiting or free, without moving the positions. The visitor itself must
    // keep clear of a slot that the consumer may be reading at that moment.
    template <typename Visitor>
    void forEachSlot (Visitor&& visitor)
    {
        for (auto& slot : slots)
            visitor (slot);
    }

private:
    std::array<T, numSlots> slots {};
    juce::AbstractFifo fifo { numSlots };
};
