#pragma once
// Booleans and doubles in the preference store, which holds only integers,
// floats and strings. A boolean is the integer 1 (true) or 0 (false), and reads
// true exactly when the stored integer is 1. A double is text that reads back to
// the same value: 15 significant digits, 17 where 15 would not. The text always
// uses "." whatever the device's language, so a value written under one number
// format reads back under another. Writes are not flushed; Save does that.
#include <string_view>

class PrefsExt {
public:
    static void SetBool(std::string_view name, bool booleanValue);
    // An absent key reads false.
    static bool GetBool(std::string_view name);
    static bool GetBool(std::string_view name, bool defaultValue);

    static void SetDouble(std::string_view key, double value);
    // An empty text reads 0; text that is not a number reads defaultValue.
    static double GetDouble(std::string_view key, double defaultValue);
    static double GetDouble(std::string_view key) { return GetDouble(key, 0); }
};
