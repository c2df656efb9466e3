#pragma once

#include "gui/ControlAttachments.h"
#include "gui/CorvanEffectBaseGUI.h"
#include "gui/CustomLookAndFeel.h"
#include "gui/LimiterGUI.h"
#include "gui/LufsMeter.h"
#include "gui/ScaledBackground.h"

#include <atomic>
#include <memory>

class ImageToggleButton;
class PluginProcessor;

// The limiter's editor window, 1250 x 375: the section the mode switches select (stereo, mid or side) with its
// background, the mode toggles, the limiter type, the loudness read-out, the spectrum analyser, and, painted over
// everything, the gain-reduction bar, the labels, the shown section's values and the gain values.
class PluginEditor : public CorvanEffectBaseGUI
    , public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit PluginEditor (PluginProcessor& limiterProcessor);
    ~PluginEditor() override;

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void parentHierarchyChanged() override;

    // Called on whichever thread changed a listened parameter, the host's audio thread included: it only raises
    // flags, which the timer serves on the message thread.
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    // The parameters whose changes the editor shows itself, in the order it listens to them.
    static juce::StringArray listenedParameterIds();

    // 0 stereo, 1 mid, 2 side, from the raw values of "midSideMode" and "midSideProcess".
    static int sectionFor (float midSideMode, float midSideProcess);

    // The section on show, as the last section switch chose it.
    LimiterGUI& getShownSection() const { return *shownSection; }

    // Texts painted for a section's values.
    struct SectionTexts
    {
        juce::String ceiling, threshold, clipping;
    };
    static SectionTexts readSectionTexts (const LimiterGUI& section);

    // Where the gain-reduction bar's track lies, in editor coordinates.
    juce::Rectangle<int> getGainReductionTrack() const;

    const std::atomic<float>& gainReduction;
    PluginProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;

    ScaledBackground stereoBackground;
    ScaledBackground midBackground;
    ScaledBackground sideBackground;

    LimiterGUI stereoSection;
    LimiterGUI midSection;
    LimiterGUI sideSection;

    LufsMeter lufsMeter;

    std::unique_ptr<ImageToggleButton> midSideModeButton;
    std::unique_ptr<ImageToggleButton> midSideProcessButton;

    juce::ComboBox limiterTypeBox { juce::String() };
    std::unique_ptr<ComboBoxAttachment> limiterTypeAttachment;
    CustomLookAndFeel comboLookAndFeel;

private:
    void showSelectedSection();
    void repaintSectionTexts();
    void paintGainReductionAndSectionTexts (juce::Graphics& g);
    void paintGainTexts (juce::Graphics& g);
    juce::Rectangle<int> editorBox (float x, float y, float width, float height) const;

    // Raised by the parameter listener on any thread, served and cleared by the timer.
    std::atomic<bool> sectionSwitchPending { false };
    std::atomic<bool> repaintPending { false };

    LimiterGUI* shownSection = &stereoSection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
