#include "ControlTestSupport.h"
#include "gui/HorizontalSlider.h"
#include "gui/HorizontalThresholdSlider.h"
#include "gui/RotaryKnob.h"
#include "gui/ThresholdSlider.h"
#include "gui/VerticalSlider.h"

#include <algorithm>
#include <functional>

using namespace controls;

namespace
{
    struct Control
    {
        const char* name;
        std::function<std::unique_ptr<SliderBase> (juce::AudioProcessorValueTreeState&, const juce::String&)> make;
        // Its size in the editor.
        int width, height;
    };

    const Control rotaryKnob { "rotaryKnob", [] (auto& state, auto& id) { return std::make_unique<RotaryKnob> (state, id, RotaryKnob::bigType); },
        65, 65 };
    const Control verticalSlider { "verticalSlider",
        [] (auto& state, auto& id) { return std::make_unique<VerticalSlider> (state, id); },
        12, 247 };
    const Control horizontalSlider { "horizontalSlider",
        [] (auto& state, auto& id) { return std::make_unique<HorizontalSlider> (state, id); },
        100, 11 };
    const Control thresholdSlider { "thresholdSlider",
        [] (auto& state, auto& id) { return std::make_unique<ThresholdSlider> (state, id); },
        237, 198 };
    const Control horizontalThresholdSlider {
        "horizontalThresholdSlider",
        [] (auto& state, auto& id) { return std::make_unique<HorizontalThresholdSlider> (state, id); }, 300, 6
    };

    std::string controlName (const testing::TestParamInfo<Control>& info)
    {
        return info.param.name;
    }

    void PrintTo (const Control& control, std::ostream* out)
    {
        *out << control.name;
    }

    // One control on the plain 0..1 test parameter, driven by synthetic mouse and wheel events.
    class SliderBaseTest : public testing::TestWithParam<Control>
    {
    protected:
        SliderBaseTest()
        {
            control = GetParam().make (processor.state, unitId);
            control->setSize (GetParam().width, GetParam().height);
        }

        float value() { return processor.get (unitId); }

        void press (juce::Point<float> at, juce::ModifierKeys mods)
        {
            downPosition = at;
            control->mouseDown (mouseEvent (*control, at, mods, at));
        }

        // Moves the held mouse by (dx, dy) from where it last was.
        void dragBy (float dx, float dy, juce::ModifierKeys mods)
        {
            lastPosition = lastPosition + juce::Point<float> { dx, dy };
            control->mouseDrag (mouseEvent (*control, lastPosition, mods, downPosition));
        }

        void release (juce::ModifierKeys mods)
        {
            control->mouseUp (mouseEvent (*control, lastPosition, mods.withoutMouseButtons(), downPosition));
        }

        void startDrag (juce::ModifierKeys mods)
        {
            lastPosition = control->getLocalBounds().getCentre().toFloat();
            press (lastPosition, mods);
        }

        void turnWheel (float deltaY, juce::ModifierKeys mods) { turnWheel ({ 0.0f, deltaY, false, false, false }, mods); }

        void turnWheel (const juce::MouseWheelDetails& wheel, juce::ModifierKeys mods)
        {
            auto centre = control->getLocalBounds().getCentre().toFloat();
            // Distinct times: the framework drops a second wheel event with the same time as a duplicate.
            wheelTime += juce::RelativeTime::milliseconds (10);
            control->mouseWheelMove (mouseEvent (*control, centre, mods, centre, wheelTime), wheel);
        }

        ParameterStateProcessor processor;
        std::unique_ptr<SliderBase> control;
        juce::Point<float> downPosition, lastPosition;
        juce::Time wheelTime = juce::Time::getCurrentTime();
    };

    using DistanceDragTest = SliderBaseTest;
    using WheelTest = SliderBaseTest;
} // namespace

// Knob and fader move by mouse distance: the full range in 250 pixels, or in 5000 with Ctrl held from the start.
TEST_P (DistanceDragTest, FullRangeTakes250PixelsOr5000WithCtrl)
{
    processor.set (unitId, 0.2f);
    startDrag (leftButton);
    dragBy (0.0f, -50.0f, leftButton);
    EXPECT_NEAR (value(), 0.4f, 1.0e-6f);
    dragBy (0.0f, 25.0f, leftButton);
    EXPECT_NEAR (value(), 0.3f, 1.0e-6f);
    release (leftButton);

    startDrag (ctrlLeftButton);
    dragBy (0.0f, -50.0f, ctrlLeftButton);
    EXPECT_NEAR (value(), 0.31f, 1.0e-6f);
    release (ctrlLeftButton);
}

// Pressing or releasing Ctrl mid-drag changes the rate from that moment on and never the value already reached.
TEST_P (DistanceDragTest, CtrlDuringADragChangesOnlyTheRate)
{
    processor.set (unitId, 0.1f);
    startDrag (leftButton);
    dragBy (0.0f, -100.0f, leftButton);
    ASSERT_NEAR (value(), 0.5f, 1.0e-6f);

    control->modifierKeysChanged (ctrlLeftButton);
    EXPECT_NEAR (value(), 0.5f, 1.0e-6f);
    dragBy (0.0f, -50.0f, ctrlLeftButton);
    EXPECT_NEAR (value(), 0.51f, 1.0e-6f);

    control->modifierKeysChanged (leftButton);
    EXPECT_NEAR (value(), 0.51f, 1.0e-6f);
    dragBy (0.0f, -25.0f, leftButton);
    EXPECT_NEAR (value(), 0.61f, 1.0e-6f);
    release (leftButton);
}

// Fine moves smaller than the parameter's interval still add up over a drag.
TEST_P (DistanceDragTest, FineStepsBelowTheIntervalAddUp)
{
    const auto thresholdId = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::threshSuffix);
    control = GetParam().make (processor.state, thresholdId);
    control->setSize (GetParam().width, GetParam().height);
    processor.set (thresholdId, 0.5f);

    startDrag (ctrlLeftButton);

    // One pixel is 0.00018 of the 0.1..1 range, a fiftieth of its 0.01 interval.
    for (int i = 0; i < 500; ++i)
        dragBy (0.0f, -1.0f, ctrlLeftButton);

    release (ctrlLeftButton);
    EXPECT_NEAR (processor.get (thresholdId), 0.59f, 1.0e-6f);
}

// One begin, a value per move and one end; the editor's ticks during the drag send nothing of their own.
TEST_P (DistanceDragTest, ADragReachesTheHostAsOneGesture)
{
    RecordingListener host (processor.parameter (unitId));
    startDrag (leftButton);

    for (int i = 0; i < 20; ++i)
    {
        dragBy (0.0f, -2.0f, leftButton);
        PolledAttachment::refreshAll (processor.state);
    }

    release (leftButton);
    dispatchPendingMessages();
    PolledAttachment::refreshAll (processor.state);

    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_EQ (host.events.back(), "end");
    EXPECT_EQ (std::count (host.events.begin(), host.events.end(), "begin"), 1);
    EXPECT_EQ (std::count (host.events.begin(), host.events.end(), "end"), 1);
    EXPECT_EQ (std::count (host.events.begin(), host.events.end(), "value"), 20);
}

INSTANTIATE_TEST_SUITE_P (Controls, DistanceDragTest, testing::Values (rotaryKnob, verticalSlider), controlName);

TEST_P (WheelTest, CtrlStepsAFractionOfTheTravelInOneWriteInsideOneGesture)
{
    processor.set (unitId, 0.5f);
    RecordingListener host (processor.parameter (unitId));

    turnWheel (0.25f, ctrl);
    // The step is deltaY x 250 / 5000 of the travel, the way the plain wheel goes: up for a positive delta.
    EXPECT_NEAR (value(), 0.5f + 1.0f / 80.0f, 1.0e-6f);

    turnWheel (-0.5f, ctrl);
    EXPECT_NEAR (value(), 0.5f - 1.0f / 80.0f, 1.0e-6f);

    // Nothing is left posted that writes again later.
    dispatchPendingMessages();
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end", "begin", "value", "end" }));
}

TEST_P (WheelTest, CtrlStepStopsAtTheEndsOfTheRange)
{
    processor.set (unitId, 0.0f);
    turnWheel (-0.25f, ctrl);
    EXPECT_EQ (value(), 0.0f);

    processor.set (unitId, 1.0f);
    turnWheel (0.25f, ctrl);
    EXPECT_EQ (value(), 1.0f);

    processor.set (unitId, 0.99f);
    turnWheel (0.25f, ctrl);
    EXPECT_EQ (value(), 1.0f);
}

// Whichever way the wheel turns, and however the framework reads it (the larger of the two deltas, a reversed
// wheel), the fine step goes where the plain step goes, and a shorter way; on skewed and stepped parameters too.
TEST_P (WheelTest, CtrlStepGoesTheWayOfThePlainStepAndLess)
{
    struct Turn
    {
        const char* name;
        juce::MouseWheelDetails wheel;
    };

    const Turn turns[] { { "up", { 0.0f, 0.2f, false, false, false } },
        { "down", { 0.0f, -0.2f, false, false, false } },
        { "right", { 0.2f, 0.05f, false, false, false } },
        { "reversed up", { 0.0f, 0.2f, true, false, false } } };

    const struct
    {
        juce::String id;
        float start;
    } parameters[] { { unitId, 0.5f },
        { ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::attackSuffix), 1.0f }, // time range, skewed
        { ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::threshSuffix), 0.5f }, // steps of 0.01
        { ParameterIds::inGain, 1.0f } };

    for (const auto& parameter : parameters)
    {
        control = GetParam().make (processor.state, parameter.id);
        control->setSize (GetParam().width, GetParam().height);

        for (const auto& turn : turns)
        {
            SCOPED_TRACE (testing::Message() << parameter.id << ", " << turn.name);
            const auto stepWith = [&] (juce::ModifierKeys mods) {
                processor.set (parameter.id, parameter.start);
                const auto before = processor.get (parameter.id);
                turnWheel (turn.wheel, mods);
                return processor.get (parameter.id) - before;
            };

            const auto plain = stepWith ({});
            const auto fine = stepWith (ctrl);
            ASSERT_NE (plain, 0.0f);
            EXPECT_GT (fine * plain, 0.0f) << "fine " << fine << ", plain " << plain;
            EXPECT_LT (std::abs (fine), std::abs (plain)) << "fine " << fine << ", plain " << plain;
        }
    }
}

TEST_P (WheelTest, PlainWheelIsTheFrameworksOwnStep)
{
    processor.set (unitId, 0.5f);
    RecordingListener host (processor.parameter (unitId));

    turnWheel (0.25f, {});
    // The framework's wheel moves 0.15 of the travel per unit of delta, upwards for a positive delta.
    EXPECT_NEAR (value(), 0.5375f, 1.0e-6f);
    dispatchPendingMessages();
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));
}

TEST_P (WheelTest, CtrlWheelDuringADragLeavesTheDragsGestureAlone)
{
    RecordingListener host (processor.parameter (unitId));
    startDrag (ctrlLeftButton);
    auto valueAtPress = value();
    host.events.clear();

    turnWheel (0.25f, ctrlLeftButton);
    EXPECT_EQ (value(), valueAtPress);
    EXPECT_TRUE (host.events.empty());

    release (ctrlLeftButton);
    EXPECT_EQ (host.events, (std::vector<std::string> { "end" }));
}

INSTANTIATE_TEST_SUITE_P (Controls, WheelTest,
    testing::Values (rotaryKnob, verticalSlider, horizontalSlider, thresholdSlider,
        horizontalThresholdSlider),
    controlName);
