#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <cstdint>

// Reads a tree from JUCE's binary form (juce::ValueTree::writeToStream) only after walking the bytes once the way
// JUCE's reader will: that reader trusts every count and recursion it meets, so bytes from a host could make it
// recurse until the stack runs out or loop over billions of absent items. Bytes that are not one whole tree, with
// every count within the bytes left and the limits below and every name and text in shortest-form UTF-8, give an
// invalid tree.
class CheckedTreeReader
{
public:
    static juce::ValueTree read (const void* data, size_t numBytes);

    // Levels of trees and of arrays inside values; a state tree of ours has two.
    static constexpr int maximumDepth = 32;

    // Properties of one tree; ours have at most two. JUCE looks each property it adds up among those before it, so
    // their number costs quadratic time: 200,000 properties in 1.3 MB took 10 s to restore.
    static constexpr int maximumPropertiesPerTree = 64;

private:
    CheckedTreeReader (const void* data, size_t numBytes) noexcept;

    bool readTree (int depth) noexcept;
    bool readValue (int depth) noexcept;
    bool readArrayElements (int depth, const std::uint8_t* arrayEnd) noexcept;
    bool readCount (int& count, size_t smallestItemSize) noexcept;
    bool readName() noexcept;
    size_t bytesLeft() const noexcept;

    const std::uint8_t* position;
    const std::uint8_t* end;
};
