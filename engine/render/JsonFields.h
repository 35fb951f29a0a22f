#pragma once
// Reading the fields of a small JSON asset (material, mesh) with the component
// field codecs, keeping the JSON pointer of the first fault for one warning.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"

namespace engine {

class JsonFields : public LoadContext {
public:
    void Fail(const std::string& message) override {
        if (failed_) return;
        failed_ = true;
        message_ = (pointer_.empty() ? std::string("/") : pointer_) + ": " + message;
    }
    void DeferReference(const std::string&, std::function<bool(GameObject*)>) override {
        Fail("object references are not allowed here");
    }

    // Reads obj[key] into `out` when present; false on a bad value.
    template <class T>
    bool Read(const nlohmann::json& obj, const char* key, T& out, const std::string& prefix = "") {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        pointer_ = prefix + "/" + key;
        return FieldCodec<T>::Read(*it, out, *this);
    }
    // Fails on the first key of `obj` that is not in `allowed`.
    bool OnlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed,
                  const std::string& prefix = "") {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) {
                pointer_ = prefix + "/" + it.key();
                Fail("unknown field");
                return false;
            }
        }
        return true;
    }
    void At(std::string pointer) { pointer_ = std::move(pointer); }
    bool failed() const { return failed_; }
    const std::string& message() const { return message_; }

private:
    std::string pointer_;
    std::string message_;
    bool failed_ = false;
};

// The file's text parsed as JSON; false after a warning naming `file`.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out);

}  // namespace engine
