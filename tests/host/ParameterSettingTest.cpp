/*
 * Applies one "id=value" string per case to a new HostedPlugin. An accepted setting must show the
 * expected text and reach the host's value; a refused one must give a message and leave the
 * parameter as it was.
 */
#include "host/ParameterSetting.h"

#include <gtest/gtest.h>

namespace
{
    struct SettingCase
    {
        const char* setting;
        const char* parameterId; // null when the setting names no parameter
        const char* expectedText; // null when the setting must be refused
    };

    // GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
    // SettingCase; without it a failing case would print as raw bytes.
    std::ostream& operator<< (std::ostream& stream, const SettingCase& settingCase)
    {
        return stream << settingCase.setting;
    }

    class ParameterSettingTest : public testing::TestWithParam<SettingCase>
    {
    protected:
        // The fixture is built anew for each case, so every setting starts from the defaults.
        HostedPlugin plugin;
    };
}

TEST_P (ParameterSettingTest, SetsWhatItCanReadAndRefusesTheRestUntouched)
{
    const auto& settingCase = GetParam();
    auto* parameter = settingCase.parameterId != nullptr ? plugin.findParameter (settingCase.parameterId) : nullptr;
    // Taken before the setting is applied, to compare a refused one against; the 0 is not used
    // when there is no parameter.
    const auto before = parameter != nullptr ? parameter->getValue() : 0.0f;

    const auto result = applyParameterSetting (plugin, settingCase.setting);

    if (settingCase.expectedText == nullptr)
    {
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());

        if (parameter != nullptr)
        {
            // Compared exactly, since a refused setting must not leave even a rounded or clamped
            // value behind.
            EXPECT_EQ (parameter->getValue(), before);
        }

        return;
    }

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    ASSERT_NE (parameter, nullptr);
    // The text shows how a bare number was read: for a gain it is a linear factor, so 1 gives 0.0
    // dB and 0.5 gives 20 log10 (0.5) = -6.02, shown as -6.0 dB, while a bare 250 for the release
    // means milliseconds.
    EXPECT_EQ (parameter->getCurrentValueAsText(), settingCase.expectedText);
    EXPECT_EQ (plugin.hostValue (settingCase.parameterId), parameter->getValue());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Settings, ParameterSettingTest, testing::Values (
    SettingCase { "inGain=6 dB", "inGain", "6.0 dB" },
    SettingCase { "inGain=-6dB", "inGain", "-6.0 dB" },
    SettingCase { "inGain=1", "inGain", "0.0 dB" },
    SettingCase { "outGain=0.5", "outGain", "-6.0 dB" },
    SettingCase { "stereoRelease=250 ms", "stereoRelease", "250.0 ms" },
    SettingCase { "stereoRelease=250", "stereoRelease", "250.0 ms" },
    SettingCase { "Limiter Type=Normal", "Limiter Type", "Normal" },
    SettingCase { "Limiter Type=1", "Limiter Type", "Normal" },
    SettingCase { "stereoClipping=on", "stereoClipping", "On" },
    SettingCase { "midSideMode=1", "midSideMode", "On" },
    SettingCase { "inGain=20 dB", "inGain", nullptr },
    SettingCase { "inGain=5", "inGain", nullptr },
    SettingCase { "inGain=loud", "inGain", nullptr },
    SettingCase { "inGain=", "inGain", nullptr },
    SettingCase { "stereoRelease=250 dB", "stereoRelease", nullptr },
    SettingCase { "stereoRelease=nan", "stereoRelease", nullptr },
    SettingCase { "stereoRelease=-inf", "stereoRelease", nullptr },
    SettingCase { "Limiter Type=Brutal", "Limiter Type", nullptr },
    SettingCase { "Limiter Type=2", "Limiter Type", nullptr },
    SettingCase { "stereoClipping=maybe", "stereoClipping", nullptr },
    SettingCase { "noSuchParameter=1", nullptr, nullptr },
    SettingCase { "inGain", nullptr, nullptr }));
// clang-format on
