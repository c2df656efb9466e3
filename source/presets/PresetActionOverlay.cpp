#include "PresetActionOverlay.h"

namespace
{
    const juce::Colour panelColour { 61, 67, 78 };
    const juce::Colour messageColour { 255, 100, 0 };
    const juce::Colour failureColour { 0xfff96565 };

    constexpr int panelInsetX = 380;
    constexpr int panelInsetY = 50;
    constexpr float panelCornerSize = 20.0f;
    constexpr float messageFontHeight = 18.0f;
    constexpr float messageKerning = 0.1f;
    constexpr float failureFontHeight = 15.0f;

    // Shares of the dialog's size.
    const juce::Rectangle<float> cancelButtonArea { 0.333f, 0.653f, 0.15f, 0.1f };
    const juce::Rectangle<float> okButtonArea { 0.52f, 0.653f, 0.15f, 0.1f };
    constexpr float failureTop = 0.53f;
    constexpr float failureHeight = 0.1f;

    juce::Rectangle<int> messageArea (juce::Rectangle<int> bounds)
    {
        bounds.removeFromLeft (402);
        bounds.removeFromTop (109);
        bounds.removeFromRight (391);
        bounds.removeFromBottom (132);
        return bounds;
    }
}

PresetActionOverlay::PresetActionOverlay()
{
    for (auto* button : { &cancelButton, &okButton })
    {
        addAndMakeVisible (button);
        button->setLookAndFeel (&presetBoxLookAndFeel);
        // The dialog answers Return and Escape itself, whichever button was clicked last.
        button->setWantsKeyboardFocus (false);
    }

    okButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    setWantsKeyboardFocus (true);
}

PresetActionOverlay::~PresetActionOverlay()
{
    cancelButton.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
}

void PresetActionOverlay::paint (juce::Graphics& g)
{
    g.setColour (panelColour);
    g.fillRoundedRectangle (getPanelBounds(), panelCornerSize);

    const auto font = g.getCurrentFont().withExtraKerningFactor (messageKerning).withHeight (messageFontHeight);
    g.setColour (messageColour);
    g.setFont (font);
    g.drawFittedText (message, messageArea (getLocalBounds()), juce::Justification::centred, 1);

    if (failure.isNotEmpty())
    {
        const auto area = messageArea (getLocalBounds())
                              .withY (juce::roundToInt ((float) getHeight() * failureTop))
                              .withHeight (juce::roundToInt ((float) getHeight() * failureHeight));
        g.setColour (failureColour);
        g.setFont (font.withHeight (failureFontHeight));
        g.drawFittedText (failure, area, juce::Justification::centred, 1);
    }
}

void PresetActionOverlay::resized()
{
    cancelButton.setBoundsRelative (cancelButtonArea);
    okButton.setBoundsRelative (okButtonArea);
}

juce::Rectangle<float> PresetActionOverlay::getPanelBounds() const
{
    return getLocalBounds().reduced (panelInsetX, panelInsetY).toFloat();
}

bool PresetActionOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        confirm();
        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    return false;
}

// A note belongs to one showing of the dialog. A shown dialog takes the keyboard, so that Return and Escape
// answer it.
void PresetActionOverlay::visibilityChanged()
{
    failure.clear();

    if (isShowing())
        grabKeyboardFocus();
}

void PresetActionOverlay::showFailure (const juce::String& text)
{
    failure = text;
    repaint();
}

void PresetActionOverlay::confirm()
{
    handleOkButton();
}

void PresetActionOverlay::cancel()
{
    handleCancelButton();
}
