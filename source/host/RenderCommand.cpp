/*
 * Carries out the command line: arguments are parsed into Options, then one action is chosen from
 * help, description, test signal or render. A render opens the input, applies the settings to a
 * new plug-in, opens the output if one was named, and passes all three to FileRenderer. Results go
 * to one stream and errors to the other. The return value is 0 for success, 1 for a failed action
 * and 2 for a command line that cannot be used.
 */
#include "host/RenderCommand.h"

#include "host/FileRenderer.h"
#include "host/HostDescription.h"
#include "host/ParameterSetting.h"
#include "host/TestSignal.h"

#include <ostream>

namespace
{
    constexpr int defaultBlockSize = 512;
    constexpr double defaultTestSignalRate = 48000.0;

    const char* const usage =
        "usage: corvan-render INPUT.wav [--out OUTPUT.wav] [--block SAMPLES] [--set ID=VALUE]... [--bypass]\n"
        "       corvan-render --describe\n"
        "       corvan-render --write-test-signal FILE.wav [--rate HZ]\n"
        "Streams a WAV file through Corvan Limit at the file's own rate in host blocks (default 512 samples) and\n"
        "prints the peak and RMS level of each channel in and out. VALUE is a parameter's plain value or its text.\n";

    // A default-constructed File means the option was not given; the code below tests for exactly
    // that.
    struct Options
    {
        juce::File input, output, testSignal;
        juce::StringArray settings;
        int blockSize = defaultBlockSize;
        double testSignalRate = defaultTestSignalRate;
        bool bypass = false;
        bool describe = false;
        bool help = false;
    };

    // Stops at the first error. A repeated --out, --block or --rate replaces the earlier value,
    // while --set adds to a list in order.
    juce::Result parseOptions (const juce::StringArray& arguments, Options& options)
    {
        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];
            // An option that takes a value must be listed here as well as in the chain below, or
            // its value would be read as the next argument.
            const auto needsValue = argument == "--out" || argument == "--block" || argument == "--set"
                                    || argument == "--write-test-signal" || argument == "--rate";

            if (needsValue && i + 1 >= arguments.size())
                return juce::Result::fail (argument + " needs a value");

            // Moves past the value whatever it looks like, so "--set --bypass" takes "--bypass" as
            // the setting.
            const auto value = needsValue ? arguments[++i] : juce::String();
            // Relative names are resolved against the working directory; getChildFile returns an
            // absolute path unchanged.
            const auto cwd = juce::File::getCurrentWorkingDirectory();

            if (argument == "--help" || argument == "-h")
                options.help = true;
            else if (argument == "--describe")
                options.describe = true;
            else if (argument == "--bypass")
                options.bypass = true;
            else if (argument == "--out")
                options.output = cwd.getChildFile (value);
            else if (argument == "--set")
                options.settings.add (value);
            else if (argument == "--write-test-signal")
                options.testSignal = cwd.getChildFile (value);
            else if (argument == "--block")
            {
                options.blockSize = value.getIntValue();

                // getIntValue reads "512x" as 512, so the digits are checked too. An empty value
                // passes that check but counts as 0 and fails the lower bound.
                if (! value.containsOnly ("0123456789") || options.blockSize < 1 || options.blockSize > FileRenderer::maximumBlockSize)
                    return juce::Result::fail ("--block takes 1 to " + juce::String (FileRenderer::maximumBlockSize) + " samples");
            }
            else if (argument == "--rate")
            {
                options.testSignalRate = value.getDoubleValue();

                // Text that is no number reads as 0 and falls below the lower bound.
                if (options.testSignalRate < 8000.0 || options.testSignalRate > 768000.0)
                    return juce::Result::fail ("--rate takes 8000 to 768000 Hz");
            }
            else if (argument.startsWith ("-"))
                return juce::Result::fail ("unknown option " + argument);
            else if (options.input == juce::File())
                options.input = cwd.getChildFile (argument);
            else
                return juce::Result::fail ("one input file only");
        }

        return juce::Result::ok();
    }

    int fail (std::ostream& err, const juce::String& message)
    {
        err << "corvan-render: " << message << "\n";
        return 1;
    }

    int writeTestSignal (const Options& options, std::ostream& out, std::ostream& err)
    {
        // The same rate must go to both calls, or the file would play at a different pitch from
        // the one generated.
        const auto written = writeFloatWav (options.testSignal, makeTestSignal (options.testSignalRate), options.testSignalRate);

        if (written.failed())
            return fail (err, written.getErrorMessage());

        out << "wrote test signal " << options.testSignal.getFullPathName() << "\n";
        return 0;
    }

    int render (const Options& options, std::ostream& out, std::ostream& err)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));

        if (reader == nullptr)
            return fail (err, "cannot read " + options.input.getFullPathName() + " as audio");

        HostedPlugin plugin;

        // Applied in order, so the last setting for an ID wins. This happens before the output is
        // opened, so a bad setting leaves an existing output file alone, and before render
        // prepares the plug-in, which then starts with these values.
        for (const auto& setting : options.settings)
            if (const auto applied = applyParameterSetting (plugin, setting); applied.failed())
                return fail (err, applied.getErrorMessage());

        plugin.setBypassed (options.bypass);

        std::unique_ptr<juce::AudioFormatWriter> writer;

        if (options.output != juce::File())
        {
            // A JUCE file stream opens an existing file at its end, so the old file is removed
            // first to avoid appending to it.
            options.output.deleteFile();
            auto stream = options.output.createOutputStream();

            if (stream == nullptr)
                return fail (err, "cannot write " + options.output.getFullPathName());

            juce::WavAudioFormat wav;
            // Two channels to match the renderer's block, so a mono input gives a stereo file; at
            // 32 bits JUCE writes floating-point samples.
            writer.reset (wav.createWriterFor (stream.get(), reader->sampleRate, 2, 32, {}, 0));

            if (writer == nullptr)
                return fail (err, "cannot write a WAV file to " + options.output.getFullPathName());

            // Released only once a writer exists: on failure the stream still belongs to this
            // function, and afterwards a second owner would delete it twice.
            stream.release(); // the writer owns it now
        }

        RenderReport report;
        const auto rendered = FileRenderer (plugin, options.blockSize).render (*reader, writer.get(), report);
        // Runs before the result is checked, so it covers failure as well. The processor itself
        // lives on, and its name is read below.
        plugin.uninitialise();

        if (rendered.failed())
            return fail (err, rendered.getErrorMessage());

        out << plugin.getProcessor().getName() << ": " << options.input.getFileName() << ", " << formatReport (report);

        for (const auto& setting : options.settings)
            out << "set " << setting << "\n";

        if (options.bypass)
            out << "bypassed\n";

        if (writer != nullptr)
            out << "wrote " << options.output.getFullPathName() << "\n";

        return 0;
    }
}

int runRenderCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    Options options;

    // Parsing comes first, so an unknown option next to --help still ends in an error and 2.
    if (const auto parsed = parseOptions (arguments, options); parsed.failed())
    {
        err << "corvan-render: " << parsed.getErrorMessage() << "\n"
            << usage;
        return 2;
    }

    if (options.help)
    {
        out << usage;
        return 0;
    }

    // The order of these tests sets the priority: --describe wins over --write-test-signal, and
    // both ignore an input file.
    if (options.describe)
    {
        out << formatDescription (describePlugin());
        return 0;
    }

    if (options.testSignal != juce::File())
        return writeTestSignal (options, out, err);

    if (options.input == juce::File())
    {
        err << usage;
        return 2;
    }

    return render (options, out, err);
}
