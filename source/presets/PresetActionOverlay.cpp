#include "presets/PresetActionOverlay.h"

#include "gui/Palette.h"

namespace
{
    const juce::Colour panelColour { 61, 67, 78 };
    const juce::Colour messageColour { 255, 100, 0 };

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
        // Tab reaches the buttons; a click leaves the keyboard where it was, in the name field.
        button->setMouseClickGrabsKeyboardFocus (false);
    }

    okButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    setWantsKeyboardFocus (true);
}

PresetActionOverlay::~PresetActionOverlay()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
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
        g.setColour (palette::accent);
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
    // Left to the window, Tab would move on to the controls beneath.
    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        moveKeyboard (! key.getModifiers().isShiftDown());
        return true;
    }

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

// A note belongs to one showing of the dialog. A shown dialog takes the keyboard and watches where it goes.
void PresetActionOverlay::visibilityChanged()
{
    failure.clear();

    if (isShowing())
    {
        juce::Desktop::getInstance().addFocusChangeListener (this);
        takeKeyboard();
    }
    else
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
    }
}

std::vector<juce::Component*> PresetActionOverlay::getKeyboardOrder()
{
    return { &cancelButton, &okButton };
}

void PresetActionOverlay::takeKeyboard()
{
    grabKeyboardFocus();
}

// Focus moved within the editor tells the dialog at once. The desktop's later notice covers the ways the
// window itself hands focus on, such as giving it back, when the window is activated again, to the component
// that last had it.
void PresetActionOverlay::focusLost (FocusChangeType)
{
    keepKeyboard();
}

void PresetActionOverlay::focusOfChildComponentChanged (FocusChangeType)
{
    keepKeyboard();
}

void PresetActionOverlay::globalFocusChanged (juce::Component*)
{
    keepKeyboard();
}

// Focus elsewhere in the editor comes back; focus that left the window, or went nowhere, is left alone.
void PresetActionOverlay::keepKeyboard()
{
    const auto* owner = getParentComponent();
    auto* focused = getCurrentlyFocusedComponent();

    if (! isShowing() || owner == nullptr || focused == nullptr || focused == this || isParentOf (focused))
        return;

    if (focused == owner || owner->isParentOf (focused))
        takeKeyboard();
}

void PresetActionOverlay::moveKeyboard (bool forward)
{
    std::vector<juce::Component*> parts;

    for (auto* part : getKeyboardOrder())
        if (part->isShowing() && part->getWantsKeyboardFocus())
            parts.push_back (part);

    if (parts.empty())
        return;

    const auto count = (int) parts.size();
    auto next = forward ? 0 : count - 1;

    for (int i = 0; i < count; ++i)
        if (parts[(size_t) i]->hasKeyboardFocus (true))
            next = (i + (forward ? 1 : count - 1)) % count;

    parts[(size_t) next]->grabKeyboardFocus();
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
