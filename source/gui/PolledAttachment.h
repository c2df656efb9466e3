#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A control's binding to one parameter that never listens to the parameter: the editor's timer calls refreshAll once
// per tick, and each control then shows its parameter's value if it moved since the last tick. A host that changes
// parameters on its audio thread thus runs nothing of the editor there, and a control follows a parameter that
// changes every block at most once per tick. Changes made through the control go to the host at once.
// Message thread only.
class PolledAttachment
{
public:
    virtual ~PolledAttachment();

    // Brings every control bound to a parameter of this state up to date.
    static void refreshAll (const juce::AudioProcessorValueTreeState& state);

protected:
    // An ID that names no parameter binds nothing.
    PolledAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    // Shows a value, in the parameter's units, on the control; what the control reports meanwhile is not sent back.
    virtual void show (float value) = 0;

    // Shows the parameter's value now, whether or not it moved; for the end of a subclass's constructor.
    void showCurrentValue();

    // A value in the parameter's units, sent to the host when the parameter does not hold it already.
    void send (float value);
    void sendAsGesture (float value);
    void beginGesture();
    void endGesture();

    juce::RangedAudioParameter* const parameter;

private:
    void refresh();

    const juce::AudioProcessorValueTreeState& boundState;
    float knownValue = 0.0f; // normalised, as the control last showed or sent it
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (PolledAttachment)
};
