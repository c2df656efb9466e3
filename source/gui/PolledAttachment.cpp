/*
 * Keeps controls and parameters in step through one shared list of live attachments. On a tick,
 * refreshAll walks the list and shows each parameter value that differs from knownValue; in the
 * other direction, send passes the control's value to the host. Both paths update knownValue, and
 * the showing flag stops a value that is being shown from coming back as an edit.
 */
#include "gui/PolledAttachment.h"

#include <algorithm>
#include <vector>

namespace
{
    // Every live attachment of the process, of all plug-in instances; each tick serves those of its own state.
    std::vector<PolledAttachment*>& liveAttachments()
    {
        static std::vector<PolledAttachment*> attachments;
        return attachments;
    }
} // namespace

PolledAttachment::PolledAttachment (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& parameterId)
    : parameter (stateToUse.getParameter (parameterId))
    , boundState (stateToUse)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (parameter != nullptr)
        liveAttachments().push_back (this);
}

PolledAttachment::~PolledAttachment()
{
    auto& attachments = liveAttachments();
    attachments.erase (std::remove (attachments.begin(), attachments.end(), this), attachments.end());
}

void PolledAttachment::refreshAll (const juce::AudioProcessorValueTreeState& state)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // By index: a control's reaction may make or drop attachments.
    const auto& attachments = liveAttachments();

    for (size_t i = 0; i < attachments.size(); ++i)
        if (&attachments[i]->boundState == &state)
            attachments[i]->refresh();
}

// Reached only through the list, which holds no attachment without a parameter, so no null check
// is needed here.
void PolledAttachment::refresh()
{
    if (parameter->getValue() != knownValue)
        showCurrentValue();
}

void PolledAttachment::showCurrentValue()
{
    if (parameter == nullptr)
        return;

    knownValue = parameter->getValue();
    const juce::ScopedValueSetter<bool> showingValue (showing, true);
    show (parameter->convertFrom0to1 (knownValue));
}

void PolledAttachment::send (float value)
{
    if (parameter == nullptr || showing)
        return;

    const auto normalised = parameter->convertTo0to1 (value);

    if (parameter->getValue() != normalised)
        parameter->setValueNotifyingHost (normalised);

    // Read back, so that the next tick does not take the control's own change for a move of the
    // parameter.
    knownValue = parameter->getValue();
}

void PolledAttachment::sendAsGesture (float value)
{
    // An unchanged value returns before the gesture opens, so the host gets no empty gesture.
    if (parameter == nullptr || showing || parameter->getValue() == parameter->convertTo0to1 (value))
        return;

    beginGesture();
    send (value);
    endGesture();
}

void PolledAttachment::beginGesture()
{
    if (parameter != nullptr)
        parameter->beginChangeGesture();
}

void PolledAttachment::endGesture()
{
    if (parameter != nullptr)
        parameter->endChangeGesture();
}
