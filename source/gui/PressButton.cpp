/*
 * Builds the images of a preset button by type and hands them to the drawable button, which picks
 * one by mouse state. Arrow types take embedded pictures from the image cache; save and delete
 * types have their three faces painted in memory by createFaceImage. That method uses the font and
 * colours set in the constructor's initialiser list and replaces saveIcon and deleteIcon at each
 * call, so once the three faces are built those two hold the pressed icons.
 */
#include "gui/PressButton.h"

#include "gui/Palette.h"

#include <BinaryData.h>

namespace
{
    constexpr int faceWidth = 126;
    constexpr int faceHeight = 54;
    constexpr float faceCornerSize = 6.75f;
    constexpr float faceFontHeight = 27.0f;
    // Starts to the right of both icon areas and ends at the face's right edge: 44.1 + 81.9 = 126.
    const juce::Rectangle<float> faceTextArea { 44.1f, 0.0f, 81.9f, 54.0f };
    const juce::Rectangle<float> saveIconArea { 14.0f, 10.0f, 24.1f, 34.0f };
    const juce::Rectangle<float> deleteIconArea { 10.0f, 8.0f, 24.1f, 34.0f };

    juce::Image embeddedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    struct ImageSet
    {
        juce::Image normal, over, down;
    };

    // The pressed state reuses the normal picture. Any type but nextType gets the previous arrow,
    // so the caller checks the type first.
    ImageSet arrowImages (int type)
    {
        if (type == PressButton::nextType)
            return { embeddedImage (BinaryData::nextPreset_png, BinaryData::nextPreset_pngSize),
                embeddedImage (BinaryData::nextPresetOver_png, BinaryData::nextPresetOver_pngSize),
                embeddedImage (BinaryData::nextPreset_png, BinaryData::nextPreset_pngSize) };

        return { embeddedImage (BinaryData::prevPreset_png, BinaryData::prevPreset_pngSize),
            embeddedImage (BinaryData::prevPresetOver_png, BinaryData::prevPresetOver_pngSize),
            embeddedImage (BinaryData::prevPreset_png, BinaryData::prevPreset_pngSize) };
    }

    std::unique_ptr<juce::Drawable> icon (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }
}

PressButton::PressButton (int type)
    : juce::DrawableButton ("nonToggleButton", juce::DrawableButton::ImageStretched)
    , font (juce::Typeface::createSystemTypefaceFor (BinaryData::Myriad_Pro_Light_ttf,
          (size_t) BinaryData::Myriad_Pro_Light_ttfSize))
    , borderColour (juce::Colours::black)
    , fillColours { palette::buttonFace, palette::buttonFaceOver, palette::buttonFaceDown }
    , textColours { juce::Colours::white, palette::softText, palette::buttonTextDown }
{
    ImageSet images;

    if (type == nextType || type == previousType)
        images = arrowImages (type);
    else if (type == saveType || type == deleteType)
        images = { createFaceImage (normalState, type), createFaceImage (overState, type), createFaceImage (downState, type) };
    else
        return;

    // These may be locals because setImages stores copies of the drawables it is given.
    const juce::DrawableImage normal (images.normal), over (images.over), down (images.down);
    setImages (&normal, &over, &down);
}

PressButton::~PressButton() = default;

juce::Image PressButton::createFaceImage (int state, int type)
{
    font.setHeight (faceFontHeight);

    // No alpha channel: the square corners outside the rounded body stay black.
    juce::Image face (juce::Image::RGB, faceWidth, faceHeight, true);
    juce::Graphics g (face);

    // A state other than over or down falls back to the normal colours.
    const auto index = (state == overState || state == downState) ? (size_t) state : (size_t) normalState;

    if (state == downState)
    {
        saveIcon = icon (BinaryData::presetSaveIconDown_png, BinaryData::presetSaveIconDown_pngSize);
        deleteIcon = icon (BinaryData::presetDeleteIconDown_png, BinaryData::presetDeleteIconDown_pngSize);
    }
    else
    {
        saveIcon = state == overState ? icon (BinaryData::presetSaveIconOver_png, BinaryData::presetSaveIconOver_pngSize)
                                      : icon (BinaryData::presetSaveIcon_png, BinaryData::presetSaveIcon_pngSize);
        // The delete icon is the same in the normal and mouse-over states; only the colours around
        // it differ.
        deleteIcon = icon (BinaryData::presetDeleteIcon_png, BinaryData::presetDeleteIcon_pngSize);
    }

    g.setColour (borderColour);
    // The border is what stays visible of this full-size body once the fill, inset by 2 on each
    // side (122 x 50), is drawn over it.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) faceWidth, (float) faceHeight, faceCornerSize);
    g.setColour (fillColours[index]);
    g.fillRoundedRectangle (2.0f, 2.0f, (float) faceWidth - 4.0f, (float) faceHeight - 4.0f, faceCornerSize);
    g.setColour (textColours[index]);

    const auto isSave = type == saveType;
    const auto& faceIcon = isSave ? saveIcon : deleteIcon;

    // createFromImageData returns null for data it cannot read; the face then carries its text
    // alone.
    if (faceIcon != nullptr)
        faceIcon->drawWithin (g, isSave ? saveIconArea : deleteIconArea, juce::RectanglePlacement::centred, 1.0f);

    g.setFont (font);
    g.drawText (isSave ? " Save" : "Delete", faceTextArea, juce::Justification::centredLeft, true);
    return face;
}
