#include "platform/core/resources.h"

#include <array>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kTextExt = {".xml", ".txt", ".json"};
constexpr std::array<std::string_view, 2> kSpriteExt = {".png", ".jpg"};
constexpr std::array<std::string_view, 3> kAudioExt = {".wav", ".ogg", ".mp3"};
constexpr std::array<std::string_view, 2> kFontExt = {".ttf", ".otf"};

uint32_t ReadBE32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}
uint32_t ReadLE32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) |
           (uint32_t(uint8_t(s[at + 2])) << 16) | (uint32_t(uint8_t(s[at + 3])) << 24);
}

// Width and height from a PNG header; 0 when it is not one.
std::pair<int, int> PngSize(const std::string& bytes) {
    static const char kSig[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSig, 8) != 0) return {0, 0};
    return {static_cast<int>(ReadBE32(bytes, 16)), static_cast<int>(ReadBE32(bytes, 20))};
}

// Length of a PCM WAV file in seconds; 0 when it cannot tell.
float WavLength(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return 0.0f;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = ReadLE32(bytes, at + 4);
        if (bytes.compare(at, 4, "fmt ") == 0 && at + 20 <= bytes.size())
            byteRate = ReadLE32(bytes, at + 16);
        if (bytes.compare(at, 4, "data") == 0)
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        if (size > bytes.size()) break;
        at += 8 + size + (size & 1);
    }
    return 0.0f;
}

// Refuses paths that could leave the data folder.
bool SafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::string Asset::name() const {
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

ResourceStore::ResourceStore(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

Template* ResourceStore::RegisterTemplate(std::string path, TemplateBuilder builder, bool active) {
    auto tmpl = std::make_unique<Template>(path, std::move(builder), active);
    Template* raw = tmpl.get();
    auto it = assets_.find(path);
    if (it != assets_.end()) {
        retired_.push_back(std::move(it->second));
        it->second = std::move(tmpl);
    } else {
        assets_.emplace(std::move(path), std::move(tmpl));
    }
    missing_.erase(raw->path());
    return raw;
}

Asset* ResourceStore::Load(std::string_view path) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    if (missing_.count(path)) return nullptr;
    std::string key(path);
    std::unique_ptr<Asset> asset = SafeAssetPath(path) ? LoadFile(key) : nullptr;
    if (!asset) {
        Log::Errorf("Error : file not found {}", key);
        missing_.insert(key);
        return nullptr;
    }
    Asset* raw = asset.get();
    assets_.emplace(std::move(key), std::move(asset));
    return raw;
}

std::unique_ptr<Asset> ResourceStore::LoadFile(const std::string& path) {
    auto tryExt = [&](auto& exts, auto make) -> std::unique_ptr<Asset> {
        for (std::string_view ext : exts) {
            std::filesystem::path file = dataDir_ / (path + std::string(ext));
            files::ReadResult r = files::ReadFile(file);
            if (r.status == files::ReadStatus::Missing) continue;
            ++fileLoads_;
            if (!r.ok()) {
                Log::Errorf("cannot read {}: {}", file.string(), r.error);
                return nullptr;
            }
            return make(file, std::move(r.content));
        }
        return nullptr;
    };
    if (auto a = tryExt(kTextExt, [&](auto&, std::string c) {
            return std::make_unique<TextAsset>(path, std::move(c));
        }))
        return a;
    if (auto a = tryExt(kSpriteExt, [&](auto& f, std::string c) {
            auto [w, h] = PngSize(c);
            return std::make_unique<Sprite>(path, f, w, h);
        }))
        return a;
    if (auto a = tryExt(kAudioExt, [&](auto& f, std::string c) {
            return std::make_unique<AudioClip>(path, f, WavLength(c));
        }))
        return a;
    return tryExt(kFontExt, [&](auto& f, std::string) { return std::make_unique<Font>(path, f); });
}

Asset* Resources::Load(std::string_view path) {
    return Engine::Current().resources().Load(path);
}

Template* Resources::RegisterTemplate(std::string path, TemplateBuilder builder, bool active) {
    return Engine::Current().resources().RegisterTemplate(std::move(path), std::move(builder),
                                                          active);
}

namespace {
GameObject* Build(const Template& tmpl, Transform* parent) {
    GameObject* root = GameObject::Create(tmpl.name(), parent);
    if (!tmpl.active()) root->SetActive(false);
    tmpl.builder()(*root);
    root->SetName(tmpl.name() + "(Clone)");
    return root;
}
}  // namespace

GameObject* Instantiate(const Template* tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    if (!tmpl) {
        Log::Error("Instantiate of a missing template");
        return nullptr;
    }
    ConstructionScope scope(World::Current());
    GameObject* root = Build(*tmpl, parent);
    root->transform()->SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Instantiate(const Template* tmpl, Transform* parent) {
    if (!tmpl) {
        Log::Error("Instantiate of a missing template");
        return nullptr;
    }
    // The template's own local placement, under the parent.
    ConstructionScope scope(World::Current());
    return Build(*tmpl, parent);
}

}  // namespace engine
