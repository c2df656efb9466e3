/*
 * Builds an on/off button from a pair of embedded images picked by style number. The constructor
 * fetches the pair, ties the button to its parameter if that exists, and hands the images to the
 * base button, which then shows the one for its toggle state.
 */
#include "gui/ImageToggleButton.h"

#include <BinaryData.h>

namespace
{
    struct SwitchImages
    {
        juce::Image off, on;
    };

    SwitchImages imagesOfStyle (int style)
    {
        // The cache hands back the already decoded image when several buttons ask for the same
        // data.
        const auto load = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

        if (style == ImageToggleButton::largeStyle)
            return { load (BinaryData::toggle_02_png, BinaryData::toggle_02_pngSize),
                load (BinaryData::toggle_01_png, BinaryData::toggle_01_pngSize) };

        if (style == ImageToggleButton::smallStyle)
            return { load (BinaryData::smallToggleOff_png, BinaryData::smallToggleOff_pngSize),
                load (BinaryData::smallToggleOn_png, BinaryData::smallToggleOn_pngSize) };

        // An unknown style gives two null images, so the constructor sets no pictures.
        return {};
    }
}

ImageToggleButton::ImageToggleButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
    int imageStyle)
    : juce::DrawableButton ("imageToggleButton", juce::DrawableButton::ImageStretched)
{
    const auto images = imagesOfStyle (imageStyle);

    // An ID that names no parameter leaves the switch unbound rather than binding it to nothing.
    if (parameterId.isNotEmpty() && state.getParameter (parameterId) != nullptr)
        attachment = std::make_unique<ButtonAttachment> (state, parameterId, *this);

    // Only the normal and normal-on images: the switch shows its state, never the mouse.
    if (images.off.isValid())
    {
        // These can be locals because setImages keeps its own copies.
        const juce::DrawableImage off (images.off), on (images.on);
        setImages (&off, nullptr, nullptr, nullptr, &on, nullptr, nullptr, nullptr);
    }

    // Otherwise the look-and-feel could fill a background behind the image.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Without this a click would leave the on/off state as it was.
    setClickingTogglesState (true);
}

ImageToggleButton::~ImageToggleButton() = default;
