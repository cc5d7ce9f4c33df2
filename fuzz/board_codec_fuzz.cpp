// The saved board text under "chessdata".
#include <cstdlib>

#include "FuzzSupport.h"
#include "board/BoardSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    std::string text = fuzzsupport::text(data, size);
    BoardColors colors = decodeChessData(text);
    for (int c : colors)
        if (c < 0 || c > 5) std::abort();
    // A decoded board encodes and decodes to itself.
    if (decodeChessData(encodeChessData(colors)) != colors) std::abort();
    (void)split(text, ",");
    return 0;
}
