#include "processor/ShortestFormUtf8.h"

#include <cstdint>

// The well-formed byte sequences of the Unicode standard: a lead byte gives the length, and the second byte's range
// is narrowed after the leads whose shortest form, surrogate or U+10FFFF limit it decides.
bool isShortestFormUtf8 (const void* text, size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t length = 0;
        std::uint8_t lowest = 0x80, highest = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4;
        else
            return false;

        if (lead == 0xe0)
            lowest = 0xa0;
        else if (lead == 0xed)
            highest = 0x9f;
        else if (lead == 0xf0)
            lowest = 0x90;
        else if (lead == 0xf4)
            highest = 0x8f;

        if (numBytes - i < length || bytes[i + 1] < lowest || bytes[i + 1] > highest)
            return false;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}
