/*
 * Finds assets by a path without extension and builds game objects from registered templates. Load
 * looks in the cached assets, then in the set of known misses, and only then lets LoadFile search
 * the disk, trying text, sprite, audio and font files in that order. Folder listings are kept to
 * spare later lookups a trip to the disk. Templates share the asset map with files, so a
 * registered template is found before any file of the same path. Instantiate runs a template's
 * builder on a fresh object inside a construction scope.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

// Most significant byte first; the caller must make sure that four bytes exist at the offset. The
// cast to uint8_t stops a byte such as 0x89 from being sign-extended where char is signed.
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
    // 24 bytes reach just past the height: 8 of signature, 8 of chunk length and type, then 4 each
    // for width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSig, 8) != 0) return {0, 0};
    return {static_cast<int>(ReadBE32(bytes, 16)), static_cast<int>(ReadBE32(bytes, 20))};
}

// Length of a PCM WAV file in seconds; 0 when it cannot tell. Reads the
// chunk headers only, not the samples.
float WavLength(std::ifstream& in, uint64_t fileSize) {
    auto read = [&](uint64_t at, size_t n) {
        std::string out(n, '\0');
        in.seekg(static_cast<std::streamoff>(at));
        in.read(out.data(), static_cast<std::streamsize>(n));
        // Cut to what was really read, so callers detect a short read by the size.
        out.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        // A read past the end sets the fail bits, which would make the reads after it fail too.
        in.clear();
        return out;
    };
    std::string head = read(0, 12);
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
        return 0.0f;
    uint32_t byteRate = 0;
    uint64_t at = 12;
    while (at + 8 <= fileSize) {
        std::string chunk = read(at, 8);
        if (chunk.size() < 8) break;
        uint32_t size = ReadLE32(chunk, 4);
        if (chunk.compare(0, 4, "fmt ") == 0 && at + 20 <= fileSize) {
            // The byte rate lies 8 bytes into the format data, which itself starts after the
            // 8-byte chunk header.
            std::string rate = read(at + 16, 4);
            if (rate.size() == 4) byteRate = ReadLE32(rate, 0);
        }
        // The format chunk must come first, or the rate is still 0 and so is the result. With
        // 176400 data bytes at 88200 bytes per second the length is 2 seconds.
        if (chunk.compare(0, 4, "data") == 0)
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        if (size > fileSize) break;
        // Chunks are padded to an even length: one at 36 with size 5 is followed by one at 36 + 8
        // + 5 + 1 = 50.
        at += 8 + uint64_t{size} + (size & 1);
    }
    return 0.0f;
}

// Refuses paths that could leave the data folder.
bool SafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test includes start == size so that the empty part after a trailing slash is seen: "ui/"
    // is refused, as is "ui//menu".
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

const std::filesystem::path& AudioClip::file() const {
    // The name becomes a path on first use; the exchange empties fileName_, so later calls skip
    // the conversion.
    if (!fileName_.empty()) file_ = std::filesystem::path(std::exchange(fileName_, {}));
    return file_;
}

float AudioClip::length() const {
    if (lengthKnown_) return length_;
    // Set before the file is opened, so a clip that can't be read logs its error once and keeps
    // its initial length.
    lengthKnown_ = true;
    const std::filesystem::path& path = file();
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        Log::Errorf("cannot read {}", path.string());
        return length_;
    }
    length_ = WavLength(in, size);
    return length_;
}

std::string Asset::name() const {
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Joining with "" leaves a separator at the end, so FileOf can simply append. The prefix is made
// from the member, so dataDir_ must be declared before filePrefix_.
ResourceStore::ResourceStore(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), filePrefix_((dataDir_ / "").native()) {}

std::string ResourceStore::FileOf(std::string_view path, std::string_view ext) const {
    // One string, parsed as a path at most once; joining paths with
    // operator/ parses the folder's parts again for every file.
    std::string file;
    file.reserve(filePrefix_.size() + path.size() + ext.size());
    return file.append(filePrefix_).append(path).append(ext);
}

Template* ResourceStore::RegisterTemplate(std::string path, TemplateBuilder builder, bool active) {
    // The path is copied here because the map lookup below still needs it.
    auto tmpl = std::make_unique<Template>(path, std::move(builder), active);
    Template* raw = tmpl.get();
    auto it = assets_.find(path);
    if (it != assets_.end()) {
        // The replaced asset is kept rather than freed, since callers may still hold the pointer
        // that Load gave them.
        retired_.push_back(std::move(it->second));
        it->second = std::move(tmpl);
    } else {
        assets_.emplace(std::move(path), std::move(tmpl));
    }
    // Read from the template because path may have been moved from by now.
    missing_.erase(raw->path());
    return raw;
}

Asset* ResourceStore::Load(std::string_view path) {
    return Load(path, false);
}

Asset* ResourceStore::LoadExpectingText(std::string_view path) {
    return Load(path, true);
}

Asset* ResourceStore::Load(std::string_view path, bool textExpected) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    // A miss is remembered, so its error is logged once and a file written later under that path
    // isn't looked for again.
    if (missing_.count(path)) return nullptr;
    std::string key(path);
    // A refused path is handled like an absent file: logged, remembered and answered with null.
    std::unique_ptr<Asset> asset = SafeAssetPath(path) ? LoadFile(key, textExpected) : nullptr;
    if (!asset) {
        Log::Errorf("Error : file not found {}", key);
        missing_.insert(key);
        return nullptr;
    }
    Asset* raw = asset.get();
    assets_.emplace(std::move(key), std::move(asset));
    return raw;
}

const ResourceStore::Listing& ResourceStore::ListingOf(const std::string& folder) {
    // The empty listing is stored before the folder is opened, so a folder that can't be opened
    // stays empty and isn't tried again.
    auto [it, added] = listings_.try_emplace(folder);
    if (!added) return it->second;
    // The directory read straight into a buffer on the stack rather than
    // through std::filesystem or opendir: this runs for every data folder at
    // start-up, and the kind of most entries comes with the name.
    std::string dir = FileOf(folder, "");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return it->second;
    alignas(dirent64) char buffer[8192];
    for (ssize_t got; (got = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
            // Records vary in length. Stepping on before the checks below lets each continue move
            // to the next entry.
            at += e->d_reclen;
            std::string_view name = e->d_name;
            size_t dot = name.rfind('.');
            // "a.b.png" is filed under "a.b" with ".png". Names without a dot, or with only a
            // leading one, can't match an asset.
            if (dot == std::string_view::npos || dot == 0) continue;
            bool file = e->d_type == DT_REG;
            // Some file systems don't report the kind, and a link has to be followed to learn what
            // it points to.
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                std::error_code ec;
                file = std::filesystem::is_regular_file(std::filesystem::path(dir) / name, ec);
            }
            if (!file) continue;
            it->second[std::string(name.substr(0, dot))].emplace_back(name.substr(dot));
        }
    }
    ::close(fd);
    return it->second;
}

std::unique_ptr<Asset> ResourceStore::LoadFile(const std::string& path, bool textExpected) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    // Text is the first kind looked for, so a text file found before the
    // folder is listed is the one the listing would have led to.
    const Listing* listing = nullptr;
    Listing::const_iterator known;
    auto list = [&] {
        listing = &ListingOf(folder);
        known = listing->find(stem);
    };
    // When text is expected in an unlisted folder, the text names are tried directly, which saves
    // reading the folder if one of them exists.
    if (!textExpected || listings_.count(folder)) list();
    // Whether the name may be known: not listed yet, or unknown to the
    // listing (a file written after the folder was listed).
    auto unknown = [&] { return !listing || known == listing->end(); };
    // Whether a file with the extension may be there.
    auto mayExist = [&](std::string_view ext) {
        if (unknown()) return true;
        const auto& exts = known->second;
        // The comparison is exact, so a file listed with ".PNG" doesn't count as ".png".
        return std::find(exts.begin(), exts.end(), ext) != exts.end();
    };
    auto readAs = [&](auto& exts, auto make) -> std::unique_ptr<Asset> {
        for (std::string_view ext : exts) {
            if (!mayExist(ext)) continue;
            std::filesystem::path file = std::filesystem::path(FileOf(path, ext));
            files::ReadResult r = files::ReadFile(file);
            // The file may be absent even after mayExist, which answers true for any name the
            // listing doesn't know.
            if (r.status == files::ReadStatus::Missing) continue;
            ++fileLoads_;
            if (!r.ok()) {
                Log::Errorf("cannot read {}: {}", file.string(), r.error);
                // Ends the search within this kind only; LoadFile still goes on to the kinds after
                // it.
                return nullptr;
            }
            return make(std::move(file), std::move(r.content));
        }
        return nullptr;
    };
    // Clips and fonts are only named here; their files are read when used.
    auto nameAs = [&](auto& exts, auto make) -> std::unique_ptr<Asset> {
        for (std::string_view ext : exts) {
            if (!mayExist(ext)) continue;
            std::string file = FileOf(path, ext);
            std::error_code ec;
            // A listed name was already checked to be a regular file, so the disk is asked only
            // about unknown ones.
            if (unknown() && !std::filesystem::is_regular_file(file, ec)) continue;
            ++fileLoads_;
            return make(std::move(file));
        }
        return nullptr;
    };
    if (auto a = readAs(kTextExt, [&](std::filesystem::path, std::string c) {
            return std::make_unique<TextAsset>(path, std::move(c));
        }))
        return a;
    // The direct text attempt found nothing, so the listing now narrows down the remaining kinds.
    if (!listing) list();
    if (auto a = readAs(kSpriteExt, [&](std::filesystem::path f, std::string c) {
            // Content without the PNG signature, such as a JPEG, gets the size 0 by 0 here.
            auto [w, h] = PngSize(c);
            return std::make_unique<Sprite>(path, std::move(f), w, h);
        }))
        return a;
    if (auto a = nameAs(kAudioExt, [&](std::string f) {
            return std::unique_ptr<Asset>(new AudioClip(AudioClip::kNamed, path, std::move(f)));
        }))
        return a;
    return nameAs(kFontExt, [&](std::string f) {
        return std::make_unique<Font>(path, std::filesystem::path(std::move(f)));
    });
}

Asset* Resources::LoadExpectingText(std::string_view path) {
    return Engine::Current().resources().LoadExpectingText(path);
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
    // Switched off before the builder runs, so what it adds joins an object that is already
    // inactive.
    if (!tmpl.active()) root->SetActive(false);
    tmpl.builder()(*root);
    // The builder sees the plain name; afterwards "Door" becomes "Door(Clone)", replacing any name
    // the builder set.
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
    // Stays open until the return, so the root has its final placement before the scope closes.
    ConstructionScope scope(World::Current());
    GameObject* root = Build(*tmpl, parent);
    // Comes after Build, so it overrides any placement the builder gave the root.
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
