#pragma once
// The resource store: assets addressed by a path relative to one asset root,
// without extension ("Prefabs/UI/MainMenu", "Audio/SFX/Accept"). Each asset kind
// registers the file extensions it reads and a loader; the store resolves the
// path, refuses anything that would leave the root, and caches what it loaded.
// The root and the cache belong to the current engine (each engine loads its own);
// the kinds are registered once for the whole process.
//
//   AssetStore::RegisterKind<AudioClip>({".ogg", ".wav"}, &LoadClip);
//   AudioClip* c = AssetStore::Load<AudioClip>("Audio/SFX/Accept");  // nullptr + warning if missing
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Trace.h"

namespace engine {

class AssetStore {
public:
    // Reads `file` (the resolved path) and returns the asset, or nullptr after a warning.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& resourcePath,
                                                        const std::filesystem::path& file)>;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // The asset folder beside the executable (`<exe dir>/assets`, a build tree), else
    // the installed one (`<exe dir>/../share/<exe name>`: /usr/bin/tiptoe reads
    // /usr/share/tiptoe), else `assets` in the working folder.
    static std::filesystem::path DefaultRoot(const char* argv0);

    // True for a well-formed resource path: relative, no "..", no empty or "." parts,
    // no backslashes or NUL. Logs a warning when it is not.
    static bool IsSafePath(std::string_view path);
    // Why `path` is refused ("absolute", "leaves the asset root", ...), or nullptr when it
    // is well-formed. Logs nothing, for callers that report the fault themselves.
    static const char* PathFault(std::string_view path);
    // The file behind `path` with the first of `extensions` that exists, if any.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions);

    template <class T>
    static void RegisterKind(std::vector<std::string> extensions, Loader loader) {
        RegisterKind(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }
    static void RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader);
    static bool HasKind(std::type_index kind);

    // Synchronous, cached load. nullptr when nothing of that kind is at the path (the
    // store logs nothing then: callers decide how loudly a missing asset counts).
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(std::type_index(typeid(T)), path));
    }
    // Every call, synchronous or through an AssetRequest, cached or not, is a
    // `load` event of the trace {"path", "found"}.
    static Asset* Load(std::type_index kind, std::string_view path);
    // What a successful earlier load left in the cache, else nullptr; never loads.
    template <class T>
    static T* Cached(std::string_view path) {
        return static_cast<T*>(Cached(std::type_index(typeid(T)), path));
    }
    static Asset* Cached(std::type_index kind, std::string_view path);
    // Adds an asset made in code under a path (tests, generated assets).
    template <class T>
    static T* Put(std::string_view path, std::unique_ptr<T> asset) {
        return static_cast<T*>(Put(std::type_index(typeid(T)), path, std::move(asset)));
    }
    static Asset* Put(std::type_index kind, std::string_view path, std::unique_ptr<Asset> asset);

    // Drops every cached asset (between tests; never while the scene uses them).
    static void ClearCache();
    // Makes the next Load of every path under `prefix` ("Prefabs/Stages/") read
    // its file again, so edits made while the game runs show. The assets handed
    // out so far stay alive and unchanged until ClearCache, since copies in the
    // scene may still point at them. Returns how many cached entries it let go.
    static int Forget(std::string_view prefix);

private:
    static Asset* LoadUntraced(std::type_index kind, std::string_view path);
};

// An asynchronous load, polled by the caller. It is never done before its first
// poll; the work happens at that poll, on the main thread (where the store's
// Load puts it in the trace).
template <class T>
class AssetRequest {
public:
    AssetRequest() = default;
    explicit AssetRequest(std::string path) : path_(std::move(path)) {}
    bool Poll() {
        if (!polled_) {
            polled_ = true;
            asset_ = AssetStore::Load<T>(path_);
        }
        return true;
    }
    bool done() const { return polled_; }
    T* asset() const { return asset_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    T* asset_ = nullptr;
    bool polled_ = false;
};

}  // namespace engine
