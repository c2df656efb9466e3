/*
 * Draws the artwork pictures by file name. A single table pairs each name with a function that
 * renders it, and both public methods read that table: one lists the names, the other finds a name
 * and runs its function with the catalogue's fonts. The table is built once, on first use, while
 * pictures are drawn anew on each request. Adding a picture therefore takes one new table entry.
 */
#include "ArtworkCatalogue.h"
#include "BackgroundPainter.h"
#include "ButtonArtPainter.h"
#include "KnobPainter.h"
#include "PanelGeometry.h"

namespace artwork
{
    namespace
    {
        constexpr int backgroundWidth = 4000;
        constexpr int backgroundHeight = 1080;

        // Lets the painter work in panel units whatever the pixel size of the picture. The image
        // starts cleared, so with alpha, whatever the painter leaves untouched stays transparent.
        juce::Image background (const ArtworkFonts& fonts, BackgroundVariant variant, bool withAlpha)
        {
            juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, backgroundWidth, backgroundHeight, true);
            juce::Graphics g (image);
            // Width and height are scaled separately, so the picture fills the image even if the
            // panel has other proportions. The casts keep the division from being a whole-number
            // one.
            g.addTransform (juce::AffineTransform::scale ((float) backgroundWidth / (float) PanelGeometry::width,
                (float) backgroundHeight / (float) PanelGeometry::height));
            BackgroundPainter (fonts, variant).paint (g);
            return image;
        }

        // Both faces are drawn with the same size, design and 0.5f, so they differ only by the
        // pressed flag.
        juce::Image knobFace (bool pressed)
        {
            constexpr int size = 250;
            juce::Image image (juce::Image::ARGB, size, size, true);
            juce::Graphics g (image);
            KnobPainter::paintKnob (g, KnobDesign::analog, (float) size, 0.5f, pressed);
            return image;
        }

        using Renderer = std::function<juce::Image (const ArtworkFonts&)>;

        // One row of the table. The name is a plain pointer, which has to outlive the table;
        // string literals do.
        struct Entry
        {
            const char* fileName;
            Renderer render;
        };

        // Built on the first call and kept for the rest of the program, so the returned reference
        // stays valid. The geometry comes first because the three sizes below it are derived from
        // it.
        const std::vector<Entry>& entries()
        {
            // The switches and the thumb are stretched to the size their controls have on screen.
            static const auto geometry = PanelGeometry::make();
            // Only the size of the control matters here, so its position on the panel is dropped.
            // These rectangles are static, which is what lets the captureless lambdas in the table
            // use them.
            static const auto selectorShown = geometry.modeToggle.withZeroOrigin();
            static const auto lampShown = geometry.autoGainButton.withZeroOrigin();
            // A square with the slider's width for both sides; the slider's height plays no part.
            static const auto thumbShown = juce::Rectangle<int> (geometry.inGainSlider.getWidth(), geometry.inGainSlider.getWidth());

            // Adapts a function that takes a ButtonArtPainter to the table's signature, which
            // takes fonts. The painter is a temporary made for each render and gone once the call
            // returns, so the function must hand back an image that doesn't depend on it. The
            // function itself is captured by copy, since the row outlives this call.
            auto buttons = [] (auto member) {
                return [member] (const ArtworkFonts& fonts) { return member (ButtonArtPainter (fonts)); };
            };

            // The order here is the order in which the names are listed. Names must be unique, as
            // a lookup stops at the first match. Variants of one picture share a drawing call and
            // differ in its arguments: of the two flags given to presetArrow, the first is true
            // for the next arrows and the second for the Over pictures, so nextPresetOver.png
            // passes true, true and prevPreset.png false, false.
            static const std::vector<Entry> all {
                { "CorvanLimitBackground_no_switch.png", [] (auto& f) { return background (f, BackgroundVariant::stereo, false); } },
                { "CorvanLimitBackground_switch_off.png", [] (auto& f) { return background (f, BackgroundVariant::sideShown, true); } },
                { "CorvanLimitBackground_switch_on.png", [] (auto& f) { return background (f, BackgroundVariant::midShown, false); } },
                { "CorvanLimiterBackground.png", [] (auto& f) { return background (f, BackgroundVariant::neutral, false); } },
                { "Analog_Slider_128.png", [] (auto&) { return KnobPainter::filmstrip (KnobDesign::analog, 180, 128); } },
                { "SliderThumb.png", buttons ([] (const ButtonArtPainter& b) { return b.faderThumb (13, 14, thumbShown); }) },
                { "analog_down.png", [] (auto&) { return knobFace (true); } },
                { "analog_up.png", [] (auto&) { return knobFace (false); } },
                { "big_corvan.png", [] (auto&) { return KnobPainter::filmstrip (KnobDesign::large, 250, 61); } },
                { "deletePreset.png", buttons ([] (const ButtonArtPainter& b) { return b.presetButton (108, 40, PresetAction::remove, ButtonState::normal); }) },
                { "deletePresetHighlight.png", buttons ([] (const ButtonArtPainter& b) { return b.presetButton (108, 40, PresetAction::remove, ButtonState::down); }) },
                { "medium_corvan.png", [] (auto&) { return KnobPainter::filmstrip (KnobDesign::medium, 150, 128); } },
                { "nextPreset.png", buttons ([] (const ButtonArtPainter& b) { return b.presetArrow (42, 40, true, false); }) },
                { "nextPresetOver.png", buttons ([] (const ButtonArtPainter& b) { return b.presetArrow (42, 40, true, true); }) },
                { "prevPreset.png", buttons ([] (const ButtonArtPainter& b) { return b.presetArrow (42, 40, false, false); }) },
                { "prevPresetOver.png", buttons ([] (const ButtonArtPainter& b) { return b.presetArrow (42, 40, false, true); }) },
                { "savePreset.png", buttons ([] (const ButtonArtPainter& b) { return b.presetButton (96, 40, PresetAction::save, ButtonState::normal); }) },
                { "savePresetHighlight.png", buttons ([] (const ButtonArtPainter& b) { return b.presetButton (96, 40, PresetAction::save, ButtonState::down); }) },
                { "savePresetOver.png", buttons ([] (const ButtonArtPainter& b) { return b.presetButton (96, 40, PresetAction::save, ButtonState::over); }) },
                { "toggle_01.png", buttons ([] (const ButtonArtPainter& b) { return b.selectorSwitch (180, 181, selectorShown, true); }) },
                { "toggle_02.png", buttons ([] (const ButtonArtPainter& b) { return b.selectorSwitch (180, 181, selectorShown, false); }) },
                { "smallToggleOn.png", buttons ([] (const ButtonArtPainter& b) { return b.lampSwitch (22, 19, lampShown, true); }) },
                { "smallToggleOff.png", buttons ([] (const ButtonArtPainter& b) { return b.lampSwitch (22, 19, lampShown, false); }) },
                { "presetSaveIcon.png", buttons ([] (const ButtonArtPainter& b) { return b.icon (36, PresetAction::save, ButtonState::normal); }) },
                { "presetSaveIconOver.png", buttons ([] (const ButtonArtPainter& b) { return b.icon (36, PresetAction::save, ButtonState::over); }) },
                { "presetSaveIconDown.png", buttons ([] (const ButtonArtPainter& b) { return b.icon (36, PresetAction::save, ButtonState::down); }) },
                { "presetDeleteIcon.png", buttons ([] (const ButtonArtPainter& b) { return b.icon (36, PresetAction::remove, ButtonState::normal); }) },
                { "presetDeleteIconDown.png", buttons ([] (const ButtonArtPainter& b) { return b.icon (36, PresetAction::remove, ButtonState::down); }) },
            };

            return all;
        }
    } // namespace

    ArtworkCatalogue::ArtworkCatalogue (const ArtworkFonts& artworkFonts)
        : fonts (artworkFonts)
    {
    }

    // Reads the names alone, without running a renderer, so listing the catalogue draws nothing.
    juce::StringArray ArtworkCatalogue::fileNames()
    {
        juce::StringArray names;

        for (const auto& entry : entries())
            names.add (entry.fileName);

        return names;
    }

    // The name must match exactly, extension and letter case included: "toggle_01.png" is found,
    // "Toggle_01.png" is not. Nothing is cached, so a caller that needs a picture repeatedly
    // should keep the image.
    juce::Image ArtworkCatalogue::render (const juce::String& fileName) const
    {
        for (const auto& entry : entries())
            if (fileName == entry.fileName)
                return entry.render (fonts);

        // An unknown name gives a null image rather than an error, so callers have to check for
        // it.
        return {};
    }
} // namespace artwork
