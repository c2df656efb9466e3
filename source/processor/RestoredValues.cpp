#include "processor/RestoredValues.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace RestoredValues
{
    namespace
    {
        // The properties through which the parameter state binds a tree's children to its parameters.
        const juce::Identifier idProperty { "id" };
        const juce::Identifier valueProperty { "value" };
    }

    std::optional<double> finiteNumberIn (const juce::String& text)
    {
        const auto bytes = text.trimStart().toStdString();
        const auto* first = bytes.data();
        const auto* last = first + bytes.size();

        // std::from_chars takes a minus sign but no plus sign.
        if (first != last && *first == '+')
            if (++first != last && *first == '-')
                return std::nullopt;

        // Locale-independent, and a number past the double's range is an error, not undefined behaviour.
        double number = 0.0;

        if (const auto [end, error] = std::from_chars (first, last, number); error != std::errc() || ! std::isfinite (number))
            return std::nullopt;

        return number;
    }

    std::optional<double> usable (const juce::RangedAudioParameter& parameter, double value) noexcept
    {
        if (! std::isfinite (value))
            return std::nullopt;

        // The parameter state hands a restored value to the parameter normalised, and the parameter snaps it to
        // its steps; a value already where the parameter would put it is taken as it is, so it is put there here.
        const auto& range = parameter.getNormalisableRange();
        const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, value);
        return (double) parameter.convertFrom0to1 (parameter.convertTo0to1 (clamped));
    }

    std::optional<double> usableStored (const juce::RangedAudioParameter& parameter, const juce::var& stored)
    {
        if (! stored.isString())
            return usable (parameter, (double) stored);

        const auto number = finiteNumberIn (stored.toString());
        return number.has_value() ? usable (parameter, *number) : std::nullopt;
    }

    void makeUsable (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        // The parameter state takes a value from every child whose "id" names a parameter, whatever the child's
        // type, so every such child is made usable, not only the first.
        for (auto child : state)
        {
            // The parameter state turns every child's "id" into text to find its parameter, and JUCE turns a NaN
            // into text through an int, which is undefined; no parameter's ID is a number, so such an id goes.
            if (const auto& id = child[idProperty]; id.isDouble() && std::isnan ((double) id))
                child.removeProperty (idProperty, nullptr);

            auto* parameter = child[idProperty].isString() ? parameters.getParameter (child[idProperty].toString()) : nullptr;

            if (parameter == nullptr || ! child.hasProperty (valueProperty))
                continue;

            const auto& stored = child[valueProperty];
            const auto value = usableStored (*parameter, stored)
                                   .value_or ((double) parameter->convertFrom0to1 (parameter->getValue()));

            // Stored as the double the parameter state's flush writes, which it compares only as a float.
            if (! stored.isDouble() || (double) stored != value)
                child.setProperty (valueProperty, value, nullptr);
        }
    }
}
