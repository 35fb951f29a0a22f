#include "engine/assets/AssetStore.h"

#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
struct Kind {
    std::vector<std::string> extensions;
    AssetStore::Loader loader;
};
// The kinds are code (a loader registered by a static initialiser beside its type),
// the same for every engine in the process.
std::unordered_map<std::type_index, Kind>& Kinds() {
    static std::unordered_map<std::type_index, Kind> kinds;
    return kinds;
}
// What one engine has loaded, from where.
struct State {
    std::filesystem::path root = "assets";
    // Cache key: kind + path. A miss is cached too, so a missing asset is looked up once.
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache;
    // Forgotten assets, kept for whoever still holds them.
    std::vector<std::unique_ptr<Asset>> forgotten;
    // The root with every link resolved, found at the first lookup that needs it.
    std::filesystem::path rootReal;
    bool rootRealKnown = false;
    // Folders below the root already looked at: whether each is a symbolic link.
    std::unordered_map<std::string, bool> folderIsLink;
};
// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}
}  // namespace

void AssetStore::SetRoot(const std::filesystem::path& root) {
    S().root = root;
    ClearCache();
}

namespace {

// Whether a folder below the root (relative, safe) is a symbolic link itself, asked
// of the file system once per folder until the cache is cleared: a stage's hundred
// files lie in a handful of folders.
bool FolderIsLink(State& s, const std::string& folder) {
    auto known = s.folderIsLink.find(folder);
    if (known != s.folderIsLink.end()) return known->second;
    std::error_code ec;
    bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(s.root / folder, ec));
    s.folderIsLink.emplace(folder, link);
    return link;
}

// Whether `path` (safe: relative, no "." or "..") names a file that really lies
// under the root. Without a symbolic link on the way below the root it does; with
// one, the link could lead anywhere, so the whole path is resolved and compared.
bool InsideRoot(State& s, const std::string& path, const std::filesystem::path& file, bool fileIsLink) {
    bool linked = fileIsLink;
    for (size_t slash = path.find('/'); !linked && slash != std::string::npos;
         slash = path.find('/', slash + 1))
        linked = FolderIsLink(s, path.substr(0, slash));
    if (!linked) return true;
    std::error_code ec;
    if (!s.rootRealKnown) {
        s.rootReal = std::filesystem::weakly_canonical(s.root, ec);
        if (ec) return false;
        s.rootRealKnown = true;
    }
    auto real = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto rel = real.lexically_relative(s.rootReal);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

const std::filesystem::path& AssetStore::Root() {
    return S().root;
}

std::filesystem::path AssetStore::DefaultRoot(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    std::filesystem::path beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / exe.filename();
    if (!exe.filename().empty() && std::filesystem::is_directory(installed, ec)) return installed;
#ifdef TIPTOE_SOURCE_ASSETS
    return TIPTOE_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

const char* AssetStore::PathFault(std::string_view path) {
    if (path.empty()) return "empty";
    if (path.front() == '/') return "absolute";
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return "bad character";
    if (path.size() > 1 && path[1] == ':') return "absolute";
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "empty part";
        if (part == "." || part == "..") return "leaves the asset root";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return nullptr;
}

bool AssetStore::IsSafePath(std::string_view path) {
    const char* why = PathFault(path);
    if (why) Log::Warning("resource path \"" + std::string(path) + "\" refused: " + why);
    return why == nullptr;
}

std::optional<std::filesystem::path> AssetStore::Resolve(std::string_view path,
                                                         const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    State& s = S();
    std::error_code ec;
    for (const std::string& ext : extensions) {
        std::string name = std::string(path) + ext;
        std::filesystem::path file = s.root / name;
        // One look at the entry itself; only a link is followed to what it names.
        auto st = std::filesystem::symlink_status(file, ec);
        bool link = std::filesystem::is_symlink(st);
        if (link) st = std::filesystem::status(file, ec);
        if (!std::filesystem::is_regular_file(st)) continue;
        // A symbolic link inside the root could still point outside it.
        if (!InsideRoot(s, name, file, link)) {
            Log::Warning("resource \"" + std::string(path) + "\" refused: resolves outside the asset root");
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

void AssetStore::RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader) {
    Kinds()[kind] = Kind{std::move(extensions), std::move(loader)};
}

bool AssetStore::HasKind(std::type_index kind) {
    return Kinds().count(kind) != 0;
}

Asset* AssetStore::Load(std::type_index kind, std::string_view path) {
    Asset* asset = LoadUntraced(kind, path);
    if (Trace::Enabled()) Trace::Emit("load", {{"path", std::string(path)}, {"found", asset != nullptr}});
    return asset;
}

Asset* AssetStore::LoadUntraced(std::type_index kind, std::string_view path) {
    State& s = S();
    std::string name(path);
    auto hit = s.cache.find(std::make_pair(kind, name));
    if (hit != s.cache.end()) return hit->second.get();
    auto k = Kinds().find(kind);
    if (k == Kinds().end()) {
        Log::Warning("no loader registered for the asset kind of \"" + name + "\"");
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    if (auto file = Resolve(path, k->second.extensions)) asset = k->second.loader(name, *file);
    if (asset) asset->path_ = name;
    Asset* raw = asset.get();
    s.cache[std::make_pair(kind, std::move(name))] = std::move(asset);
    return raw;
}

Asset* AssetStore::Cached(std::type_index kind, std::string_view path) {
    auto& cache = S().cache;
    auto hit = cache.find(std::make_pair(kind, std::string(path)));
    return hit == cache.end() ? nullptr : hit->second.get();
}

Asset* AssetStore::Put(std::type_index kind, std::string_view path, std::unique_ptr<Asset> asset) {
    if (!asset) return nullptr;
    asset->path_ = std::string(path);
    Asset* raw = asset.get();
    S().cache[std::make_pair(kind, std::string(path))] = std::move(asset);
    return raw;
}

void AssetStore::ClearCache() {
    S().cache.clear();
    S().forgotten.clear();
    S().rootRealKnown = false;
    S().folderIsLink.clear();
}

int AssetStore::Forget(std::string_view prefix) {
    State& s = S();
    s.folderIsLink.clear();  // what changed on disk may include folders
    int count = 0;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        if (!std::string_view(it->first.second).starts_with(prefix)) {
            ++it;
            continue;
        }
        if (it->second) s.forgotten.push_back(std::move(it->second));
        it = s.cache.erase(it);
        ++count;
    }
    return count;
}

}  // namespace engine
