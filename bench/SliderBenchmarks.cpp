#include "gui/HorizontalSlider.h"
#include "gui/HorizontalThresholdSlider.h"
#include "gui/RotaryKnob.h"
#include "gui/TextSlider.h"
#include "gui/ThresholdSlider.h"
#include "gui/VerticalSlider.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

// Time of one paint of each slider control at the size the editor gives it, in JUCE's software renderer, with its
// parameter at mid-travel.
namespace
{
    using State = juce::AudioProcessorValueTreeState;

    struct ControlAtEditorSize
    {
        const char* name;
        juce::String parameterId;
        std::function<std::unique_ptr<juce::Component> (State&, const juce::String&)> make;
        int width, height;
    };

    juce::String stereo (const char* suffix)
    {
        return ParameterIds::section (ParameterIds::stereoPrefix, suffix);
    }

    template <typename Control, typename... Extra>
    auto maker (Extra... extra)
    {
        return [=] (State& state, const juce::String& id) { return std::make_unique<Control> (state, id, extra...); };
    }

    void paintControl (benchmark::State& state, const ControlAtEditorSize& c)
    {
        PluginProcessor processor;
        auto& parameters = processor.getValueTreeState();
        parameters.getParameter (c.parameterId)->setValueNotifyingHost (0.5f);

        auto control = c.make (parameters, c.parameterId);
        control->setSize (c.width, c.height);

        juce::Image image (juce::Image::ARGB, c.width, c.height, true, juce::SoftwareImageType());
        juce::Graphics g (image);

        for (auto _ : state)
        {
            control->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelData());
        }
    }

    // Sizes at the editor's 1250 x 375: knobs, label and threshold line in a 1000 x 287 section, gain faders in the
    // 1250 x 338 main panel, threshold markers over the section's 300 x 14 level meter, the label's 100 x 25 pop-up.
    const bool registered = [] {
        const ControlAtEditorSize controls[] {
            { "paint/bigKnob/65x65", stereo ("Thresh"), maker<RotaryKnob> (RotaryKnob::bigType), 65, 65 },
            { "paint/mediumKnob/52x52", stereo ("Attack"), maker<RotaryKnob> (RotaryKnob::mediumType), 52, 52 },
            { "paint/dryWetKnob/63x57", stereo ("DryWet"), maker<RotaryKnob> (RotaryKnob::dryWetType), 63, 57 },
            { "paint/gainFader/12x247", ParameterIds::inGain, maker<VerticalSlider>(), 12, 247 },
            { "paint/thresholdLine/237x198", stereo ("Thresh"), maker<ThresholdSlider>(), 237, 198 },
            { "paint/thresholdMarker/300x6", stereo ("Thresh"), maker<HorizontalThresholdSlider>(), 300, 6 },
            { "paint/valueLabel/80x29", stereo ("SideChainFrequency"), maker<TextSlider>(), 80, 29 },
            { "paint/popupSlider/100x11", stereo ("SideChainFrequency"), maker<HorizontalSlider>(), 100, 11 },
        };

        for (const auto& c : controls)
            benchmark::RegisterBenchmark (c.name, paintControl, c)->Unit (benchmark::kMicrosecond);

        return true;
    }();
}
