/*
 * Builds one labelled picture of the editor's controls in their typical states. A table of rows
 * says how to make each control, how large it is and how to enter each state; the renderer makes a
 * new control for each state, paints it into an image of its own, and only then lays the images
 * out. States are entered by writing to the processor's parameters, levels and loudness, so the
 * pictures share that processor and leave it changed. Layout takes two passes, one to measure the
 * sheet and one to draw it, and both must use the same arithmetic.
 */
#include "ControlsContactSheet.h"

#include "gui/CustomLookAndFeel.h"
#include "gui/HorizontalSlider.h"
#include "gui/HorizontalThresholdSlider.h"
#include "gui/HorizontalVUMeter.h"
#include "gui/ImageToggleButton.h"
#include "gui/LufsMeter.h"
#include "gui/PressButton.h"
#include "gui/RotaryKnob.h"
#include "gui/SpectrumAnalyzer.h"
#include "gui/TextSlider.h"
#include "gui/ThresholdSlider.h"
#include "gui/VUMeter.h"
#include "gui/VerticalSlider.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/MessageLoop.h"

#include <functional>

namespace
{
    constexpr int cellPadding = 12;
    constexpr int captionHeight = 16;
    // Also the x at which the first cell of each row starts.
    constexpr int rowCaptionWidth = 190;
    const juce::Colour sheetColour { 0xff1b1d21 };
    const juce::Colour cellColour { 0xff2a2d33 };
    const juce::Colour captionColour { 0xffc8ccd4 };

    // One row of the sheet: a control made afresh for each state, at its editor size.
    struct Row
    {
        // An empty name adds this row's cells to the row before it.
        juce::String name;
        juce::Rectangle<int> size;
        // Called once per state, so no picture inherits anything from an earlier control.
        std::function<std::unique_ptr<juce::Component>()> make;
        // Puts the row into the state with the given caption and readies the control for its picture.
        std::vector<std::pair<juce::String, std::function<void (juce::Component&)>>> states;
    };

    // Takes the 0 to 1 position, not a value in the parameter's own units. The id must name an
    // existing parameter, because the pointer is used unchecked.
    void setNormalised (PluginProcessor& processor, const juce::String& id, float normalised)
    {
        processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (normalised);
    }

    std::vector<std::pair<juce::String, std::function<void (juce::Component&)>>>
    parameterStates (PluginProcessor& processor, const juce::String& id)
    {
        // The id is copied into each closure because the closures outlive this call and the
        // argument may be a temporary. The processor is held by reference and must outlive them.
        auto at = [&processor, id] (float normalised) { return [&processor, id, normalised] (juce::Component&) { setNormalised (processor, id, normalised); }; };
        return { { "minimum", at (0.0f) }, { "middle", at (0.5f) }, { "maximum", at (1.0f) } };
    }

    std::vector<std::pair<juce::String, std::function<void (juce::Component&)>>>
    switchStates (PluginProcessor& processor, const juce::String& id)
    {
        auto at = [&processor, id] (float normalised) { return [&processor, id, normalised] (juce::Component&) { setNormalised (processor, id, normalised); }; };
        return { { "off", at (0.0f) }, { "on", at (1.0f) } };
    }

    // The VU meters move a fifth of the way per paint; five paints settle them.
    void settleMeter (juce::Component& meter)
    {
        // The drawings made here are thrown away; only the meter's movement between paints
        // matters. The meter needs its size beforehand, as the image is made to fit it.
        juce::Image scratch (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);

        for (int i = 0; i < 5; ++i)
        {
            juce::Graphics g (scratch);
            meter.paintEntireComponent (g, false);
        }
    }

    std::vector<std::pair<juce::String, std::function<void (juce::Component&)>>>
    levelStates (std::atomic<float>& left, std::atomic<float>& right)
    {
        // The closures keep references to the two levels, so the levels' owner must outlive the
        // rows.
        auto at = [&left, &right] (float level) {
            return [&left, &right, level] (juce::Component& meter) {
                left = level;
                // Half the left level, so the two channels can be told apart: at 0.5 (about -6 dB)
                // the right one gets 0.25 (about -12 dB).
                right = level * 0.5f;
                settleMeter (meter);
            };
        };
        return { { "silence", at (0.0f) }, { "-6 dB", at (0.5f) }, { "full scale", at (1.0f) } };
    }

    // Sends the same sine to both analyser queues at separate levels. Each call pushes 8192
    // samples, about 171 ms at this rate, and starts again at phase zero. That is 170.67 cycles of
    // a 1 kHz tone, so consecutive calls do not join smoothly.
    void feedTone (PluginProcessor& processor, double hertz, float inputLevel, float outputLevel)
    {
        constexpr double rate = 48000.0;
        constexpr int blockLength = 2048;
        processor.currentSampleRate = rate;

        // Both queues are prepared for the block length before the first sample is pushed.
        for (auto* fifo : { &processor.inputAnalyzerFifo, &processor.outputAnalyzerFifo })
            fifo->prepare (blockLength);

        for (int i = 0; i < 4 * blockLength; ++i)
        {
            const auto sample = (float) std::sin (juce::MathConstants<double>::twoPi * hertz * i / rate);
            processor.inputAnalyzerFifo.pushSample (inputLevel * sample);
            processor.outputAnalyzerFifo.pushSample (outputLevel * sample);
        }
    }

    // The closures in the table refer to the processor and its parameter state, so the table must
    // not be used after the processor is gone.
    std::vector<Row> rows (PluginProcessor& processor)
    {
        using namespace ParameterIds;
        auto& state = processor.getValueTreeState();
        const auto stereo = [] (const char* suffix) { return section (stereoPrefix, suffix); };
        // Capturing the state by reference binds to the processor's own object, not to the local
        // name, so the closure stays valid after this function returns. The id is copied.
        auto knob = [&state] (juce::String id, int type) { return [&state, id, type] { return std::make_unique<RotaryKnob> (state, id, type); }; };

        // Table order is sheet order, so a row without a name has to follow the row it joins.
        // Several rows drive the same parameter, which is harmless because each of their states
        // sets its value again before the picture is taken.
        return {
            { "big knob (threshold)", { 65, 65 }, knob (stereo (threshSuffix), RotaryKnob::bigType), parameterStates (processor, stereo (threshSuffix)) },
            { "medium knob (release)", { 52, 52 }, knob (stereo (releaseSuffix), RotaryKnob::mediumType), parameterStates (processor, stereo (releaseSuffix)) },
            { "dry/wet knob", { 63, 57 }, knob (stereo (dryWetSuffix), RotaryKnob::dryWetType), parameterStates (processor, stereo (dryWetSuffix)) },
            { "gain fader", { 12, 247 }, [&state] { return std::make_unique<VerticalSlider> (state, inGain); }, parameterStates (processor, inGain) },
            { "threshold line", { 237, 198 }, [&state, id = stereo (threshSuffix)] { return std::make_unique<ThresholdSlider> (state, id); }, parameterStates (processor, stereo (threshSuffix)) },
            { "threshold marker", { 300, 6 }, [&state, id = stereo (threshSuffix)] { return std::make_unique<HorizontalThresholdSlider> (state, id); }, parameterStates (processor, stereo (threshSuffix)) },
            { "pop-up slider", { 100, 11 }, [&state, id = stereo (sideChainFrequencySuffix)] { return std::make_unique<HorizontalSlider> (state, id); }, parameterStates (processor, stereo (sideChainFrequencySuffix)) },
            { "value label", { 80, 29 }, [&state, id = stereo (sideChainFrequencySuffix)] { return std::make_unique<TextSlider> (state, id); }, parameterStates (processor, stereo (sideChainFrequencySuffix)) },
            { "mode switch", { 81, 73 }, [&state] { return std::make_unique<ImageToggleButton> (state, midSideMode, ImageToggleButton::largeStyle); }, switchStates (processor, midSideMode) },
            { "section switch", { 15, 17 }, [&state] { return std::make_unique<ImageToggleButton> (state, midSideProcess, ImageToggleButton::smallStyle); }, switchStates (processor, midSideProcess) },
            { "level meter", { 18, 247 }, [&processor] { return std::make_unique<VUMeter> (processor.outputLevelLeft, processor.outputLevelRight); }, levelStates (processor.outputLevelLeft, processor.outputLevelRight) },
            { "section meter", { 300, 14 }, [&processor] { return std::make_unique<HorizontalVUMeter> (processor.outputLevelLeft, processor.outputLevelRight); }, levelStates (processor.outputLevelLeft, processor.outputLevelRight) },
            { "loudness read-out", { 125, 45 }, [&processor] { return std::make_unique<LufsMeter> (processor.currentLoudness, processor.loudnessMeter.resetRequested); },
                { { "silence", [&processor] (juce::Component&) { processor.currentLoudness = -300.0f; } },
                    { "-23.456", [&processor] (juce::Component&) { processor.currentLoudness = -23.456f; } },
                    { "0.0", [&processor] (juce::Component&) { processor.currentLoudness = 0.0f; } } } },
            { "preset buttons", { 26, 27 }, [] { return std::make_unique<PressButton> (PressButton::nextType); }, { { "next", [] (juce::Component&) {} } } },
            { "", { 26, 27 }, [] { return std::make_unique<PressButton> (PressButton::previousType); }, { { "previous", [] (juce::Component&) {} } } },
            { "", { 58, 27 }, [] { return std::make_unique<PressButton> (PressButton::saveType); }, { { "save", [] (juce::Component&) {} } } },
            { "", { 58, 27 }, [] { return std::make_unique<PressButton> (PressButton::deleteType); }, { { "delete", [] (juce::Component&) {} } } },
        };
    }

    // Paints the control with its children onto a transparent image, so the cell colour shows
    // wherever the control paints nothing. The control must already have its size.
    juce::Image picture (juce::Component& control)
    {
        juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        juce::Graphics g (image);
        control.paintEntireComponent (g, false);
        return image;
    }

    // The analyser draws only while it is on screen: a window of its own, fed a 1 kHz tone for a few ticks.
    juce::Image analyserWithTone (PluginProcessor& processor)
    {
        SpectrumAnalyzer analyser (processor.inputAnalyzerFifo, processor.outputAnalyzerFifo, processor.currentSampleRate);
        analyser.setSize (238, 186);
        analyser.setOpaque (false);
        analyser.addToDesktop (0);
        analyser.setVisible (true);

        // The timer callback is called directly, so no real time has to pass. Fresh samples go in
        // before each tick, giving it something to read.
        for (int tick = 0; tick < 20; ++tick)
        {
            feedTone (processor, 1000.0, 1.0f, 0.5f);
            analyser.timerCallback();
        }

        // Taken while the window is still on the desktop, as the analyser draws nothing otherwise.
        auto image = picture (analyser);
        analyser.removeFromDesktop();
        return image;
    }
} // namespace

juce::Image renderControlsContactSheet (PluginProcessor& processor)
{
    CustomLookAndFeel lookAndFeel;
    // JUCE keeps only a pointer to this local object, so the default has to be reset before the
    // function returns.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    const juce::Font captionFont (13.0f);

    struct Cell
    {
        juce::String caption;
        juce::Image image;
    };
    // Pictures are collected first because the sheet's size depends on all of them.
    std::vector<std::pair<juce::String, std::vector<Cell>>> sheetRows;

    for (auto& row : rows (processor))
    {
        std::vector<Cell> cells;

        for (auto& [caption, enter] : row.states)
        {
            auto control = row.make();
            // The size comes before the state, since settling a meter needs its width and height.
            control->setSize (row.size.getWidth(), row.size.getHeight());
            enter (*control);
            // Lets updates that were queued by the state change reach the control before it is
            // painted.
            message_loop::dispatchPendingMessages();
            cells.push_back ({ caption, picture (*control) });
        }

        // Buttons sharing a row caption are drawn on the row before them.
        if (row.name.isEmpty() && ! sheetRows.empty())
            for (auto& cell : cells)
                sheetRows.back().second.push_back (std::move (cell));
        else
            sheetRows.push_back ({ row.name, std::move (cells) });
    }

    // The levels in this caption match the amplitudes fed to the analyser: 1.0 is 0 dB and 0.5 is
    // about -6 dB.
    sheetRows.push_back ({ "analyser (1 kHz: in 0 dB, out -6 dB)", { { "", analyserWithTone (processor) } } });

    int width = 0, height = cellPadding;

    for (auto& [name, cells] : sheetRows)
    {
        int rowWidth = rowCaptionWidth, rowHeight = 0;

        for (auto& cell : cells)
        {
            // A column is at least 70 wide, leaving room for captions under narrow controls. The
            // 12 wide gain fader takes 82 per state, so its three states reach 190 + 3 * 82 = 436,
            // and the closing padding makes 448.
            rowWidth += std::max (cell.image.getWidth(), 70) + cellPadding;
            rowHeight = std::max (rowHeight, cell.image.getHeight());
        }

        width = std::max (width, rowWidth + cellPadding);
        // The fader row adds 247 + 16 + 12 = 275 to the height.
        height += rowHeight + captionHeight + cellPadding;
    }

    juce::Image sheet (juce::Image::RGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);
    g.setFont (captionFont);
    int y = cellPadding;

    // Repeats the measuring pass step for step; a change to the spacing in one loop needs the same
    // change in the other, or cells run off the sheet.
    for (auto& [name, cells] : sheetRows)
    {
        int x = rowCaptionWidth, rowHeight = 0;
        g.setColour (captionColour);
        // The text box ends exactly where the first cell begins: 12 + (190 - 12) = 190.
        g.drawText (name, cellPadding, y, rowCaptionWidth - cellPadding, captionFont.getHeight() + 2, juce::Justification::centredLeft);

        for (auto& cell : cells)
        {
            const auto cellWidth = std::max (cell.image.getWidth(), 70);
            g.setColour (cellColour);
            // Fills only the control's own area, not the whole column, so the control's true
            // bounds can be seen.
            g.fillRect (x, y, cell.image.getWidth(), cell.image.getHeight());
            g.drawImageAt (cell.image, x, y);
            g.setColour (captionColour);
            g.drawText (cell.caption, x, y + cell.image.getHeight() + 1, cellWidth, captionHeight, juce::Justification::centredLeft);
            x += cellWidth + cellPadding;
            rowHeight = std::max (rowHeight, cell.image.getHeight());
        }

        y += rowHeight + captionHeight + cellPadding;
    }

    // Null brings back JUCE's built-in look before the local one is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return sheet;
}
