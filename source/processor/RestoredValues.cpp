#include "processor/RestoredValues.h"

#include <cmath>

namespace RestoredValues
{
    namespace
    {
        // The properties through which the parameter state binds a tree's children to its parameters.
        const juce::Identifier idProperty { "id" };
        const juce::Identifier valueProperty { "value" };
    }

    std::optional<double> usable (const juce::RangedAudioParameter& parameter, double value) noexcept
    {
        if (! std::isfinite (value))
            return std::nullopt;

        const auto& range = parameter.getNormalisableRange();
        return juce::jlimit ((double) range.start, (double) range.end, value);
    }

    void makeUsable (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        // The parameter state takes a value from every child whose "id" names a parameter, whatever the child's
        // type, so every such child is made usable, not only the first.
        for (auto child : state)
        {
            auto* parameter = parameters.getParameter (child[idProperty].toString());

            if (parameter == nullptr || ! child.hasProperty (valueProperty))
                continue;

            const auto stored = (double) child[valueProperty];
            const auto value = usable (*parameter, stored)
                                   .value_or ((double) parameter->convertFrom0to1 (parameter->getValue()));

            if (value != stored)
                child.setProperty (valueProperty, value, nullptr);
        }
    }
}
