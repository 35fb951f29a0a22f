#include "engine/core/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

std::to_chars_result PortableFloatToChars(char* first, char* last, float value) {
    char text[32];
    int n = 0;
    // Nine significant digits always read back as the same float; fewer often do.
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

std::from_chars_result PortableDoubleFromChars(const char* first, const char* last, double& value) {
    std::string text(first, last);  // strtod wants an end
    size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // from_chars reads "0x10" as 0 followed by "x10"; strtod would read hexadecimal.
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    const char* s = text.c_str();
    const char* digits = s + sign;
    if (text.empty() || std::isspace(static_cast<unsigned char>(digits[0])) || digits[0] == '+' ||
        digits[0] == '-')
        return {first, std::errc::invalid_argument};
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - s);
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return PortableFloatToChars(first, last, value);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return PortableDoubleFromChars(first, last, value);
}

#endif

}  // namespace engine
