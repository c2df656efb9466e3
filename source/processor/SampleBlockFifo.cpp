#include "processor/SampleBlockFifo.h"

void SampleBlockFifo::resizeAndClear (juce::AudioBuffer<float>& samples, int blockLength)
{
    samples.setSize (1, blockLength, false, true, true);
    samples.clear();
}

void SampleBlockFifo::prepare (int blockLength)
{
    bufferToFill.setSize (1, blockLength, false, true, true);
    preparedLength.store (blockLength);
    blocks.forEachSlot ([this, blockLength] (Slot& slot) { prepareSlot (slot, blockLength); });
    fifoIndex = 0;
}

void SampleBlockFifo::prepareSlot (Slot& slot, int blockLength)
{
    for (;;)
    {
        auto access = (int) unclaimed;

        if (slot.access.compare_exchange_strong (access, preparing))
        {
            resizeAndClear (slot.samples, blockLength);
            slot.access.store (unclaimed);
            return;
        }

        // The consumer is copying it: mark it, and the consumer resizes it before letting go. When the consumer
        // let go in between, the slot is unclaimed again; it cannot take this slot once more while we prepare.
        if (access == readingPassedByPreparation
            || slot.access.compare_exchange_strong (access, readingPassedByPreparation))
            return;
    }
}

void SampleBlockFifo::letGoOf (Slot& slot)
{
    for (;;)
    {
        auto access = (int) reading;

        if (slot.access.compare_exchange_strong (access, unclaimed))
            return;

        // Taken back before the length is loaded, so a preparation after this point marks the slot again.
        slot.access.store (reading);
        resizeAndClear (slot.samples, preparedLength.load());
    }
}

void SampleBlockFifo::handOverFullBlock() noexcept
{
    // Every slot has the prepared length, so the copy only copies samples.
    blocks.writeNext ([this] (Slot& slot) { slot.samples.makeCopyOf (bufferToFill, true); });
    fifoIndex = 0;
}

void SampleBlockFifo::pushSample (float sample) noexcept
{
    if (bufferToFill.getNumSamples() == 0)
        return;

    if (fifoIndex == bufferToFill.getNumSamples())
        handOverFullBlock();

    bufferToFill.setSample (0, fifoIndex, sample);
    ++fifoIndex;
}

void SampleBlockFifo::pushStereoMean (const float* left, const float* right, int numSamples) noexcept
{
    const auto blockLength = bufferToFill.getNumSamples();

    if (blockLength == 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        // As in pushSample, a full block is handed over only when the next sample arrives.
        if (fifoIndex == blockLength)
            handOverFullBlock();

        const auto count = juce::jmin (numSamples - done, blockLength - fifoIndex);
        auto* destination = bufferToFill.getWritePointer (0, fifoIndex);

        for (int i = 0; i < count; ++i)
            destination[i] = 0.5f * (left[done + i] + right[done + i]);

        fifoIndex += count;
        done += count;
    }
}

bool SampleBlockFifo::popBlock (juce::AudioBuffer<float>& destination)
{
    return blocks.readNext ([this, &destination] (Slot& slot) {
        auto access = (int) unclaimed;

        if (! slot.access.compare_exchange_strong (access, reading))
        {
            // A preparation is clearing this waiting block: it is a silent block of the new length.
            destination.setSize (1, preparedLength.load(), false, false, true);
            destination.clear();
            return;
        }

        destination = slot.samples;
        letGoOf (slot);
    });
}
