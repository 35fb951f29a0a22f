#pragma once
// std::to_chars / std::from_chars for floating point, which the browser build's
// standard library (libc++ 13) lacks. Where the standard library has them these
// are they; elsewhere the same contract through snprintf and strtod: the
// shortest text that reads back as the same value, and reading that accepts
// exactly what from_chars does (no leading blanks, no '+', no hexadecimal).
#include <charconv>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

// The snprintf / strtod forms, built everywhere so that they are tested against
// the standard ones where those exist.
std::to_chars_result PortableFloatToChars(char* first, char* last, float value);
std::from_chars_result PortableDoubleFromChars(const char* first, const char* last, double& value);

}  // namespace engine
