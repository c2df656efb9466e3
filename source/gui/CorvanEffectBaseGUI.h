#pragma once

#include "gui/CustomLookAndFeel.h"
#include "gui/ScaledBackground.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class CorvanEffectProcessor;
class PresetBox;
class DeletePresetOverlay;
class SavePresetOverlay;
class SpectrumAnalyzer;
class VerticalSlider;
class VUMeter;

// The frame every editor of the family shares: a top strip with the preset box and the version, a main area with
// the background, the level meters under the gain faders and a slot for the spectrum analyser, and the save and
// delete dialogs. A concrete editor adds its own controls, fills the analyser slot and sets the size.
class CorvanEffectBaseGUI : public juce::AudioProcessorEditor
    , public juce::Timer
    , private juce::FocusChangeListener
{
public:
    CorvanEffectBaseGUI (CorvanEffectProcessor& effectProcessor, juce::Image firstBackground);
    ~CorvanEffectBaseGUI() override;

    void resized() override;
    void timerCallback() override;

    // True while the save or the delete dialog is open.
    bool isPresetDialogShowing() const;

    struct TopPanel : public juce::Component
    {
        explicit TopPanel (CorvanEffectProcessor& effectProcessor);
        ~TopPanel() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        CorvanEffectProcessor& processor;
        std::unique_ptr<PresetBox> presetBox;
        juce::ComboBox oversamplingBox { juce::String() };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopPanel)
    };

    struct MainPanel : public juce::Component
    {
        MainPanel (CorvanEffectProcessor& effectProcessor, juce::Image firstBackground);
        ~MainPanel() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        // Shows another background; the panel draws it until the next call, so it must live until then.
        void setBackground (ScaledBackground& newBackground);

        ScaledBackground firstBackground;
        ScaledBackground* background = &firstBackground;
        std::unique_ptr<SpectrumAnalyzer> analyzer;
        std::unique_ptr<VUMeter> inputMeter;
        std::unique_ptr<VUMeter> outputMeter;
        std::unique_ptr<VerticalSlider> inGainSlider;
        std::unique_ptr<VerticalSlider> outGainSlider;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
    };

    TopPanel topPanel;
    MainPanel mainPanel;

    // Where the concrete editor draws the gain values, in editor coordinates.
    juce::Rectangle<int> inGainTextArea;
    juce::Rectangle<int> outGainTextArea;

    std::unique_ptr<SavePresetOverlay> savePresetOverlay;
    std::unique_ptr<DeletePresetOverlay> deletePresetOverlay;

    CustomLookAndFeel editorLookAndFeel;

private:
    void globalFocusChanged (juce::Component* focused) override;

    // The state whose controls each tick brings up to date.
    const juce::AudioProcessorValueTreeState& controlledState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvanEffectBaseGUI)
};
