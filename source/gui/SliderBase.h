#pragma once

#include "gui/ControlAttachments.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The base of the editor's parameter sliders: a full-range drag takes 250 pixels, or 5000 with Ctrl held for fine
// adjustment, and Ctrl with the wheel moves the value in small steps. Drags always follow the mouse by distance or
// position, never by its speed.
class SliderBase : public juce::Slider
{
public:
    ~SliderBase() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

protected:
    SliderBase();

    // Binds the slider to one parameter in the steps every slider of the editor takes: the style and no text box
    // first, so that the attachment meets the slider as it is drawn, then the attachment, then the look-and-feel.
    // The subclass keeps both and detaches the look-and-feel in its destructor.
    std::unique_ptr<SliderAttachment> bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
        SliderStyle style, juce::LookAndFeel& look);

private:
    void startedDragging() override;
    void stoppedDragging() override;

    void useSensitivityFor (const juce::ModifierKeys& modifiers);
    bool dragsByDistance() const;
    float dragDistance (juce::Point<float> from, juce::Point<float> to) const;
    bool takesFineWheelStep (const juce::MouseEvent& e) const;

    // Pixels of mouse travel for a full-range drag; their ratio also sets the Ctrl wheel step.
    int dragSensitivity = 250;
    int fineDragSensitivity = 5000;

    // The drag in progress, kept as an unsnapped proportion so that fine moves smaller than the parameter's
    // interval still add up, and advanced from the previous event so that Ctrl changes only the rate from then on.
    bool dragInProgress = false;
    double dragProportion = 0.0;
    juce::Point<float> lastDragPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBase)
};
