/*
 * Copies, moves and restores whole files in the documents folder, reading them under the limit
 * Util::kMaxStoredFileBytes and writing them through an atomic replace. KeepBackup copies the file
 * if its first line passes the caller's test, KeepCorrupt renames it without opening it, and
 * RestoreBackup copies the backup over it. Failures are logged and returned as false.
 */
#include "profile/kept_copies.h"

#include "foundation/util/util.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace keptcopies {
namespace {

namespace files = engine::files;

files::ReadResult ReadBounded(std::string_view file) {
    return files::ReadFile(Util::PathForDocumentsFile(file), Util::kMaxStoredFileBytes);
}

bool Write(std::string_view file, const std::string& content, std::string_view what) {
    std::string error;
    if (files::WriteFileAtomic(Util::PathForDocumentsFile(file), content, &error)) return true;
    engine::Log::Errorf("cannot {}: {}", what, error);
    return false;
}

std::string_view FirstLine(std::string_view content) {
    // Without a newline, find gives npos and the whole content is the line; "ab\r\ncd" gives "ab".
    std::string_view line = content.substr(0, content.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

std::string BackupName(std::string_view file) {
    return std::string(file) + ".bak";
}

std::string CorruptName(std::string_view file) {
    return std::string(file) + ".corrupt";
}

bool KeepBackup(std::string_view file, const std::function<bool(std::string_view line)>& isGood) {
    files::ReadResult current = ReadBounded(file);
    switch (current.status) {
        case files::ReadStatus::Missing:
        case files::ReadStatus::TooLarge:
            return true;  // nothing that loads
        case files::ReadStatus::Unreadable:
            // The file may still hold good data here, so false warns the caller not to replace it.
            engine::Log::Errorf("cannot keep {} as {}: {}", file, BackupName(file), current.error);
            return false;
        case files::ReadStatus::Ok:
            break;
    }
    if (!isGood(FirstLine(current.content))) return true;  // a bad file never displaces a good one
    // The whole content is copied, not just the tested line.
    return Write(BackupName(file), current.content, "keep " + std::string(file) + " as backup");
}

bool KeepCorrupt(std::string_view file) {
    std::string error;
    if (files::MoveFile(Util::PathForDocumentsFile(file),
                        Util::PathForDocumentsFile(CorruptName(file)), &error))
        return true;
    engine::Log::Errorf("cannot keep {} as {}: {}", file, CorruptName(file), error);
    return false;
}

bool RestoreBackup(std::string_view file) {
    files::ReadResult backup = ReadBounded(BackupName(file));
    if (!backup.ok()) {
        engine::Log::Errorf("cannot put {} back: {}", BackupName(file),
                            backup.error.empty() ? "it is gone" : backup.error);
        return false;
    }
    // Copied and not moved, so the backup stays in place if this write fails or the file is
    // damaged again.
    return Write(file, backup.content, "put " + BackupName(file) + " back");
}

}  // namespace keptcopies
