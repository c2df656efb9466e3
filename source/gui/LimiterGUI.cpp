/*
 * Builds one section's controls for its parameter prefix, lays them out in shares of the section's
 * size and ties the threshold markers to the level meter's scale. The big knob, the threshold
 * slider and both meter markers are bound to the same threshold parameter, so moving one moves the
 * others through it. The constructor creates the controls before resized can run, since resized
 * dereferences them unchecked.
 */
#include "gui/LimiterGUI.h"

#include "gui/HorizontalThresholdSlider.h"
#include "gui/ImageToggleButton.h"
#include "gui/RotaryKnob.h"
#include "gui/TextSlider.h"
#include "gui/ThresholdSlider.h"
#include "processor/ParameterIds.h"

namespace
{
    // Share of the level meter's height that each threshold marker covers, over one channel's bar.
    constexpr float markerShareOfMeter = 0.4f;
} // namespace

const char* LimiterGUI::prefixOf (int sectionNumber)
{
    using namespace ParameterIds;
    // Checked in debug builds only; in a release build a number other than 0 or 1 gives the side
    // prefix.
    jassert (sectionNumber >= 0 && sectionNumber <= 2);
    return sectionNumber == 0 ? stereoPrefix : (sectionNumber == 1 ? midPrefix : sidePrefix);
}

LimiterGUI::LimiterGUI (juce::AudioProcessorValueTreeState& state, int sectionNumber,
    const std::atomic<float>& leftLevel, const std::atomic<float>& rightLevel)
    : levelMeter (leftLevel, rightLevel)
{
    using namespace ParameterIds;
    const auto* prefix = prefixOf (sectionNumber);
    // Joins this section's prefix to a suffix, so the same lines below serve stereo, mid and side.
    const auto id = [prefix] (const char* suffix) { return section (prefix, suffix); };

    threshKnob = std::make_unique<RotaryKnob> (state, id (threshSuffix), RotaryKnob::bigType);
    ceilingKnob = std::make_unique<RotaryKnob> (state, id (ceilingSuffix), RotaryKnob::bigType);
    attackKnob = std::make_unique<RotaryKnob> (state, id (attackSuffix), RotaryKnob::mediumType);
    releaseKnob = std::make_unique<RotaryKnob> (state, id (releaseSuffix), RotaryKnob::mediumType);
    widthKnob = std::make_unique<RotaryKnob> (state, id (widthSuffix), RotaryKnob::mediumType);
    dryWetKnob = std::make_unique<RotaryKnob> (state, id (dryWetSuffix), RotaryKnob::dryWetType);
    clippingButton = std::make_unique<ImageToggleButton> (state, id (clippingSuffix), ImageToggleButton::smallStyle);
    autoGainButton = std::make_unique<ImageToggleButton> (state, id (autoGainSuffix), ImageToggleButton::smallStyle);
    sideChainFrequencySlider = std::make_unique<TextSlider> (state, id (sideChainFrequencySuffix));
    thresholdSlider = std::make_unique<ThresholdSlider> (state, id (threshSuffix));
    meterThresholdTop = std::make_unique<HorizontalThresholdSlider> (state, id (threshSuffix));
    meterThresholdBottom = std::make_unique<HorizontalThresholdSlider> (state, id (threshSuffix));

    // Bottom to top: the markers lie over the meter and take its mouse input.
    for (auto* child : std::initializer_list<juce::Component*> { threshKnob.get(), ceilingKnob.get(), attackKnob.get(),
             releaseKnob.get(), widthKnob.get(), dryWetKnob.get(),
             clippingButton.get(), autoGainButton.get(),
             sideChainFrequencySlider.get(), thresholdSlider.get(),
             &levelMeter, meterThresholdTop.get(),
             meterThresholdBottom.get() })
        addAndMakeVisible (child);
}

// Defined here because the header only forward-declares the control types, and unique_ptr needs
// them complete to delete them.
LimiterGUI::~LimiterGUI() = default;

void LimiterGUI::resized()
{
    threshKnob->setBoundsRelative (0.0195f, 0.16f, 0.065f, 0.225f);
    ceilingKnob->setBoundsRelative (0.138f, 0.16f, 0.065f, 0.225f);
    attackKnob->setBoundsRelative (0.013f, 0.717f, 0.052f, 0.18f);
    releaseKnob->setBoundsRelative (0.086f, 0.72f, 0.052f, 0.18f);
    widthKnob->setBoundsRelative (0.159f, 0.717f, 0.052f, 0.18f);
    dryWetKnob->setBoundsRelative (0.9034f, 0.75f, 0.063f, 0.2f);
    clippingButton->setBoundsRelative (0.13f, 0.512f, 0.015f, 0.06f);
    autoGainButton->setBoundsRelative (0.037f, 0.512f, 0.015f, 0.06f);
    sideChainFrequencySlider->setBoundsRelative (0.771f, 0.8315f, 0.08f, 0.1f);
    thresholdSlider->setBoundsRelative (0.605f, 0.01f, 0.237f, 0.69f);
    // Placed before the markers, whose bounds and scale are derived from it.
    levelMeter.setBoundsRelative (0.282f, 0.18f, 0.3f, 0.05f);

    // From the meter's new bounds, so the markers never lag behind it.
    const auto meter = levelMeter.getBounds();
    // A meter 16 pixels high gives markers of 6: one over rows 0 to 5, the other over rows 10 to
    // 15. The limit keeps a marker from growing taller than the meter.
    const auto markerHeight = juce::jmin (meter.getHeight(), juce::roundToInt ((float) meter.getHeight() * markerShareOfMeter));
    meterThresholdTop->setBounds (meter.withHeight (markerHeight));
    // Trimming from the top lines up the lower edges. Both markers keep the meter's x and width,
    // so the shift applied to the scale below comes out as 0.
    meterThresholdBottom->setBounds (meter.withTrimmedTop (meter.getHeight() - markerHeight));

    // The markers show the threshold where the meter shows that level.
    for (auto* marker : { meterThresholdTop.get(), meterThresholdBottom.get() })
        marker->setDecibelScale (levelMeter.getDecibelScale().movedBy ((float) (meter.getX() - marker->getX())));
}
