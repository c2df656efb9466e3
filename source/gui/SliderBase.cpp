#include "gui/SliderBase.h"

#include <cmath>

SliderBase::SliderBase()
{
    // No user key swaps into velocity mode, so Ctrl and Alt keep the drag absolute.
    setVelocityModeParameters (1.0, 1, 0.0, false);
}

std::unique_ptr<SliderAttachment> SliderBase::bindTo (juce::AudioProcessorValueTreeState& state,
    const juce::String& parameterId, SliderStyle style,
    juce::LookAndFeel& look)
{
    setSliderStyle (style);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    auto attachment = std::make_unique<SliderAttachment> (state, parameterId, *this);
    setLookAndFeel (&look);
    return attachment;
}

void SliderBase::mouseDown (const juce::MouseEvent& e)
{
    useSensitivityFor (e.mods);
    juce::Slider::mouseDown (e);

    dragProportion = valueToProportionOfLength (getValue());
    lastDragPosition = e.position;
}

void SliderBase::mouseDrag (const juce::MouseEvent& e)
{
    // The framework measures a drag from the mouse-down point, so a sensitivity changed mid-drag would rescale
    // the whole drag and make the value jump; each move is taken from the previous event instead.
    if (! (dragInProgress && dragsByDistance()))
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    dragProportion += (double) dragDistance (lastDragPosition, e.position) / (double) getMouseDragSensitivity();
    lastDragPosition = e.position;

    auto value = proportionOfLengthToValue (juce::jlimit (0.0, 1.0, dragProportion));
    setValue (snapValue (value, absoluteDrag), juce::sendNotificationSync);
}

void SliderBase::mouseUp (const juce::MouseEvent& e)
{
    // With Ctrl still held the fine rate stays until Ctrl is released.
    if (! e.mods.isCtrlDown())
        setMouseDragSensitivity (dragSensitivity);

    juce::Slider::mouseUp (e);
}

void SliderBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! takesFineWheelStep (e))
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    // The plain step's direction and a fraction of its size: the wheel read as the framework reads it, and the
    // step taken along the travel, so that it stays smaller than the plain one on skewed and scaled controls too.
    const auto amount = (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY)
                        * (wheel.isReversed ? -1.0f : 1.0f);
    const auto value = getValue();
    const auto proportion = valueToProportionOfLength (value) + (double) amount * dragSensitivity / fineDragSensitivity;
    const auto delta = proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion)) - value;

    if (delta == 0.0)
        return;

    // At least one interval, as the plain step, so that a small turn is not snapped back to where it started.
    const auto newValue = value + juce::jmax (getInterval(), std::abs (delta)) * (delta < 0.0 ? -1.0 : 1.0);

    // One write inside one gesture, so that automation records a single step.
    ScopedDragNotification gesture (*this);
    setValue (newValue, juce::sendNotificationSync);
}

void SliderBase::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    useSensitivityFor (modifiers);
}

void SliderBase::startedDragging()
{
    dragInProgress = true;
}

void SliderBase::stoppedDragging()
{
    dragInProgress = false;
}

void SliderBase::useSensitivityFor (const juce::ModifierKeys& modifiers)
{
    setMouseDragSensitivity (modifiers.isCtrlDown() ? fineDragSensitivity : dragSensitivity);
}

bool SliderBase::dragsByDistance() const
{
    switch (getSliderStyle())
    {
        case RotaryHorizontalDrag:
        case RotaryVerticalDrag:
        case RotaryHorizontalVerticalDrag:
            return true;
        case LinearHorizontal:
        case LinearVertical:
            return ! getSliderSnapsToMousePosition();
        default:
            return false;
    }
}

float SliderBase::dragDistance (juce::Point<float> from, juce::Point<float> to) const
{
    auto rightwards = to.x - from.x;
    auto upwards = from.y - to.y;

    switch (getSliderStyle())
    {
        case RotaryHorizontalDrag:
        case LinearHorizontal:
            return rightwards;
        case RotaryVerticalDrag:
        case LinearVertical:
            return upwards;
        default:
            return rightwards + upwards;
    }
}

bool SliderBase::takesFineWheelStep (const juce::MouseEvent& e) const
{
    // The same conditions as the plain wheel step; a held button would nest a second gesture inside the drag's.
    return e.mods.isCtrlDown() && isEnabled() && isScrollWheelEnabled() && getMaximum() > getMinimum()
           && ! e.mods.isAnyMouseButtonDown();
}
