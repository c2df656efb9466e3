/*
 * Turns a setting such as "ID=-6 dB" into a normalised value and hands it to the plug-in. The
 * value is trimmed and then takes one of two paths: a bare number is read in the parameter's own
 * range, anything else as on/off, a choice name or a number with a unit. Errors travel back as a
 * Result, and the plug-in is changed only after the conversion has succeeded.
 */
#include "host/ParameterSetting.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace
{
    // True when strtod consumes the whole text: "6" passes, "6 dB" stops at the space. strtod
    // skips leading whitespace, so that is checked separately, and empty text needs its own test
    // because there the end pointer matches too.
    bool isPlainNumber (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        char* end = nullptr;
        std::strtod (utf8.c_str(), &end);
        return ! utf8.empty() && end == utf8.c_str() + utf8.size() && ! std::isspace ((unsigned char) utf8.front());
    }

    // "6 dB", "6dB", "-6.5 dB" -> number and unit.
    bool splitNumberAndUnit (const juce::String& text, juce::String& number, juce::String& unit)
    {
        // Lowercase e is missing from the set so that an exponent stays with the number: "1e3 Hz"
        // splits into "1e3" and "Hz". For "-6.5 dB" the index is 4.
        const auto numberLength = text.indexOfAnyOf (" abcdfghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

        // -1 means no unit was found, 0 that the text starts with a letter and has no number.
        if (numberLength <= 0)
            return false;

        number = text.substring (0, numberLength).trim();
        unit = text.substring (numberLength).trim();
        return isPlainNumber (number) && unit.isNotEmpty();
    }

    juce::Result fromPlainValue (const juce::AudioProcessorParameter& parameter, double plain, float& normalised)
    {
        // strtod also accepts "inf" and "nan", so such texts get this far.
        if (! std::isfinite (plain))
            return juce::Result::fail ("the value must be a finite number");

        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
        {
            const auto& range = ranged->getNormalisableRange();

            // Refused instead of clamped, so a mistyped value is reported. Both ends of the range
            // are allowed.
            if (plain < (double) range.start || plain > (double) range.end)
                return juce::Result::fail (juce::String (plain) + " is outside " + juce::String (range.start) + " to "
                                           + juce::String (range.end));

            normalised = range.convertTo0to1 ((float) plain);
            return juce::Result::ok();
        }

        if (plain < 0.0 || plain > 1.0)
            return juce::Result::fail (juce::String (plain) + " is outside 0 to 1");

        normalised = (float) plain;
        return juce::Result::ok();
    }

    juce::Result fromText (const juce::AudioProcessorParameter& parameter, const juce::String& text, float& normalised)
    {
        // "0" and "1" do not come here; they are plain numbers.
        if (parameter.isBoolean())
        {
            const auto lower = text.toLowerCase();

            if (lower == "on" || lower == "true" || lower == "yes")
                return normalised = 1.0f, juce::Result::ok();

            if (lower == "off" || lower == "false" || lower == "no")
                return normalised = 0.0f, juce::Result::ok();

            return juce::Result::fail ("\"" + text + "\" is not on or off");
        }

        if (const auto choices = parameter.getAllValueStrings(); ! choices.isEmpty())
        {
            // Case is ignored in the search, then the parameter's own spelling is converted:
            // "normal" is passed on as "Normal".
            const auto index = choices.indexOf (text, true);

            if (index < 0)
                return juce::Result::fail ("\"" + text + "\" is none of " + choices.joinIntoString (", "));

            normalised = parameter.getValueForText (choices[index]);
            return juce::Result::ok();
        }

        // The parameter's own text converter reads "<number> <unit>" with its unit; give it exactly that form.
        juce::String number, unit;
        // The default's text shows which unit the parameter uses. With a default of "0.0 dB", the
        // input "-6DB" matches and is rebuilt as "-6 dB".
        const auto defaultText = parameter.getText (parameter.getDefaultValue(), 1024);

        if (! splitNumberAndUnit (text, number, unit) || ! defaultText.endsWithIgnoreCase (" " + unit))
            return juce::Result::fail ("\"" + text + "\" is neither a plain value nor a text like \"" + defaultText + "\"");

        normalised = parameter.getValueForText (number + " " + defaultText.fromLastOccurrenceOf (" ", false, false));

        // The converter clamps to the range and the range snaps to its steps: refuse what it cannot hold.
        const auto obtained = parameter.getText (normalised, 1024);

        // The margin leaves room for rounding in the displayed text: -6.04 shown as -6.0 passes,
        // while 30 shown as 12.0 is refused. By now normalised has been written, so callers must
        // check the result before using it.
        if (std::abs (obtained.getDoubleValue() - number.getDoubleValue()) > 0.1)
            return juce::Result::fail ("\"" + text + "\" cannot be set; the nearest is \"" + obtained + "\"");

        return juce::Result::ok();
    }
}

juce::Result normalisedValueFor (const juce::AudioProcessorParameter& parameter, const juce::String& valueText, float& normalised)
{
    // Numbers are tried first, so for a choice parameter "2" is an index even if a choice has that
    // name.
    const auto text = valueText.trim();
    return isPlainNumber (text) ? fromPlainValue (parameter, text.getDoubleValue(), normalised)
                                : fromText (parameter, text, normalised);
}

juce::Result applyParameterSetting (HostedPlugin& plugin, const juce::String& setting)
{
    if (! setting.containsChar ('='))
        return juce::Result::fail ("expected ID=VALUE, got \"" + setting + "\"");

    // Splits at the first equals sign; later ones stay in the value.
    const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto valueText = setting.fromFirstOccurrenceOf ("=", false, false);
    // Finds the plug-in's own parameters, not the wrapper's bypass, which has its own switch on
    // the command line.
    const auto* parameter = plugin.findParameter (id);

    if (parameter == nullptr)
        return juce::Result::fail ("no parameter has the ID \"" + id + "\" (see --describe)");

    float normalised = 0.0f;
    const auto result = normalisedValueFor (*parameter, valueText, normalised);

    if (result.failed())
        return juce::Result::fail (id + ": " + result.getErrorMessage());

    // The ID was found above, so the returned bool needs no check.
    plugin.setHostValue (id, normalised);
    return juce::Result::ok();
}
