#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <string>
#include <vector>

// State chunks no host of ours would write, as a damaged or hostile project could hand them to the plug-in. They
// use only JUCE's core, so tests of the processor and tests of the built binaries share them.
namespace hostilechunks
{
    inline juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (const auto value : values)
        {
            const auto byte = (char) value;
            block.append (&byte, 1);
        }

        return block;
    }

    inline juce::MemoryBlock concatenated (std::initializer_list<juce::MemoryBlock> parts)
    {
        juce::MemoryBlock block;

        for (const auto& part : parts)
            block.append (part.getData(), part.getSize());

        return block;
    }

    // A name as the binary form writes it: its characters and a zero byte.
    inline juce::MemoryBlock name (const char* text)
    {
        return juce::MemoryBlock (text, std::strlen (text) + 1);
    }

    inline juce::MemoryBlock repeated (const juce::MemoryBlock& part, int times)
    {
        juce::MemoryBlock block;

        for (int i = 0; i < times; ++i)
            block.append (part.getData(), part.getSize());

        return block;
    }

    // Trees "a", each holding the next, levels deep in all.
    inline juce::MemoryBlock nestedTrees (int levels)
    {
        return concatenated ({ repeated (bytes ({ 'a', 0, 0, 1, 1 }), levels - 1), bytes ({ 'a', 0, 0, 0 }) });
    }

    // A tree "CorvanLimit" whose one property holds an array holding an array, levels deep, every size field right.
    inline juce::MemoryBlock nestedArrays (int levels)
    {
        // Each level is its size field, the array marker and a count of one, around the level inside it; the
        // innermost is an empty value, one zero byte.
        std::vector<int> payloadSizes;
        int innerSize = 1;

        for (int level = 0; level < levels; ++level)
        {
            const auto payloadSize = 3 + innerSize;
            juce::MemoryOutputStream sizeField;
            sizeField.writeCompressedInt (payloadSize);
            payloadSizes.push_back (payloadSize);
            innerSize = (int) sizeField.getDataSize() + payloadSize;
        }

        juce::MemoryOutputStream stream;
        stream << name ("CorvanLimit") << bytes ({ 1, 1, 'x', 0 });

        for (auto size = payloadSizes.rbegin(); size != payloadSizes.rend(); ++size)
        {
            stream.writeCompressedInt (*size);
            stream << bytes ({ 7, 1, 1 });
        }

        stream << bytes ({ 0, 0 }); // the empty value, then no children
        return stream.getMemoryBlock();
    }

    // A tree "CorvanLimit" with this many properties, each with a name of its own and an empty value.
    inline juce::MemoryBlock manyProperties (int count)
    {
        juce::MemoryOutputStream stream;
        stream << name ("CorvanLimit");
        stream.writeCompressedInt (count);

        for (int i = 0; i < count; ++i)
        {
            stream.writeString ("p" + juce::String (i));
            stream.writeCompressedInt (0);
        }

        stream.writeCompressedInt (0);
        return stream.getMemoryBlock();
    }

    struct Case
    {
        std::string label;
        juce::MemoryBlock chunk;
    };

    // Chunks that are not one whole tree within the reader's bounds; restoring one must change nothing.
    // ownChunk is a chunk the plug-in saved itself.
    inline std::vector<Case> unreadableChunks (const juce::MemoryBlock& ownChunk)
    {
        const auto root = name ("CorvanLimit");
        const auto maximumCount = bytes ({ 4, 0xff, 0xff, 0xff, 0x7f }); // 2^31 - 1

        return {
            { "trees nested 50000 deep", nestedTrees (50001) },
            { "a property count of 2^31 - 1 and nothing after it", concatenated ({ root, maximumCount }) },
            { "an array claiming 2^31 - 1 elements", concatenated ({ root, bytes ({ 1, 1, 'x', 0, 1, 2, 7 }), maximumCount }) },
            { "a child count of 2^31 - 1", concatenated ({ root, bytes ({ 0 }), maximumCount }) },
            { "a text value claiming 2^31 - 1 bytes", concatenated ({ root, bytes ({ 1, 1, 'x', 0 }), maximumCount, bytes ({ 5, 'y', 0 }) }) },
            { "binary data claiming 2^31 - 1 bytes", concatenated ({ root, bytes ({ 1, 1, 'x', 0 }), maximumCount, bytes ({ 8 }) }) },
            { "arrays nested 50000 deep", nestedArrays (50000) },
            { "200000 properties in one tree", manyProperties (200000) },
            { "a negative count", concatenated ({ root, bytes ({ 0x81, 1, 0 }) }) },
            { "a count of more than four bytes", concatenated ({ root, bytes ({ 5, 1, 0, 0, 0, 0, 0 }) }) },
            { "an integer whose size says 3 bytes", concatenated ({ root, bytes ({ 1, 1, 'x', 0, 1, 3, 1, 0, 0, 0, 0 }) }) },
            { "a property without a name", concatenated ({ root, bytes ({ 1, 1, 0, 1, 1, 2, 0 }) }) },
            { "a child without a type", concatenated ({ root, bytes ({ 0, 1, 1, 0, 0, 0 }) }) },
            { "a type that is not UTF-8", concatenated ({ bytes ({ 'C', 0xe0, 0xe1, 'x', 0 }), bytes ({ 0, 0 }) }) },
            { "an overlong zero in a property name", concatenated ({ root, bytes ({ 1, 1, 'x', 0xc0, 0x80, 0, 0, 0 }) }) },
            // JUCE writes this type back cut short, so a chunk saved after it would be refused and edits since lost.
            { "a type that is an overlong form of r", bytes ({ 0xc1, 0xb2, 0, 0, 0 }) },
            { "an overlong three-byte form in a text", concatenated ({ root, bytes ({ 1, 1, 'x', 0, 1, 5, 5, 0xe0, 0x81, 0xb2, 0, 0 }) }) },
            { "a surrogate in a text", concatenated ({ root, bytes ({ 1, 1, 'x', 0, 1, 5, 5, 0xed, 0xa0, 0x80, 0, 0 }) }) },
            { "a character above U+10FFFF in a property name", concatenated ({ root, bytes ({ 1, 1, 'x', 0xf4, 0x90, 0x80, 0x80, 0, 0, 0 }) }) },
            { "an overlong form in a child's type", concatenated ({ root, bytes ({ 0, 1, 1, 'P', 0xc1, 0x81, 0, 0, 0 }) }) },
            { "text without its terminating zero", concatenated ({ root, bytes ({ 1, 1, 'x', 0, 1, 3, 5, 'a', 'b', 0 }) }) },
            { "a type without its terminating zero", juce::MemoryBlock ("CorvanLimit", 11) },
            { "the plug-in's own chunk cut one byte short", juce::MemoryBlock (ownChunk.getData(), ownChunk.getSize() - 1) },
            { "the plug-in's own chunk cut in half", juce::MemoryBlock (ownChunk.getData(), ownChunk.getSize() / 2) },
        };
    }

    // The chunk with the "value" of the parameter's "PARAM" child replaced; the chunk must be one the plug-in saved.
    inline juce::MemoryBlock withParameterValue (const juce::MemoryBlock& chunk, const juce::String& parameterId, const juce::var& value)
    {
        auto tree = juce::ValueTree::readFromData (chunk.getData(), chunk.getSize());
        tree.getChildWithProperty ("id", parameterId).setProperty ("value", value, nullptr);
        juce::MemoryOutputStream stream;
        tree.writeToStream (stream);
        return stream.getMemoryBlock();
    }
}
