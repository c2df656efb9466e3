/*
 * Paints one button over and over into an off-screen image, with the button built by a factory
 * that the registration passes in. The factory runs inside paintButton because a toggle needs the
 * value tree of the processor that lives there. The registrations at the end fix the size, toggle
 * state and mouse state, which are applied before timing starts.
 */
#include "gui/ImageToggleButton.h"
#include "gui/PressButton.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Time to paint each button once at its size in the editor, in JUCE's software renderer, as the editor repaints it.
namespace
{
    using MakeButton = std::function<std::unique_ptr<juce::Button> (juce::AudioProcessorValueTreeState&)>;

    void paintButton (benchmark::State& state, const MakeButton& make, int width, int height, bool on,
        juce::Button::ButtonState mouse)
    {
        // Declared before the button, so it is destroyed after it and the value tree outlasts the
        // button that was given it.
        PluginProcessor processor;
        auto button = make (processor.valueTreeState);
        button->setSize (width, height);
        // Set after construction, so the registration's value replaces whatever state the
        // constructor left.
        button->setToggleState (on, juce::dontSendNotification);
        button->setState (mouse);

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

        // Setup stays above the loop, so an iteration times only a graphics context and one paint.
        for (auto _ : state)
        {
            juce::Graphics g (image);
            button->paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelData());
        }
    }

    MakeButton toggle (const juce::String& parameterId, int style)
    {
        // Captured by value, since the closure is called after toggle has returned.
        return [parameterId, style] (juce::AudioProcessorValueTreeState& state) { return std::make_unique<ImageToggleButton> (state, parameterId, style); };
    }

    MakeButton pressButton (int type)
    {
        // The value tree goes unused; the parameter is there to fit MakeButton.
        return [type] (juce::AudioProcessorValueTreeState&) { return std::make_unique<PressButton> (type); };
    }

    const auto clippingId = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::clippingSuffix);
}

// The size in a name is only text: 81x73 must be kept in step with the arguments 81, 73.
BENCHMARK_CAPTURE (paintButton, modeSwitchOff_81x73, toggle (ParameterIds::midSideMode, 0), 81, 73, false, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, modeSwitchOn_81x73, toggle (ParameterIds::midSideMode, 0), 81, 73, true, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, sectionSwitchOff_15x17, toggle (clippingId, 1), 15, 17, false, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, sectionSwitchOn_15x17, toggle (clippingId, 1), 15, 17, true, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, nextArrow_26x27, pressButton (PressButton::nextType), 26, 27, false, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, nextArrowOver_26x27, pressButton (PressButton::nextType), 26, 27, false, juce::Button::buttonOver)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, previousArrow_26x27, pressButton (PressButton::previousType), 26, 27, false, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, save_58x27, pressButton (PressButton::saveType), 58, 27, false, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, savePressed_58x27, pressButton (PressButton::saveType), 58, 27, false, juce::Button::buttonDown)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintButton, delete_58x27, pressButton (PressButton::deleteType), 58, 27, false, juce::Button::buttonNormal)->Unit (benchmark::kMicrosecond);
