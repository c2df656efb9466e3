/*
 * Checks the resources embedded in the binary against two hand-written lists, one for the entries
 * of the lookup table and one for images embedded outside it. The plain tests cover the lookup:
 * order, names, hash matching and names that must find nothing. The parameterised tests then run
 * over both lists together, comparing the embedded bytes with the source files on disk and
 * checking format and dimensions. A resource that is added, removed or reordered therefore needs
 * the same change in these lists.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <set>

namespace
{
    // Selects the source directory and the expected format marker: the colour type for a PNG, the
    // leading tag for a font.
    enum class Kind
    {
        rgb,
        rgba,
        openTypeCff,
        trueType
    };

    // One expected resource. The pointers refer to static data and own nothing.
    struct Resource
    {
        const char* identifier;
        const char* data;
        int size;
        const char* fileName;
        Kind kind;
        // Fonts leave these at their defaults. Film strips stack square frames downwards, so 180 x
        // 23040 holds 128 frames of 180 x 180.
        int width = 0, height = 0, frames = 1;
    };

// Builds the identifier string, the data symbol and the size symbol from one name, so those three
// cannot disagree: toggle_02_png also yields toggle_02_pngSize. A name that BinaryData does not
// declare fails to compile. The file name is typed separately, and the remaining arguments fill
// the kind and any dimensions.
#define CORVAN_RESOURCE(name, file, ...) \
 Resource { #name, BinaryData::name, BinaryData::name##Size, file, __VA_ARGS__ }

    // The lookup table, in its order.
    const std::vector<Resource> tableResources {
        CORVAN_RESOURCE (CorvanLimitBackground_no_switch_png, "CorvanLimitBackground_no_switch.png", Kind::rgb, 4000, 1080),
        CORVAN_RESOURCE (CorvanLimitBackground_switch_off_png, "CorvanLimitBackground_switch_off.png", Kind::rgba, 4000, 1080),
        CORVAN_RESOURCE (CorvanLimitBackground_switch_on_png, "CorvanLimitBackground_switch_on.png", Kind::rgb, 4000, 1080),
        CORVAN_RESOURCE (CorvanLimiterBackground_png, "CorvanLimiterBackground.png", Kind::rgb, 4000, 1080),
        CORVAN_RESOURCE (Analog_Slider_128_png, "Analog_Slider_128.png", Kind::rgba, 180, 23040, 128),
        CORVAN_RESOURCE (SliderThumb_png, "SliderThumb.png", Kind::rgba, 13, 14),
        CORVAN_RESOURCE (analog_down_png, "analog_down.png", Kind::rgba, 250, 250),
        CORVAN_RESOURCE (analog_up_png, "analog_up.png", Kind::rgba, 250, 250),
        CORVAN_RESOURCE (big_corvan_png, "big_corvan.png", Kind::rgba, 250, 15250, 61),
        CORVAN_RESOURCE (deletePreset_png, "deletePreset.png", Kind::rgba, 108, 40),
        CORVAN_RESOURCE (deletePresetHighlight_png, "deletePresetHighlight.png", Kind::rgba, 108, 40),
        CORVAN_RESOURCE (medium_corvan_png, "medium_corvan.png", Kind::rgba, 150, 19200, 128),
        CORVAN_RESOURCE (nextPreset_png, "nextPreset.png", Kind::rgba, 42, 40),
        CORVAN_RESOURCE (nextPresetOver_png, "nextPresetOver.png", Kind::rgba, 42, 40),
        CORVAN_RESOURCE (prevPreset_png, "prevPreset.png", Kind::rgba, 42, 40),
        CORVAN_RESOURCE (prevPresetOver_png, "prevPresetOver.png", Kind::rgba, 42, 40),
        CORVAN_RESOURCE (savePreset_png, "savePreset.png", Kind::rgba, 96, 40),
        CORVAN_RESOURCE (savePresetHighlight_png, "savePresetHighlight.png", Kind::rgba, 96, 40),
        CORVAN_RESOURCE (savePresetOver_png, "savePresetOver.png", Kind::rgba, 96, 40),
        CORVAN_RESOURCE (toggle_01_png, "toggle_01.png", Kind::rgba, 180, 181),
        CORVAN_RESOURCE (toggle_02_png, "toggle_02.png", Kind::rgba, 180, 181),
        CORVAN_RESOURCE (Myriad_Pro_Light_ttf, "Myriad_Pro_Light.ttf", Kind::openTypeCff),
        CORVAN_RESOURCE (Segoe_UI_ttf, "Segoe_UI.ttf", Kind::trueType),
    };

    // Embedded the same way, but not entries of the table.
    const std::vector<Resource> extraResources {
        CORVAN_RESOURCE (smallToggleOn_png, "smallToggleOn.png", Kind::rgba, 22, 19),
        CORVAN_RESOURCE (smallToggleOff_png, "smallToggleOff.png", Kind::rgba, 22, 19),
        CORVAN_RESOURCE (presetSaveIcon_png, "presetSaveIcon.png", Kind::rgba, 36, 36),
        CORVAN_RESOURCE (presetSaveIconOver_png, "presetSaveIconOver.png", Kind::rgba, 36, 36),
        CORVAN_RESOURCE (presetSaveIconDown_png, "presetSaveIconDown.png", Kind::rgba, 36, 36),
        CORVAN_RESOURCE (presetDeleteIcon_png, "presetDeleteIcon.png", Kind::rgba, 36, 36),
        CORVAN_RESOURCE (presetDeleteIconDown_png, "presetDeleteIconDown.png", Kind::rgba, 36, 36),
    };

#undef CORVAN_RESOURCE

    std::vector<Resource> allResources()
    {
        // Works on a copy, so tableResources keeps its 23 entries for the tests that rely on its
        // order.
        auto all = tableResources;
        all.insert (all.end(), extraResources.begin(), extraResources.end());
        return all;
    }

    bool isFont (const Resource& r)
    {
        return r.kind == Kind::openTypeCff || r.kind == Kind::trueType;
    }

    // The two directory macros have to be defined by the build.
    juce::File sourceFileOf (const Resource& r)
    {
        return juce::File (isFont (r) ? CORVAN_FONT_DIR : CORVAN_IMAGE_DIR).getChildFile (r.fileName);
    }

    // The lookup's hash, written out here to find names that collide with an identifier.
    juce::uint32 lookupHash (const char* name)
    {
        juce::uint32 hash = 0;

        // The sum wraps modulo 2^32. The signed char cast gives bytes above 127 the same negative
        // value on platforms where plain char is unsigned. The name must not be null, and an empty
        // one gives 0.
        for (; *name != 0; ++name)
            hash = 31 * hash + (juce::uint32) (signed char) *name;

        return hash;
    }

    juce::uint32 bigEndian32 (const char* bytes)
    {
        // Going through unsigned char prevents sign extension: the bytes 00 00 0f a0 must give
        // 4000, and a0 would be negative as a signed char. Four bytes must be readable, with no
        // alignment needed.
        auto b = reinterpret_cast<const unsigned char*> (bytes);
        return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3];
    }

    // A lookup that finds nothing: no data, a size of 0 and no file name.
    void expectNothingFoundFor (const char* name)
    {
        // A null char pointer must not be streamed into the failure message.
        const char* shown = name != nullptr ? name : "null";
        // Starts at a value other than 0, so the check below shows that the lookup really wrote
        // the size.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << shown;
        EXPECT_EQ (size, 0) << shown;
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr) << shown;
    }

    class EachResource : public ::testing::TestWithParam<Resource>
    {
    };

    // GoogleTest accepts only letters, digits and underscores in these names and requires them to
    // be unique. The identifiers qualify, while the file names with their dots would not.
    std::string resourceName (const ::testing::TestParamInfo<Resource>& info)
    {
        return info.param.identifier;
    }
} // namespace

TEST (ResourceTable, ListsTheTwentyThreeEntriesInOrderWithTheirFileNames)
{
    // Both counts are asserted before the loop, because it uses one index for all the arrays.
    ASSERT_EQ (BinaryData::namedResourceListSize, 23);
    ASSERT_EQ (tableResources.size(), 23u);

    for (size_t i = 0; i < tableResources.size(); ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], tableResources[i].identifier) << "entry " << i;
        EXPECT_STREQ (BinaryData::originalFilenames[i], tableResources[i].fileName) << "entry " << i;
    }
}

TEST (ResourceTable, EveryEntryIsFoundByItsIdentifier)
{
    std::set<juce::uint32> hashes;

    for (const auto& r : tableResources)
    {
        int size = -1;
        // Compares addresses, so an equal copy of the data elsewhere would not pass.
        EXPECT_EQ (BinaryData::getNamedResource (r.identifier, size), r.data) << r.identifier;
        EXPECT_EQ (size, r.size) << r.identifier;
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (r.identifier), r.fileName);

        auto hash = lookupHash (r.identifier);
        // The empty string hashes to 0, so an entry with that hash could be found under an empty
        // name.
        EXPECT_NE (hash, 0u) << r.identifier;
        // Insertion reports false for a hash already present. With a lookup that goes by hash
        // alone, two such entries could not be told apart.
        EXPECT_TRUE (hashes.insert (hash).second) << r.identifier << " shares its hash";
    }
}

TEST (ResourceTable, LookupComparesOnlyHashes)
{
    // Checks the local hash by hand first: 97, then 97 * 31 + 98 = 3105, then 3105 * 31 + 99 =
    // 96354.
    ASSERT_EQ (lookupHash ("abc"), 96354u);

    // "to" and "uP" add the same to the hash: ('t' + 1) * 31 + ('o' - 31) == 't' * 31 + 'o'.
    ASSERT_EQ (lookupHash ("uPggle_02_png"), lookupHash ("toggle_02_png"));
    int size = 0;
    EXPECT_EQ (BinaryData::getNamedResource ("uPggle_02_png", size), BinaryData::toggle_02_png);
    EXPECT_EQ (size, BinaryData::toggle_02_pngSize);

    // The file-name lookup compares the names themselves.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("uPggle_02_png"), nullptr);
}

TEST (ResourceTable, NamesThatAreNotIdentifiersFindNothing)
{
    // Near misses: a dot for an underscore, different case, a trailing space and a bare prefix,
    // followed by the empty and null names.
    for (const char* name : { "Segoe_UI.ttf", "segoe_ui_ttf", "SEGOE_UI_TTF", "Segoe_UI_ttf ", "", "Segoe",
             static_cast<const char*> (nullptr) })
        expectNothingFoundFor (name);

    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("big_corvan.png"), nullptr);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("big_corvan_png"), "big_corvan.png");
}

TEST (ResourceTable, ImagesOutsideTheTableAreNotFound)
{
    // These images are reachable through their BinaryData symbols only, not by name.
    for (const auto& r : extraResources)
        expectNothingFoundFor (r.identifier);
}

TEST_P (EachResource, HoldsItsFileUnchangedFollowedByTwoZeroBytes)
{
    const auto& r = GetParam();
    juce::MemoryBlock file;
    ASSERT_TRUE (sourceFileOf (r).loadFileAsData (file)) << sourceFileOf (r).getFullPathName();

    // Must hold before the memcmp, which reads as many bytes from the embedded data as the file
    // has.
    ASSERT_EQ ((size_t) r.size, file.getSize());
    EXPECT_EQ (std::memcmp (r.data, file.getData(), file.getSize()), 0);
    // The size does not count the two zero bytes, so reading at and just past it stays inside the
    // array.
    EXPECT_EQ (r.data[r.size], 0);
    EXPECT_EQ (r.data[r.size + 1], 0);
}

TEST_P (EachResource, HasItsFormatAndPixelSize)
{
    const auto& r = GetParam();

    if (isFont (r))
    {
        // The first four bytes tell the outline format, whatever the extension says:
        // Myriad_Pro_Light.ttf is expected to hold CFF outlines.
        EXPECT_EQ (bigEndian32 (r.data), r.kind == Kind::openTypeCff ? 0x4f54544fu : 0x00010000u);
        EXPECT_NE (juce::Typeface::createSystemTypefaceFor (r.data, (size_t) r.size), nullptr);
        return;
    }

    // The header of a PNG: signature, then IHDR with width, height, bit depth, colour type and interlacing.
    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // Signature 8, chunk length 4, type 4, header fields 13 and checksum 4 make 33 bytes, which
    // covers the fixed offsets read below.
    ASSERT_GT (r.size, 33);
    ASSERT_EQ (std::memcmp (r.data, signature, sizeof (signature)), 0);
    ASSERT_EQ (std::memcmp (r.data + 12, "IHDR", 4), 0);
    EXPECT_EQ ((int) bigEndian32 (r.data + 16), r.width);
    EXPECT_EQ ((int) bigEndian32 (r.data + 20), r.height);
    EXPECT_EQ (r.data[24], 8) << "bit depth";
    // In a PNG header 2 means RGB without alpha and 6 means RGB with alpha.
    EXPECT_EQ (r.data[25], r.kind == Kind::rgb ? 2 : 6) << "colour type";
    EXPECT_EQ (r.data[28], 0) << "interlacing";

    // The size ends just past the IEND chunk.
    EXPECT_EQ (std::memcmp (r.data + r.size - 8, "IEND", 4), 0);

    // Decodes the whole image, which the header checks alone do not exercise.
    auto image = juce::ImageFileFormat::loadFrom (r.data, (size_t) r.size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), r.width);
    EXPECT_EQ (image.getHeight(), r.height);

    if (r.frames > 1)
    {
        // The remainder is checked separately because integer division would hide it: 23100 / 180
        // is also 128. Single images are skipped, as they need not be square.
        EXPECT_EQ (r.height % r.width, 0);
        EXPECT_EQ (r.height / r.width, r.frames);
    }
}

// Runs both parameterised tests for 30 resources, 23 from the table and 7 extras, and puts the
// identifier into each test's name.
INSTANTIATE_TEST_SUITE_P (Resources, EachResource, ::testing::ValuesIn (allResources()), resourceName);
