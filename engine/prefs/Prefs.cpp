#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {

namespace {

void (*onDisk)() = nullptr;

std::unique_ptr<Prefs>& Installed() {
    static std::unique_ptr<Prefs> installed;
    return installed;
}

const char* KindName(const PrefValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryPrefsBackend>();
    values_ = backend_->Load();
    if (backend_->LoadedUnsaved())
        for (const auto& entry : values_) pending_.insert(entry.first);
}

Prefs::~Prefs() {
    if (pending_.empty()) return;
    backend_->SetLockWait(SHUTDOWN_LOCK_WAIT_MS);
    Save();
}

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& dir) {
    return std::make_unique<Prefs>(SqlitePrefsBackend::Open(dir));
}

std::unique_ptr<Prefs> Prefs::OpenDefault() {
    std::filesystem::path dir = DefaultDir();
    if (dir.empty()) {
        Log::Error("prefs: no home folder; preferences are kept for this run only");
        return InMemory();
    }
    return Open(dir);
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    return std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>());
}

std::filesystem::path Prefs::DefaultDir() {
    // The XDG rules say a relative value is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "tiptoe";
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / "tiptoe";
    return {};
}

Prefs& Prefs::Current() {
    if (auto& p = Installed()) return *p;
    static Prefs fallback(std::make_unique<MemoryPrefsBackend>());
    return fallback;
}

std::unique_ptr<Prefs> Prefs::Install(std::unique_ptr<Prefs> store) {
    return std::exchange(Installed(), std::move(store));
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Prefs::Set(std::string_view key, PrefValue value) {
    if (Trace::Enabled()) {
        nlohmann::ordered_json v;
        std::visit([&v](const auto& x) { v = x; }, value);
        Trace::Emit("prefs-set", {{"key", key}, {"kind", KindName(value)}, {"value", std::move(v)}});
    }
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

bool Prefs::Commit(std::string& error) {
    if (pending_.empty()) return true;
    batch_.clear();
    for (const std::string& key : pending_) {
        auto it = values_.find(key);
        batch_.push_back({key, it == values_.end() ? std::nullopt : std::optional<PrefValue>(it->second)});
    }
    if (!backend_->Commit(batch_, error)) return false;
    pending_.clear();
    if (onDisk && backend_->Persistent()) onDisk();
    return true;
}

bool Prefs::Save() {
    std::string error;
    const size_t count = pending_.size();
    const bool ok = Commit(error);
    lastSaveFailed_ = !ok;
    if (!ok)
        Log::Error("prefs: saving " + std::to_string(count) + " changed keys failed (" + error +
                   "); they are kept and saved again next time");
    Trace::Emit("prefs-save", {{"ok", ok}});
    return ok;
}

void Prefs::RetrySave(double now) {
    if (!lastSaveFailed_ || now - lastRetry_ < RETRY_SECONDS) return;
    lastRetry_ = now;
    std::string error;
    const size_t count = pending_.size();
    if (!Commit(error)) return;
    lastSaveFailed_ = false;
    Log::Info("prefs: " + std::to_string(count) + " changed keys are saved now");
    Trace::Emit("prefs-save", {{"ok", true}});
}

void Prefs::SetOnDisk(void (*fn)()) {
    onDisk = fn;
}

}  // namespace engine
