#pragma once
// The game's log: information and warnings while isDebugBuild is on, errors
// always, all to the engine log. Also two boolean accessors over the preference
// store, with the encoding of PrefsExt.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

class DevLog {
public:
    // Gates Log and LogWarning. Nothing in the game turns it off.
    static inline bool isDebugBuild = true;

    template <class T>
    static void Log(const T& obj) {
        if (isDebugBuild) WriteInfo(Text(obj));
    }
    template <class T>
    static void LogWarning(const T& obj) {
        if (isDebugBuild) WriteWarning(Text(obj));
    }
    template <class T>
    static void LogError(const T& obj) {
        WriteError(Text(obj));
    }

    static void SetBool(std::string_view name, bool booleanValue);
    static bool GetBool(std::string_view name);
    static bool GetBool(std::string_view name, bool defaultValue);

private:
    static void WriteInfo(std::string_view text);
    static void WriteWarning(std::string_view text);
    static void WriteError(std::string_view text);

    // The text form of a value; a null string pointer reads "null".
    template <class T>
    static std::string Text(const T& obj) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (std::is_pointer_v<T>)
                if (obj == nullptr) return "null";
            return std::string(std::string_view(obj));
        } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return "null";
        } else if constexpr (std::is_same_v<T, bool>) {
            return obj ? "true" : "false";
        } else {
            std::ostringstream out;
            out << obj;
            return out.str();
        }
    }
};
