#include "presets/PresetFileReader.h"

#include "processor/RestoredValues.h"
#include "processor/ShortestFormUtf8.h"

#include <optional>
#include <set>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier parameterIdProperty { "id" };
    const juce::Identifier parameterValueProperty { "value" };

    // The file's bytes, or nothing when it is not a regular file or holds more than maximumSize bytes.
    std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, std::int64_t maximumSize)
    {
#if JUCE_WINDOWS
        if (! file.existsAsFile() || file.getSize() > maximumSize)
            return std::nullopt;

        juce::FileInputStream stream (file);
        juce::MemoryBlock bytes;

        if (! stream.openedOk() || stream.readIntoMemoryBlock (bytes, maximumSize + 1) > (size_t) maximumSize)
            return std::nullopt;

        return bytes;
#else
        // Opened without blocking and checked on the open descriptor: a FIFO or device would block the read, and a
        // check by name before opening could be answered by another file than the one opened.
        struct Descriptor
        {
            ~Descriptor()
            {
                if (number >= 0)
                    close (number);
            }

            const int number;
        } descriptor { open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) };

        struct stat status = {};

        if (descriptor.number < 0 || fstat (descriptor.number, &status) != 0 || ! S_ISREG (status.st_mode)
            || status.st_size > maximumSize)
            return std::nullopt;

        // One byte more than allowed is asked for, so a file that grew since the check is refused too.
        juce::MemoryBlock bytes ((size_t) maximumSize + 1);
        size_t numRead = 0;

        while (numRead < bytes.getSize())
        {
            const auto result = ::read (descriptor.number, static_cast<char*> (bytes.getData()) + numRead, bytes.getSize() - numRead);

            if (result < 0)
                return std::nullopt;

            if (result == 0)
                break;

            numRead += (size_t) result;
        }

        if (numRead > (size_t) maximumSize)
            return std::nullopt;

        bytes.setSize (numRead);
        return bytes;
#endif
    }

    // Whether JUCE's XML parser finishes on the text in bounded time and stack. It recurses once for every element
    // whose content it opens, each after a '>' that does not end an empty element ("/>"), so counting those bounds
    // its depth. It expands the entities a document type declares, also into elements and into themselves. It
    // searches the rest of the text for the ';' of every '&' in text, again and again when there is none after it.
    // And it loops for ever on a processing instruction followed by text inside an element, so the only one let
    // through is the XML declaration, before everything else.
    bool parserCanReadSafely (const juce::String& text)
    {
        if (text.containsIgnoreCase ("<!DOCTYPE") || text.lastIndexOfChar ('&') > text.lastIndexOfChar (';'))
            return false;

        if (const auto instruction = text.indexOf ("<?");
            instruction >= 0 && (instruction != text.indexOfChar ('<') || text.indexOf (instruction + 2, "<?") >= 0))
            return false;

        int openedElements = 0;
        juce::juce_wchar previous = 0;

        for (auto character = text.getCharPointer(); ! character.isEmpty();)
        {
            const auto current = character.getAndAdvance();

            if (current == '>' && previous != '/' && ++openedElements > PresetFileReader::maximumOpenedElements)
                return false;

            previous = current;
        }

        return true;
    }
}

juce::ValueTree PresetFileReader::read (const juce::File& file, const juce::Identifier& presetType,
    juce::AudioProcessorValueTreeState& parameters)
{
    const auto bytes = readRegularFile (file, maximumFileSize);

    if (! bytes.has_value())
        return {};

    // Decoded as juce::File::loadFileAsString decodes, byte-order marks included. JUCE keeps text it takes for
    // UTF-8 as it came, overlong forms and surrogates included, and compares it by the characters it decodes: an ID
    // spelt with an overlong form would match its parameter and go into the state spelt so.
    const auto text = juce::MemoryInputStream (*bytes, false).readEntireStreamAsString();

    if (! isShortestFormUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8()) || ! parserCanReadSafely (text))
        return {};

    const auto xml = juce::parseXML (text);

    if (xml == nullptr || xml->getTagName() != presetType.toString())
        return {};

    juce::ValueTree preset (presetType);
    std::set<juce::String> taken;

    // One value per parameter: elements naming it again are ignored.
    for (const auto* element : xml->getChildWithTagNameIterator (parameterType.toString()))
    {
        const auto id = element->getStringAttribute (parameterIdProperty);
        const auto* parameter = parameters.getParameter (id);

        if (parameter == nullptr || ! taken.insert (id).second || ! element->hasAttribute (parameterValueProperty))
            continue;

        if (const auto value = RestoredValues::usableStored (*parameter, element->getStringAttribute (parameterValueProperty)))
            preset.appendChild (juce::ValueTree (parameterType, { { parameterIdProperty, id }, { parameterValueProperty, *value } }), nullptr);
    }

    return preset;
}
