#pragma once
// Small static helpers shared across the game: the save folder and its
// one-line files, the device clock in seconds, time and amount formatting,
// rounding prices up to a few leading digits, a depth-first child search and
// the values of an enumeration.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/util/enum_values.h"

namespace engine {
class Transform;
}

// What a read of a one-line stored file found.
struct StoredFileRead {
    enum class Status { Ok, Missing, Empty, Damaged, Unreadable };
    Status status = Status::Missing;
    std::string text;   // the decoded text when Ok
    std::string error;  // why it was Damaged or Unreadable
    bool ok() const { return status == Status::Ok; }
};

class Util {
public:
    // The folder that holds every file the game writes. On Linux it is the
    // device's data folder itself (--save-dir or the XDG data folder).
    static std::string GetSaveFolder();
    // The save folder joined with the file name by "/".
    static std::string PathForDocumentsFile(std::string_view filename);

    // The largest one-line file the game reads. Its own files stay far below
    // it; a larger one is refused from its size, before it is read.
    static constexpr size_t kMaxStoredFileBytes = size_t{1} << 20;

    // Writes the text in the stored form ("AF1:..."), replacing the file
    // atomically. False (and an error line) when it could not be written.
    static bool WriteStringToFile(std::string_view text, std::string_view filename);
    // The text written by WriteStringToFile; none when the file is missing,
    // empty, damaged (logged) or unreadable (logged).
    static std::optional<std::string> ReadStringFromFile(std::string_view filename);
    // The same read, telling the reasons apart (a damaged file is not a
    // missing one: callers may keep it aside instead of overwriting it). A
    // file over kMaxStoredFileBytes is Damaged; Unreadable means it could not
    // be read at all, so nothing is known about what it holds.
    static StoredFileRead ReadStoredFile(std::string_view filename);

    // Replaces the file atomically with the line and a line break. A line
    // that itself holds a line break is refused, since it could not be read
    // back as one line.
    static bool WriteRawToFile(std::string_view line, std::string_view filename);
    // The first line of the file without its line break; none when the file
    // is missing, unreadable (logged), over kMaxStoredFileBytes (logged) or
    // its first line is empty.
    static std::optional<std::string> ReadRawFromFile(std::string_view filename);

    // Whole seconds since 0001-01-01 00:00 UTC by the device clock. UTC, so
    // durations between two readings do not jump when the time zone or
    // daylight saving changes.
    static int64_t GetSystemTime();
    // The same in whole milliseconds.
    static int64_t GetSystemTimeMS();

    // "MM:SS" with unbounded minutes; negatives count as 0 (7505 -> "125:05").
    static std::string TimeToStringMS(int64_t seconds);
    // "HH:MM:SS" with unbounded hours; negatives count as 0.
    static std::string TimeToStringHMS(int64_t seconds);
    // "HHh MMm SSs" of the seconds truncated toward zero (65.7 -> "00h 01m 05s").
    static std::string SecTimeToStringHMS(float seconds);
    // Decimal with "," between groups of three digits, "-" first for negatives.
    static std::string IntToCommaString(int64_t value);

    // Rounds up to about headCount leading digits: while the value is above
    // 10^headCount it is divided by 10 and raised by one, then scaled back
    // (1000,2 -> 1100; 12345,2 -> 13000; 100,2 -> 100). Saturates at the
    // largest 64-bit value instead of overflowing.
    static int64_t UpInt(int64_t origin, int headCount);

    // The first descendant named exactly `name`, depth-first (a child, then
    // its own descendants, before the next child); never the parent itself.
    static engine::Transform* FindDepthChild(engine::Transform* parent, std::string_view name);

    // Every value of the enumeration in ascending order, NONE included.
    template <typename E>
    static constexpr std::array<E, EnumCount<E>::value> EnumValues() {
        return EnumValuesOf<E>();
    }
};
