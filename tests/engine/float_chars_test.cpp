// The browser build's float text conversions (snprintf / strtod) against the
// standard library's, which the desktop build has.
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(FloatChars, ShortestTextReadsBackAsTheSameFloat) {
    const float values[] = {0.f,    -0.f,    0.1f,  1.f / 3,   16777216.f,
                            1e-30f, 3.4e38f, -2.5f, 0.016667f, std::numeric_limits<float>::denorm_min()};
    for (float v : values) {
        char mine[32], std[32];
        auto a = engine::PortableFloatToChars(mine, mine + sizeof mine, v);
        auto b = std::to_chars(std, std + sizeof std, v);
        ASSERT_EQ(a.ec, std::errc()) << v;
        EXPECT_EQ(std::strtof(std::string(mine, a.ptr).c_str(), nullptr), v);
        // As short as the standard's (the standard's may pick another notation).
        std::string s(std, b.ptr), m(mine, a.ptr);
        auto digits = [](const std::string& t) {
            std::string d;
            for (char c : t.substr(0, t.find_first_of("eE")))
                if (c >= '0' && c <= '9') d += c;
            d.erase(0, d.find_first_not_of('0'));
            while (!d.empty() && d.back() == '0') d.pop_back();
            return d.size();
        };
        EXPECT_LE(digits(m), digits(s)) << m << " vs " << s;
    }
    char tiny[2];
    EXPECT_EQ(engine::PortableFloatToChars(tiny, tiny + 2, 0.125f).ec, std::errc::value_too_large);
}

TEST(FloatChars, ReadsWhatFromCharsReads) {
    const char* texts[] = {"0",   "1.5", "-2e3", ".5",   "5.",    "1e-3x", "  1", "+1", "0x10", "",
                           "abc", "-",   "inf",  "-nan", "1e999", "- 1",   "--1", "7e", "1.2.3"};
    for (const char* t : texts) {
        std::string s(t);
        double mine = 42, std = 42;
        auto a = engine::PortableDoubleFromChars(s.data(), s.data() + s.size(), mine);
        auto b = std::from_chars(s.data(), s.data() + s.size(), std);
        EXPECT_EQ(a.ec, b.ec) << '"' << t << '"';
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << t << '"';
        if (b.ec == std::errc() && !std::isnan(std)) {
            EXPECT_EQ(mine, std) << '"' << t << '"';
        }
    }
}

}  // namespace
