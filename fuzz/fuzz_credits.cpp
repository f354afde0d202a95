// libFuzzer target: the credits view's reading of licences.txt on any bytes. Every input gives
// blocks (none for an empty file); no block is empty, and none holds a control byte but the
// line breaks the reading keeps.

#include "game/services/CreditsText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const credits::Block& block : credits::parse(text)) {
        check(!block.text.empty());
        for (char c : block.text)
            check(static_cast<unsigned char>(c) >= 0x20 || (c == '\n' && !block.heading));
    }
    return 0;
}
