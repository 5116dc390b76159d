#pragma once
// Safety copies of a one-line file in the save folder: the previous good
// file as "<name>.bak" and a file that could not be loaded as
// "<name>.corrupt". Each copy is put in place atomically. Keeping a file
// gives it a second name where the folder allows it (the next write puts a
// new file under the first name, so the two part at once).

#include <functional>
#include <string>
#include <string_view>

namespace keptcopies {

std::string BackupName(std::string_view file);
std::string CorruptName(std::string_view file);

// Keeps the current file as its backup when isGood accepts its line; true
// when nothing needed keeping or the copy was made.
bool KeepBackup(std::string_view file, const std::function<bool(std::string_view line)>& isGood);
// Keeps the current file aside as "<name>.corrupt".
bool KeepCorrupt(std::string_view file);
// Puts the backup back as the file itself.
bool RestoreBackup(std::string_view file);

}  // namespace keptcopies
