#pragma once
// Small-file access. Writes replace the file atomically: a temporary file in
// the same folder is written, flushed to disk and renamed over the old one,
// so a crash at any moment leaves either the old or the new content. Files
// are created readable by the user only (0600).

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

enum class ReadStatus { Ok, Missing, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
    std::string error;  // why it was unreadable
    bool ok() const { return status == ReadStatus::Ok; }
};

ReadResult ReadFile(const std::filesystem::path& path);

// False (with the reason in error) when the new content could not be put in
// place; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string* error = nullptr);

// Copies src over dst atomically (used to keep a previous good file aside).
bool CopyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst,
                    std::string* error = nullptr);

namespace testing {
// Makes the next atomic write stop after writing this many bytes of the
// temporary file, as if the process had died there.
void FailNextWriteAfter(size_t bytes);
}  // namespace testing

}  // namespace engine::files
