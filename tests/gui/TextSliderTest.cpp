#include "ControlTestSupport.h"
#include "gui/TextSlider.h"
#include "support/TestDisplay.h"

using namespace controls;

namespace
{
    const auto sideChainId = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::sideChainFrequencySuffix);

    // A plug-in editor window with the label two panels deep, at (500, 300) in the window and 80 x 37 pixels.
    class LabelHostEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit LabelHostEditor (ParameterStateProcessor& parameters)
            : juce::AudioProcessorEditor (parameters)
            , label (parameters.state, sideChainId)
        {
            addAndMakeVisible (panel);
            panel.addAndMakeVisible (section);
            section.addAndMakeVisible (label);
            setSize (1250, 375);
            panel.setBounds (mainPanelBounds);
            section.setBounds (sectionBounds);
            label.setBounds (500 - 125, 300 - 65, 80, 37);
        }

        juce::Component panel, section;
        TextSlider label;
    };

    // The same label in a window that is no plug-in editor.
    struct PlainWindow : public juce::Component
    {
        explicit PlainWindow (ParameterStateProcessor& parameters)
            : label (parameters.state, sideChainId)
        {
            addAndMakeVisible (label);
            setSize (400, 200);
            label.setBounds (100, 50, 80, 37);
        }

        TextSlider label;
    };

    // Runs the message loop until the condition holds; gives up after a few seconds so a failure cannot hang.
    template <typename Condition>
    bool dispatchUntil (Condition condition)
    {
        for (auto end = juce::Time::getMillisecondCounter() + 5000; ! condition();)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    // Drives a window on the screen as a user does: mouse and keys through its peer, with real keyboard focus.
    class ScreenUser
    {
    public:
        explicit ScreenUser (juce::Component& windowToUse)
            : window (windowToUse)
        {
            window.addToDesktop (0);
            window.setVisible (true);
            peer = window.getPeer();
            focused = dispatchUntil ([this] {
                peer->grabFocus();
                return peer->isFocused();
            });
            dispatchPendingMessages();
        }

        ~ScreenUser() { window.removeFromDesktop(); }

        void press (juce::Point<float> at)
        {
            mouse (at, {});
            mouse (at, leftButton);
        }

        void moveTo (juce::Point<float> at) { mouse (at, leftButton); }
        void releaseAt (juce::Point<float> at) { mouse (at, {}); }

        void click (juce::Point<float> at)
        {
            press (at);
            releaseAt (at);
            // Far apart in time, so that two clicks never make a double click.
            time += 1000;
        }

        void type (const juce::String& keys)
        {
            for (auto character : keys)
                peer->handleKeyPress (juce::KeyPress ((int) character, {}, character));
        }

        // Return and Escape reach the label on a later turn of the message loop, the value one turn after that.
        void pressKey (int keyCode)
        {
            peer->handleKeyPress (juce::KeyPress (keyCode));
            dispatchPendingMessages();
        }

        bool focused = false;

    private:
        void mouse (juce::Point<float> at, juce::ModifierKeys mods)
        {
            time += 20;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, 1.0f, 0.0f, time);
        }

        juce::Component& window;
        juce::ComponentPeer* peer = nullptr;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

    class TextSliderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! openTestDisplay())
                GTEST_SKIP() << "needs a display; CTest runs it on a virtual one of its own";

            editor = std::make_unique<LabelHostEditor> (processor);
            user = std::make_unique<ScreenUser> (*editor);
            ASSERT_TRUE (user->focused) << "the window never took the keyboard focus";
        }

        void TearDown() override
        {
            user.reset();
            editor.reset();
        }

        TextSlider& label() { return editor->label; }
        juce::TextEditor* textEditor() { return label().getCurrentTextEditor(); }

        void openLabel()
        {
            user->click (labelCentre);
            ASSERT_NE (textEditor(), nullptr);
            ASSERT_TRUE (textEditor()->hasKeyboardFocus (false));
        }

        // The pop-up is the one child of the editor window besides its panel.
        juce::Component* popup()
        {
            for (auto* child : editor->getChildren())
                if (child != &editor->panel)
                    return child;

            return nullptr;
        }

        ParameterStateProcessor processor;
        std::unique_ptr<LabelHostEditor> editor;
        std::unique_ptr<ScreenUser> user;
        const juce::Point<float> labelCentre { 540.0f, 318.0f };
    };
} // namespace

TEST_F (TextSliderTest, ShowsTheParameterTextAndFollowsIt)
{
    EXPECT_EQ (label().getText(), "20.00");
    processor.set (sideChainId, 123.45f);
    EXPECT_EQ (label().getText(), "123.45");
}

TEST_F (TextSliderTest, ClickOpensTheTextWithAPopupSliderBelowOnTopOfTheEditor)
{
    openLabel();

    // The whole text is selected, ready to be typed over.
    EXPECT_EQ (textEditor()->getText(), "20.00");
    EXPECT_EQ (textEditor()->getHighlightedRegion(), juce::Range<int> (0, 5));

    auto* shown = popup();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (editor->getChildren().getLast(), shown) << "the pop-up lies above everything in the window";
    EXPECT_TRUE (shown->isVisible());
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (470, 342, 100, 25));
    ASSERT_EQ (shown->getNumChildComponents(), 1);
    EXPECT_EQ (shown->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 100, 11));

    // It follows the label while it is open.
    label().setTopLeftPosition (label().getX() + 10, label().getY() + 4);
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (480, 346, 100, 25));

    user->pressKey (juce::KeyPress::returnKey);
    EXPECT_EQ (textEditor(), nullptr);
    EXPECT_EQ (popup(), nullptr);
}

namespace
{
    struct TypedCase
    {
        const char* name;
        float start;
        const char* typed;
        float value;
        const char* shown;
    };

    void PrintTo (const TypedCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    class TypedValue : public TextSliderTest
        , public testing::WithParamInterface<TypedCase>
    {
    };
} // namespace

TEST_P (TypedValue, ReturnSetsTheParameter)
{
    const auto& c = GetParam();
    processor.set (sideChainId, c.start);
    openLabel();
    user->type (c.typed);
    user->pressKey (juce::KeyPress::returnKey);

    EXPECT_FLOAT_EQ (processor.get (sideChainId), c.value);
    EXPECT_EQ (label().getText(), c.shown);
}

// Values outside the 20..400 Hz range are held at its ends and a lone point reads as 0; the label shows the
// parameter's text afterwards, also when the value stays as it was.
INSTANTIATE_TEST_SUITE_P (Texts, TypedValue,
    testing::Values (TypedCase { "inRange", 20.0f, "150", 150.0f, "150.00" },
        TypedCase { "aboveTheRange", 20.0f, "999", 400.0f, "400.00" },
        TypedCase { "aboveTheRangeAtTheMaximum", 400.0f, "999", 400.0f, "400.00" },
        TypedCase { "sameValue", 150.0f, "150", 150.0f, "150.00" },
        TypedCase { "withDecimals", 20.0f, "33.25", 33.25f, "33.25" },
        TypedCase { "noNumber", 20.0f, ".", 20.0f, "20.00" }),
    [] (const testing::TestParamInfo<TypedCase>& typed) { return std::string (typed.param.name); });

TEST_F (TextSliderTest, EscapeKeepsTheValue)
{
    processor.set (sideChainId, 210.0f);
    openLabel();
    user->type ("150");
    user->pressKey (juce::KeyPress::escapeKey);

    EXPECT_EQ (textEditor(), nullptr);
    EXPECT_EQ (popup(), nullptr);
    EXPECT_FLOAT_EQ (processor.get (sideChainId), 210.0f);
    EXPECT_EQ (label().getText(), "210.00");
}

TEST_F (TextSliderTest, TakesAtMostFiveDigitsAndPoints)
{
    openLabel();

    user->type ("1a-.5");
    EXPECT_EQ (textEditor()->getText(), "1.5") << "letters and the minus sign are refused";
    user->type ("678");
    EXPECT_EQ (textEditor()->getText(), "1.567") << "the sixth character is refused";

    textEditor()->setHighlightedRegion ({ 1, 3 });
    user->type ("0");
    EXPECT_EQ (textEditor()->getText(), "1067") << "a selection is typed over";
}

TEST_F (TextSliderTest, PopupSliderDragChangesTheParameterWhileTheTextStaysOpen)
{
    openLabel();

    // The slider's travel is its left 85 pixels: the middle of it is 210 Hz.
    user->press ({ 470.0f + 42.5f, 347.0f });
    EXPECT_FLOAT_EQ (processor.get (sideChainId), 210.0f);
    EXPECT_EQ (textEditor()->getText(), "210.00");

    user->moveTo ({ 470.0f + 90.0f, 347.0f });
    user->releaseAt ({ 470.0f + 90.0f, 347.0f });
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (processor.get (sideChainId), 400.0f);
    ASSERT_NE (textEditor(), nullptr);
    EXPECT_EQ (textEditor()->getText(), "400.00");
    EXPECT_TRUE (textEditor()->hasKeyboardFocus (false));
    EXPECT_NE (popup(), nullptr);

    user->pressKey (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (processor.get (sideChainId), 400.0f);
    EXPECT_EQ (label().getText(), "400.00");
}

// A click anywhere but the pop-up's slider, its empty lower part included, applies the text and closes it.
TEST_F (TextSliderTest, ClickOutsideAppliesTheText)
{
    for (auto outside : { juce::Point<float> { 100.0f, 100.0f }, juce::Point<float> { 520.0f, 362.0f } })
    {
        openLabel();
        user->type ("77");
        user->click (outside);
        dispatchPendingMessages();

        EXPECT_EQ (textEditor(), nullptr) << outside.toString();
        EXPECT_EQ (popup(), nullptr) << outside.toString();
        EXPECT_FLOAT_EQ (processor.get (sideChainId), 77.0f) << outside.toString();
        processor.set (sideChainId, 20.0f);
    }
}

// Outside a plug-in editor the walk up the parents ends at the window: no pop-up, but typing still works.
TEST (TextSliderOutsideAnEditor, OpensWithoutAPopup)
{
    if (! openTestDisplay())
        GTEST_SKIP() << "needs a display; CTest runs it on a virtual one of its own";

    ParameterStateProcessor processor;
    PlainWindow window (processor);
    ScreenUser user (window);
    ASSERT_TRUE (user.focused);

    user.click ({ 140.0f, 68.0f });
    ASSERT_NE (window.label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (window.getNumChildComponents(), 1);
    EXPECT_EQ (window.label.getNumChildComponents(), 1) << "only the text editor";

    user.type ("150");
    user.pressKey (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (processor.get (sideChainId), 150.0f);
    EXPECT_EQ (window.label.getText(), "150.00");
}
