// Restores arbitrary bytes as the processor's state, as a host opening a damaged or hostile project would, then
// processes audio and saves the state again.
#include "fuzz/FuzzRig.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
    std::unique_ptr<FuzzRig> rig;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    rig = std::make_unique<FuzzRig>();
    std::atexit ([] { rig.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    rig->startFromBaseline();
    rig->processor.setStateInformation (data, (int) size);

    rig->requireParametersInRange();
    rig->requireOutputFiniteWithinTheCeiling();
    rig->requireStateRestoresToItself();
    return 0;
}
