#include "profile/kept_copies.h"

#include <filesystem>
#include <system_error>

#include "foundation/util/util.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace keptcopies {
namespace {

namespace fs = std::filesystem;

// dst becomes a copy of src, atomically: a hard link under a temporary
// name renamed over dst, or where links are not possible a copied file. A
// link is safe because the game never writes a file in place: every write
// puts a new file under the name.
bool CopyOver(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    fs::path temporary = dst;
    temporary += ".link-tmp";
    fs::remove(temporary, ec);
    fs::create_hard_link(src, temporary, ec);
    if (!ec) {
        fs::rename(temporary, dst, ec);
        if (!ec) return true;
        fs::remove(temporary, ec);
    }
    std::string error;
    if (engine::files::CopyFileAtomic(src, dst, &error)) return true;
    engine::Log::Errorf("cannot keep {} as {}: {}", src.filename().string(),
                        dst.filename().string(), error);
    return false;
}

}  // namespace

std::string BackupName(std::string_view file) {
    return std::string(file) + ".bak";
}

std::string CorruptName(std::string_view file) {
    return std::string(file) + ".corrupt";
}

bool KeepBackup(std::string_view file, const std::function<bool(std::string_view line)>& isGood) {
    std::optional<std::string> line = Util::ReadRawFromFile(file);
    if (!line || !isGood(*line)) return true;  // only a good file is worth keeping
    return CopyOver(Util::PathForDocumentsFile(file), Util::PathForDocumentsFile(BackupName(file)));
}

bool KeepCorrupt(std::string_view file) {
    return CopyOver(Util::PathForDocumentsFile(file),
                    Util::PathForDocumentsFile(CorruptName(file)));
}

bool RestoreBackup(std::string_view file) {
    // Real bytes, not a link: the file and its backup must not share one
    // copy on disk, or damage to one would be damage to both.
    std::string error;
    if (engine::files::CopyFileAtomic(Util::PathForDocumentsFile(BackupName(file)),
                                      Util::PathForDocumentsFile(file), &error))
        return true;
    engine::Log::Errorf("cannot put {} back: {}", BackupName(file), error);
    return false;
}

}  // namespace keptcopies
