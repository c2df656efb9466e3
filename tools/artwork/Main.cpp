/*
 * A command-line tool that either writes the catalogue's images to a folder or gathers such images
 * into one contact sheet. Both commands take their file names from the same catalogue list, so the
 * sheet looks for the names that generate writes. The exit code is 0 on success and 1 after any
 * reported failure.
 */
#include "ArtworkCatalogue.h"
#include "ContactSheet.h"
#include "PngFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    const char* const usage = "usage:\n"
                              "  corvan_artwork generate <output folder> [--fonts <Inter folder>]\n"
                              "  corvan_artwork contact-sheet <image folder> <output file> [--fonts <Inter folder>]\n";

    const char* const defaultInterFolder = "/usr/share/fonts/opentype/inter";

    // Returns the exit code, so callers can report and leave in one statement.
    int fail (const juce::String& message)
    {
        std::cerr << message << std::endl;
        return 1;
    }

    int generate (const artwork::ArtworkFonts& fonts, const juce::File& folder)
    {
        if (! folder.createDirectory())
            return fail ("cannot create " + folder.getFullPathName());

        artwork::ArtworkCatalogue catalogue (fonts);

        // Stops at the first image that cannot be written; those written before it stay in the
        // folder.
        for (const auto& name : artwork::ArtworkCatalogue::fileNames())
            if (! artwork::PngFile::write (catalogue.render (name), folder.getChildFile (name)))
                return fail ("cannot write " + folder.getChildFile (name).getFullPathName());

        return 0;
    }

    int contactSheet (const artwork::ArtworkFonts& fonts, const juce::File& imageFolder, const juce::File& output)
    {
        auto sheet = artwork::ContactSheet (fonts).render (imageFolder, artwork::ArtworkCatalogue::fileNames());

        // The parent folder has to exist before the write, and the write is skipped if it cannot
        // be made.
        if (! output.getParentDirectory().createDirectory() || ! artwork::PngFile::write (sheet, output))
            return fail ("cannot write " + output.getFullPathName());

        return 0;
    }
} // namespace

int main (int argc, char* argv[])
{
    // Shuts JUCE down on the way out, so the typeface singletons are freed and leak checkers stay quiet.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::File interFolder (defaultInterFolder);
    auto fontsOption = args.indexOf ("--fonts");

    if (fontsOption >= 0)
    {
        if (fontsOption + 1 >= args.size())
            return fail (usage);

        // getChildFile returns an absolute path unchanged, so both relative and absolute folders
        // work.
        interFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[fontsOption + 1]);
        // Removing the option and its value lets it stand anywhere on the line, and the commands
        // below can count only their own arguments.
        args.removeRange (fontsOption, 2);
    }

    auto inWorkingFolder = [] (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); };

    const artwork::ArtworkFonts fonts (interFolder);

    // Fonts are checked before the command, so a font error is reported even when the command is
    // also wrong.
    if (fonts.getError().isNotEmpty())
        return fail (fonts.getError());

    if (args.size() == 2 && args[0] == "generate")
        return generate (fonts, inWorkingFolder (args[1]));

    if (args.size() == 3 && args[0] == "contact-sheet")
        return contactSheet (fonts, inWorkingFolder (args[1]), inWorkingFolder (args[2]));

    return fail (usage);
}
