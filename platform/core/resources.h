#pragma once
// Assets by path without extension, and templates (object builders)
// registered under a path.
//
//   Resources::Load("Data/weapon")      -> TextAsset from data/Data/weapon.xml
//   Resources::Load("Prefab/Player")    -> Template registered by code
//   Resources::Load<Sprite>("Icon/gun") -> data/Icon/gun.png
//
// An asset is loaded once and keeps its identity for the whole run (pools
// are keyed by it). A path with no asset gives null and is logged once.
//
// The store lists each data folder the first time it looks into it, so it
// opens only files that exist; a name the listing does not know (a file
// written after the folder was listed) is still looked for extension by
// extension. LoadExpectingText opens a text file before listing its folder
// (text is the first kind looked for, so the answer is the same). Sound clips
// and fonts are not read when they load: a clip reads its length from the
// file's header when first asked.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

enum class AssetKind { Text, Sprite, Audio, Font, Template };

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    // Last part of the path: "Prefab/Effect/FX_Gunflash" -> "FX_Gunflash".
    std::string name() const;
    virtual AssetKind kind() const = 0;

protected:
    explicit Asset(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};

class TextAsset final : public Asset {
public:
    TextAsset(std::string path, std::string text)
        : Asset(std::move(path)), text_(std::move(text)) {}
    AssetKind kind() const override { return AssetKind::Text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class Sprite final : public Asset {
public:
    Sprite(std::string path, std::filesystem::path file, int width, int height)
        : Asset(std::move(path)), file_(std::move(file)), width_(width), height_(height) {}
    AssetKind kind() const override { return AssetKind::Sprite; }
    const std::filesystem::path& file() const { return file_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::filesystem::path file_;
    int width_;
    int height_;
};

class AudioClip final : public Asset {
public:
    // The length is read from the file when first asked.
    AudioClip(std::string path, std::filesystem::path file)
        : Asset(std::move(path)), file_(std::move(file)) {}
    AudioClip(std::string path, std::filesystem::path file, float lengthSeconds)
        : Asset(std::move(path)),
          file_(std::move(file)),
          length_(lengthSeconds),
          lengthKnown_(true) {}
    AssetKind kind() const override { return AssetKind::Audio; }
    const std::filesystem::path& file() const;
    // Seconds, from a PCM WAV header; 0 when the file cannot tell (read on
    // the first call; an unreadable file is logged then).
    float length() const;

private:
    friend class ResourceStore;
    // The store names a clip by its file's name, made a path when first
    // asked for: most clips a start-up names are not played at once.
    struct Named {};
    static constexpr Named kNamed{};
    AudioClip(Named, std::string path, std::string fileName)
        : Asset(std::move(path)), fileName_(std::move(fileName)) {}

    mutable std::filesystem::path file_;
    mutable std::string fileName_;  // the file not yet made a path; empty once it is
    mutable float length_ = 0.0f;
    mutable bool lengthKnown_ = false;
};

class Font final : public Asset {
public:
    Font(std::string path, std::filesystem::path file)
        : Asset(std::move(path)), file_(std::move(file)) {}
    AssetKind kind() const override { return AssetKind::Font; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Builds a fresh object tree into the root it is given (named after the
// template). Children must be named exactly as game code looks them up.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Template final : public Asset {
public:
    Template(std::string path, TemplateBuilder builder, bool active)
        : Asset(std::move(path)), builder_(std::move(builder)), active_(active) {}
    AssetKind kind() const override { return AssetKind::Template; }
    // Whether instances start switched on.
    bool active() const { return active_; }
    const TemplateBuilder& builder() const { return builder_; }

private:
    TemplateBuilder builder_;
    bool active_;
};

class ResourceStore {
public:
    explicit ResourceStore(std::filesystem::path dataDir);

    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Replaces any template already under the path (the old handle stays
    // valid but is no longer found).
    Template* RegisterTemplate(std::string path, TemplateBuilder builder, bool active = true);
    Asset* Load(std::string_view path);
    // The same asset as Load, found without listing the folder first when it
    // is a text file (design tables and the string table).
    Asset* LoadExpectingText(std::string_view path);
    // Paths that were asked for and had nothing (each logged once).
    const std::set<std::string, std::less<>>& missing() const { return missing_; }
    size_t fileLoads() const { return fileLoads_; }

private:
    // Extensions (".xml") of the files in one data folder, by name without
    // extension.
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;

    Asset* Load(std::string_view path, bool textExpected);
    std::unique_ptr<Asset> LoadFile(const std::string& path, bool textExpected);
    const Listing& ListingOf(const std::string& folder);
    // The file of an asset path with an extension ("Sound/shot", ".wav").
    std::string FileOf(std::string_view path, std::string_view ext) const;

    std::filesystem::path dataDir_;
    std::string filePrefix_;  // the data folder with a trailing separator
    // Lets the maps keyed by path be searched with a string_view.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, Listing> listings_;
    std::unordered_map<std::string, std::unique_ptr<Asset>, PathHash, std::equal_to<>> assets_;
    std::vector<std::unique_ptr<Asset>> retired_;
    std::set<std::string, std::less<>> missing_;
    size_t fileLoads_ = 0;
};

class Resources {
public:
    static Asset* Load(std::string_view path);
    static Asset* LoadExpectingText(std::string_view path);
    template <typename T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path));
    }
    static Template* RegisterTemplate(std::string path, TemplateBuilder builder,
                                      bool active = true);
};

// A new object tree from the template, named "<name>(Clone)", at the given
// world placement (or, under a parent, at that placement in the world).
GameObject* Instantiate(const Template* tmpl, const glm::vec3& position = glm::vec3(0.0f),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template* tmpl, Transform* parent);

}  // namespace engine
