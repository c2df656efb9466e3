#pragma once

#include <juce_core/juce_core.h>

// corvan-render: the host harness as a command. Returns the process exit code; writes results to out, errors to err.
int runRenderCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);
