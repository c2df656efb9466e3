/*
 * Binds a slider to a parameter and paints it as one frame of a filmstrip, with the value printed
 * on top for the medium type. The constructor picks the strip, lets the base class attach the
 * parameter, then copies the slider's range into the look-and-feel. At each paint,
 * drawRotarySlider turns the slider's value into a proportion, which picks the frame and yields
 * the text.
 */
#include "gui/RotaryKnob.h"

#include <BinaryData.h>

namespace
{
    const juce::Colour valueTextColour { 0xff78c896 };
    constexpr float valueTextHeightRatio = 0.21f;

    struct Filmstrip
    {
        const char* data;
        int size;
        bool showsValueText;
    };

    Filmstrip filmstripForType (int type)
    {
        switch (type)
        {
            case RotaryKnob::bigType:
                return { BinaryData::big_corvan_png, BinaryData::big_corvan_pngSize, false };
            case RotaryKnob::mediumType:
                return { BinaryData::medium_corvan_png, BinaryData::medium_corvan_pngSize, true };
            default:
                jassert (type == RotaryKnob::dryWetType);
                return { BinaryData::Analog_Slider_128_png, BinaryData::Analog_Slider_128_pngSize, false };
        }
    }

    // The value as the knob prints it: rounded to one decimal, without a trailing ".0".
    juce::String valueText (float value)
    {
        return juce::String (juce::String (value, 1).getDoubleValue());
    }
} // namespace

RotaryKnob::RotaryKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int type)
{
    auto strip = filmstripForType (type);
    rotaryLookAndFeel.filmstrip = ScaledFilmstrip (strip.data, strip.size);
    rotaryLookAndFeel.showValueText = strip.showsValueText;

    attachment = bindTo (state, parameterId, juce::Slider::RotaryHorizontalVerticalDrag, rotaryLookAndFeel);

    // Must follow bindTo: until the attachment exists, the slider still has its default range.
    rotaryLookAndFeel.range = juce::NormalisableRange<float> ((float) getMinimum(), (float) getMaximum(),
        (float) getInterval(), (float) getSkewFactor(),
        isSymmetricSkew());
}

RotaryKnob::~RotaryKnob()
{
    // The look-and-feel is a member and dies before the Slider base, which must not keep pointing
    // at it.
    setLookAndFeel (nullptr);
}

void RotaryKnob::RotaryLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float,
    float, float, juce::Slider& slider)
{
    auto value = slider.getValue();
    // Without skew the proportion is linear: -7.5 in a range of -30 to 0 gives 22.5 / 30 = 0.75.
    // With skew, the copied range applies the curve.
    auto proportion = slider.getSkewFactor() == 1.0
                          ? (value - slider.getMinimum()) / (slider.getMaximum() - slider.getMinimum())
                          : (double) range.convertTo0to1 ((float) value);

    if (filmstrip.isValid())
    {
        // Rounded up, so that any value above the minimum moves the knob off its first frame.
        auto frame = (int) std::ceil ((double) (filmstrip.getNumFrames() - 1) * proportion);
        // With 101 frames, a proportion of 0.001 gives ceil (0.1) = frame 1, and 1.0 gives the
        // last, frame 100.
        filmstrip.drawFrame (g, frame, width, height);
    }

    if (showValueText)
    {
        g.setColour (valueTextColour);
        g.setFont (g.getCurrentFont().withHeight (valueTextHeightRatio * (float) height));
        g.drawFittedText (valueText (range.convertFrom0to1 ((float) proportion)), slider.getLocalBounds(),
            juce::Justification::centred, 1, 0.0f);
    }
}
