/*
 * Ties a slider, a button and a combo box each to one plug-in parameter. A constructor first puts
 * the parameter's current value on the control and only then registers as its listener, so this
 * first update does not come back as a user's edit. From then on show() sets the control from a
 * parameter value, and the control's callbacks pass its changes to the parameter. Where the
 * parameter is null, the constructor returns early and leaves the control as it was.
 */
#include "gui/ControlAttachments.h"

namespace
{
    // The parameter's mapping for a slider range that may have other ends: each call moves the copy's ends to those the
    // slider passes, so the range's own functions stay shared and nothing is copied per call.
    juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
    {
        auto range = parameter.getNormalisableRange();

        // The lambda owns its copy of the range and is mutable because each call overwrites that
        // copy's ends before converting.
        auto from0to1 = [range] (double start, double end, double proportion) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.convertFrom0to1 ((float) proportion);
        };

        auto to0to1 = [range] (double start, double end, double value) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.convertTo0to1 ((float) value);
        };

        auto snap = [range] (double start, double end, double value) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.snapToLegalValue ((float) value);
        };

        juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (from0to1),
            std::move (to0to1), std::move (snap) };
        // The constructor taking functions leaves interval and skew at their defaults. The
        // functions do the mapping, but the slider still reads the interval, for instance to
        // choose its number of decimal places.
        sliderRange.interval = (double) range.interval;
        sliderRange.skew = (double) range.skew;
        sliderRange.symmetricSkew = range.symmetricSkew;
        return sliderRange;
    }

    // A slider's own value, told to its listeners (the slider itself) at once. The framework's default posts a message
    // for every change, so that a control following automation would cost a message-loop round trip at every tick.
    class ImmediateValueSource : public juce::Value::ValueSource
    {
    public:
        explicit ImmediateValueSource (const juce::var& initialValue)
            : value (initialValue)
        {
        }

        juce::var getValue() const override { return value; }

        void setValue (const juce::var& newValue) override
        {
            // The type counts too, so an int 1 replaces a double 1.0. An equal value of the same
            // type notifies nobody.
            if (! newValue.equalsWithSameType (value))
            {
                // Stored before the message goes out, because listeners called synchronously read
                // it back through getValue().
                value = newValue;
                sendChangeMessage (true);
            }
        }

    private:
        juce::var value;
    };
} // namespace

//==============================================================================
SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
    juce::Slider& sliderToBind)
    : PolledAttachment (state, parameterId)
    , slider (sliderToBind)
{
    if (parameter == nullptr)
        return;

    // Starts from the slider's present value, so the swap itself changes nothing. The Value shares
    // ownership of the source by reference count.
    slider.getValueObject().referTo (juce::Value (new ImmediateValueSource (slider.getValue())));

    auto& bound = *parameter;
    // Text becomes a proportion first, then a real value: on a linear range of 0 to 10, "5" gives
    // 0.5 and then 5. Both lambdas hold a reference to the parameter and stay on the slider after
    // this attachment is gone, so the parameter must outlive their use.
    slider.valueFromTextFunction = [&bound] (const juce::String& text) { return (double) bound.convertFrom0to1 (bound.getValueForText (text)); };
    slider.textFromValueFunction = [&bound] (double value) { return bound.getText (bound.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, (double) bound.convertFrom0to1 (bound.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeOf (bound));

    showCurrentValue();
    // setValue() does not call this when the value is unchanged, so a slider already at the
    // parameter's value would otherwise miss its first update.
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
}

void SliderAttachment::show (float value)
{
    // A changed value reaches sliderValueChanged() before setValue() returns.
    slider.setValue ((double) value, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    send ((float) slider.getValue());
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    // A drag sends many values between this call and endGesture(), whereas the button and the
    // combo box send each change as a gesture of its own.
    beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    endGesture();
}

//==============================================================================
ButtonAttachment::ButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
    juce::Button& buttonToBind)
    : PolledAttachment (state, parameterId)
    , button (buttonToBind)
{
    if (parameter == nullptr)
        return;

    showCurrentValue();
    button.addListener (this);
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener (this);
}

void ButtonAttachment::show (float value)
{
    button.setToggleState (value >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    sendAsGesture (button.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
ComboBoxAttachment::ComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
    juce::ComboBox& comboBoxToBind)
    : PolledAttachment (state, parameterId)
    , comboBox (comboBoxToBind)
{
    if (parameter == nullptr)
        return;

    // The items must already be in the box, since show() scales by their number.
    showCurrentValue();
    comboBox.addListener (this);
}

ComboBoxAttachment::~ComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void ComboBoxAttachment::show (float value)
{
    // Spreads the items evenly over the normalised range: with four items on a linear 0 to 3,
    // value 2 gives 2/3 * 3, item 2. Rounding absorbs float error that could land just below a
    // whole index.
    const auto index = juce::roundToInt (parameter->convertTo0to1 (value) * (float) (comboBox.getNumItems() - 1));

    if (index != comboBox.getSelectedItemIndex())
        comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    const auto numItems = comboBox.getNumItems();
    // The inverse of show(): item 2 of four gives 2/3. A single item would divide by zero, so it
    // maps to the range's start.
    const auto proportion = numItems > 1 ? (float) comboBox.getSelectedItemIndex() / (float) (numItems - 1) : 0.0f;
    sendAsGesture (parameter->convertFrom0to1 (proportion));
}
