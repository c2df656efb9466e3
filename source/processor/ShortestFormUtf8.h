#pragma once

#include <cstddef>

// Whether bytes from outside are text that JUCE holds and writes back as the same bytes: well-formed UTF-8 in its
// shortest form (no overlong sequence, no surrogate, nothing above U+10FFFF) without a zero character. JUCE's own
// check lets overlong forms through; it then counts their bytes as the shortest form's, so a name holding one is
// written back cut short and the next chunk no longer reads.
bool isShortestFormUtf8 (const void* text, size_t numBytes) noexcept;
