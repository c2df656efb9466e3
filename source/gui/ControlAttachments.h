#pragma once

#include "gui/PolledAttachment.h"

// The editor's three kinds of control binding, each served by the editor's timer (see PolledAttachment).

// Gives the slider the parameter's range, mapping and texts, and sends the user's drags to the host as gestures.
class SliderAttachment : public PolledAttachment
    , private juce::Slider::Listener
{
public:
    SliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~SliderAttachment() override;

private:
    void show (float value) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
};

// The button's toggle state is on for a parameter value of at least 0.5; each click is one gesture.
class ButtonAttachment : public PolledAttachment
    , private juce::Button::Listener
{
public:
    ButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~ButtonAttachment() override;

private:
    void show (float value) override;
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
};

// The box's items spread evenly over the parameter's range, the first at its start; each choice is one gesture.
class ComboBoxAttachment : public PolledAttachment
    , private juce::ComboBox::Listener
{
public:
    ComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
        juce::ComboBox& comboBox);
    ~ComboBoxAttachment() override;

private:
    void show (float value) override;
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
};
