#include "processor/CheckedTreeReader.h"

#include "processor/ShortestFormUtf8.h"

#include <limits>

namespace
{
    // The type markers that juce::var writes before a value's bytes, where the reader needs them; binary data (8)
    // and every other marker take as many bytes as the value's size field says.
    enum ValueMarker : std::uint8_t
    {
        intMarker = 1,
        trueMarker = 2,
        falseMarker = 3,
        doubleMarker = 4,
        textMarker = 5,
        int64Marker = 6,
        arrayMarker = 7
    };

    // The fewest bytes an item can take, so a count can be held against the bytes left before anything is read:
    // a property is a one-character name, its terminator and an empty value; a child a one-character type, its
    // terminator and two zero counts; an array element an empty value.
    constexpr size_t smallestPropertySize = 3;
    constexpr size_t smallestChildSize = 4;
    constexpr size_t smallestArrayElementSize = 1;

    // The payload size JUCE's reader takes for a marker whatever the value's size field says; -1 where it takes
    // the size field's word.
    int fixedPayloadSize (std::uint8_t marker) noexcept
    {
        switch (marker)
        {
            case intMarker: return 4;
            case trueMarker:
            case falseMarker: return 0;
            case doubleMarker:
            case int64Marker: return 8;
            default: return -1;
        }
    }
}

juce::ValueTree CheckedTreeReader::read (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    // Bytes after the tree are left alone, as JUCE's reader leaves them.
    if (! CheckedTreeReader (data, numBytes).readTree (1))
        return {};

    return juce::ValueTree::readFromData (data, numBytes);
}

CheckedTreeReader::CheckedTreeReader (const void* data, size_t numBytes) noexcept
    : position (static_cast<const std::uint8_t*> (data))
    , end (position + numBytes)
{
}

bool CheckedTreeReader::readTree (int depth) noexcept
{
    if (depth > maximumDepth || ! readName())
        return false;

    int numProperties = 0;

    if (! readCount (numProperties, smallestPropertySize) || numProperties > maximumPropertiesPerTree)
        return false;

    for (int i = 0; i < numProperties; ++i)
        if (! readName() || ! readValue (depth))
            return false;

    int numChildren = 0;

    if (! readCount (numChildren, smallestChildSize))
        return false;

    for (int i = 0; i < numChildren; ++i)
        if (! readTree (depth + 1))
            return false;

    return true;
}

bool CheckedTreeReader::readValue (int depth) noexcept
{
    int size = 0;

    if (! readCount (size, 1))
        return false;

    // An empty size is a void value with no marker.
    if (size == 0)
        return true;

    const auto* valueEnd = position + size;
    const auto marker = *position++;
    const auto payloadSize = size - 1;

    // JUCE reads these by their type, so a size field that disagrees would shift every byte after them.
    if (const auto fixedSize = fixedPayloadSize (marker); fixedSize >= 0)
    {
        position = valueEnd;
        return payloadSize == fixedSize;
    }

    if (marker == arrayMarker)
        return readArrayElements (depth + 1, valueEnd);

    // Text as written: its characters, then a zero byte.
    if (marker == textMarker && (payloadSize < 1 || valueEnd[-1] != 0 || ! isShortestFormUtf8 (position, (size_t) payloadSize - 1)))
        return false;

    position = valueEnd;
    return true;
}

bool CheckedTreeReader::readArrayElements (int depth, const std::uint8_t* arrayEnd) noexcept
{
    if (depth > maximumDepth)
        return false;

    // JUCE reads an array by its element count alone: the elements must fill exactly the bytes its size field gives.
    const auto* outerEnd = end;
    end = arrayEnd;
    int numElements = 0;
    auto whole = readCount (numElements, smallestArrayElementSize);

    for (int i = 0; whole && i < numElements; ++i)
        whole = readValue (depth);

    whole = whole && position == arrayEnd;
    end = outerEnd;
    return whole;
}

// A count as OutputStream::writeCompressedInt writes it: a byte giving the number of little-endian bytes that
// follow (at most 4) and the sign in its top bit. Counts are never negative, and each is held against the bytes
// left: count items of at least smallestItemSize bytes each must fit in them.
bool CheckedTreeReader::readCount (int& count, size_t smallestItemSize) noexcept
{
    if (bytesLeft() < 1)
        return false;

    const auto sizeByte = *position++;
    const auto numBytes = (size_t) (sizeByte & 0x7f);

    if ((sizeByte & 0x80) != 0 || numBytes > 4 || bytesLeft() < numBytes)
        return false;

    std::uint32_t value = 0;

    for (size_t i = 0; i < numBytes; ++i)
        value |= (std::uint32_t) position[i] << (8 * i);

    position += numBytes;

    if (value > (std::uint32_t) std::numeric_limits<int>::max() || value > bytesLeft() / smallestItemSize)
        return false;

    count = (int) value;
    return true;
}

// A type or property name: text ending in a zero byte within the bytes left, not empty, as identifiers must be.
bool CheckedTreeReader::readName() noexcept
{
    const auto* start = position;

    while (position < end && *position != 0)
        ++position;

    if (position == end || position == start || ! isShortestFormUtf8 (start, (size_t) (position - start)))
        return false;

    ++position;
    return true;
}

size_t CheckedTreeReader::bytesLeft() const noexcept
{
    return (size_t) (end - position);
}
