#pragma once

#include "PanelGeometry.h"
#include "PanelPrimitives.h"

namespace artwork
{
    // Which state of the mode switches a background belongs to; the lit captions follow it.
    enum class BackgroundVariant
    {
        neutral,
        stereo,
        midShown,
        sideShown
    };

    // Draws the main panel behind the editor's controls: the cards of each section, the wells under knobs and
    // meters, the scales, and the captions of the controls that paint no text of their own.
    class BackgroundPainter
    {
    public:
        BackgroundPainter (const ArtworkFonts& fonts, BackgroundVariant variant);

        // Paints in main-panel pixels; the caller scales the context to the image size.
        void paint (juce::Graphics& g) const;

    private:
        void paintPanel (PanelPrimitives& p) const;
        void paintLevelColumn (PanelPrimitives& p, juce::Rectangle<int> meter, juce::Rectangle<int> slider,
            const juce::String& title, bool scaleOnLeft) const;
        void paintDynamics (PanelPrimitives& p) const;
        void paintMetering (PanelPrimitives& p) const;
        void paintAnalyser (PanelPrimitives& p) const;
        void paintStatusRow (PanelPrimitives& p) const;
        void paintModeSwitches (PanelPrimitives& p) const;
        void paintSwitchCaptions (PanelPrimitives& p, juce::Rectangle<int> toggle, const juce::String& title,
            const juce::String& offText, const juce::String& onText, int litSide) const;
        void paintMix (PanelPrimitives& p) const;
        void paintBrand (PanelPrimitives& p) const;

        const ArtworkFonts& fonts;
        BackgroundVariant variant;
        PanelGeometry geometry;
    };
} // namespace artwork
