#include "processor/SampleBlockFifo.h"

void SampleBlockFifo::resizeAndClear (Slot& slot, Preparation preparation)
{
    slot.samples.setSize (1, preparation.blockLength, false, true, true);
    slot.samples.clear();
    slot.generation = preparation.generation;
}

void SampleBlockFifo::prepare (int blockLength)
{
    bufferToFill.setSize (1, blockLength, false, true, true);

    producerPreparation = { producerPreparation.generation + 1, blockLength };
    publishedPreparation.store (producerPreparation);

    // Slots that wait, or that the consumer is copying, belong to the consumer: it renews them when it reads them.
    blocks.forEachFreeSlot ([this] (Slot& slot) { resizeAndClear (slot, producerPreparation); });

    fifoIndex = 0;
}

void SampleBlockFifo::handOverFullBlock() noexcept
{
    blocks.writeNext ([this] (Slot& slot)
    {
        slot.samples.makeCopyOf (bufferToFill, true);
        slot.generation = producerPreparation.generation;
    });
    fifoIndex = 0;
}

void SampleBlockFifo::pushSample (float sample) noexcept
{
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
    return blocks.readNext ([this, &destination] (Slot& slot)
    {
        const auto preparation = publishedPreparation.load();

        if (slot.generation != preparation.generation)
            resizeAndClear (slot, preparation);

        destination = slot.samples;
    });
}
