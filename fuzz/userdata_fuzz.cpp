// Saved-record parser: any text must be read or refused without fault, and a
// record that was read must write and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = UserData::FromJson(text);
    if (!record) return 0;
    std::string written = record->ToJson();
    auto again = UserData::FromJson(written);
    if (!again || again->ToJson() != written) __builtin_trap();
    return 0;
}
