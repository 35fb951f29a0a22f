#pragma once
// A whole small file read into memory: one open, one size query, one read into a
// string sized once. For the asset files a stage load reads by the hundred, where
// a stream's own buffer and the string's regrowth were most of the cost.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The bytes of `file` in `out`. False with `error` set ("cannot be opened",
// "cannot be read", "larger than N bytes") when it cannot be had whole.
bool ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, std::string& out, std::string& error);

}  // namespace engine
