#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// Every test binary runs with JUCE initialised, so message-thread objects and leak checks behave as in a host,
// and with a data home of its own, so processors made by tests never write into the user's preset folder.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const auto dataHome = juce::File::createTempFile ("corvan-test-data");
    dataHome.createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    dataHome.deleteRecursively();
    return result;
}
