// Runner scripts (--script): timed input for headless runs.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    engine::InputScript script = engine::InputScript::parse(fuzzsupport::text(data, size));
    // The caps keep any one line to a bounded number of events.
    if (script.commands.size() > 4000 + size * 4000) std::abort();
    for (const auto& c : script.commands) (void)engine::frameForTime(c.time, 1.0 / 60);
    return 0;
}
