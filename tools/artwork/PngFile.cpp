/*
 * Encodes images to PNG files and decodes them back, reporting failure as false or a null image.
 */
#include "PngFile.h"

namespace artwork
{
    bool PngFile::write (const juce::Image& image, const juce::File& file)
    {
        juce::MemoryOutputStream encoded;

        if (! juce::PNGImageFormat().writeImageToStream (image, encoded))
            return false;

        // Reached only after encoding succeeded, so a failed encode leaves the existing file
        // alone.
        return file.replaceWithData (encoded.getData(), encoded.getDataSize());
    }

    juce::Image PngFile::read (const juce::File& file)
    {
        juce::FileInputStream stream (file);
        return stream.openedOk() ? juce::PNGImageFormat().decodeImage (stream) : juce::Image();
    }
} // namespace artwork
