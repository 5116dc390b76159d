#pragma once
// Small-file access. Writes replace the file atomically: a temporary file in
// the same folder is written, flushed to disk and renamed over the old one,
// so a crash at any moment leaves either the old or the new content. Files
// are created readable by the user only (0600).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace engine::files {

// TooLarge: the file is longer than the caller's bound and was not read.
enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
    std::string error;  // why it was unreadable or refused
    bool ok() const { return status == ReadStatus::Ok; }
};

// Unreadable covers every failure to read an existing file (no access, an
// I/O error, no free descriptors, not a regular file): what it holds is then
// unknown, which is not the same as damaged. A file longer than maxBytes is
// refused from its size before any of it is read.
ReadResult ReadFile(const std::filesystem::path& path,
                    size_t maxBytes = std::numeric_limits<size_t>::max());

// False (with the reason in error) when the new content could not be put in
// place; the old file is then untouched. Also false when the content is in
// place but the folder could not be flushed, since the rename may then not
// survive a power loss.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string* error = nullptr);

// Copies src over dst atomically: dst gets bytes of its own, never a second
// name for src's.
bool CopyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst,
                    std::string* error = nullptr);

// Renames from over to (one folder) and flushes the folder.
bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* error = nullptr);

// Whether the name is one an interrupted write leaves behind: the temporary
// file of WriteFileAtomic (".<name>.tmp-XXXXXX") or the link name earlier
// builds used for kept copies ("<name>.link-tmp").
bool IsLeftoverTemporary(std::string_view filename);
// Removes every such file directly in the folder; the number removed. Meant
// for start-up, before anything writes to the folder.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

namespace testing {
// Makes the next atomic write stop after writing this many bytes of the
// temporary file, as if the process had died there.
void FailNextWriteAfter(size_t bytes);

// The steps of the calls above, each one system call.
enum class Step { Open, Read, Create, Write, Sync, Rename, SyncFolder, Remove };
// Runs before every step with the file it acts on. A non-zero errno value
// makes the step fail with that error instead of running, as a full disk, a
// failing drive, a descriptor shortage or a process that died there would.
// An empty function removes it.
using FaultHook = std::function<int(Step step, const std::filesystem::path& file)>;
void SetFaultHook(FaultHook hook);
}  // namespace testing

}  // namespace engine::files
