#pragma once

#include "gui/PolledAttachment.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "support/MessageLoop.h"
#include "support/StubProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace controls
{
    using message_loop::dispatchPendingMessages;

    // Test-only parameters beside the plug-in's own: a plain 0..1 range with no interval, and a wide one whose values
    // show every kind of value text.
    inline constexpr const char* unitId = "unit";
    inline constexpr const char* wideId = "wide";

    // A parameter state and nothing else: the plug-in's 32 parameters plus the two test parameters, on a processor
    // that does no processing.
    class ParameterStateProcessor : public StubProcessor
    {
    public:
        ParameterStateProcessor()
            : state (*this, nullptr, "CorvanLimit", makeLayout())
        {
        }

        const juce::String getName() const override { return "Parameter state"; }

        juce::RangedAudioParameter& parameter (const juce::String& id) { return *state.getParameter (id); }

        // Sets a parameter as the host would, in its own units, then serves the controls as the editor's next tick does.
        void set (const juce::String& id, float value)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (value));
            PolledAttachment::refreshAll (state);
        }

        float get (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

        juce::AudioProcessorValueTreeState state;

    private:
        static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
        {
            auto layout = createParameterLayout();
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { unitId, 1 }, "Unit",
                juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { wideId, 1 }, "Wide",
                juce::NormalisableRange<float> (0.0f, 1000.0f, 0.01f),
                1.0f));
            return layout;
        }
    };

    // What a host hears of one parameter: every value write and every gesture edge, in order.
    class RecordingListener : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit RecordingListener (juce::AudioProcessorParameter& parameterToWatch)
            : parameter (parameterToWatch)
        {
            parameter.addListener (this);
        }

        ~RecordingListener() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override { events.push_back ("value"); }
        void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

        std::vector<std::string> events;

    private:
        juce::AudioProcessorParameter& parameter;
    };

    // Gives a control the bounds the editor gives it: relative bounds in a parent of the given size.
    inline void placeInParent (juce::Component& control, juce::Rectangle<int> parentBounds, float x, float y, float w,
        float h)
    {
        juce::Component parent;
        parent.setBounds (parentBounds);
        parent.addChildComponent (control);
        control.setBoundsRelative (x, y, w, h);
        parent.removeChildComponent (&control);
    }

    // The editor's main panel below its top strip, and a limiter section on it, as the editor lays them out.
    inline const juce::Rectangle<int> mainPanelBounds { 0, 38, 1250, 338 };
    inline const juce::Rectangle<int> sectionBounds { 125, 27, 1000, 287 };

    // A synthetic mouse event on a component, in its own coordinates.
    inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
        juce::ModifierKeys mods, juce::Point<float> downPosition,
        juce::Time time = juce::Time::getCurrentTime())
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
            &component, &component, time, downPosition, time, 1, position != downPosition };
    }

    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    inline const juce::ModifierKeys ctrlLeftButton { juce::ModifierKeys::leftButtonModifier
                                                     | juce::ModifierKeys::ctrlModifier };
    inline const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
} // namespace controls
