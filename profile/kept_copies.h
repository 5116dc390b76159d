#pragma once
// Safety copies of a one-line file in the save folder: the previous good
// file as "<name>.bak" and a file that could not be loaded as
// "<name>.corrupt". The backup is always bytes of its own on disk, written
// and flushed before the file it protects is replaced, so no single damage
// or failed write reaches both.

#include <functional>
#include <string>
#include <string_view>

namespace keptcopies {

std::string BackupName(std::string_view file);
std::string CorruptName(std::string_view file);

// Keeps the current file as its backup when isGood accepts its line. True
// when the backup now holds it or there was nothing worth keeping (no file,
// or one that does not load); false when the file could not be read or the
// copy not written. The caller must then leave the file as it is: replaced,
// its only good copy would be the older backup.
bool KeepBackup(std::string_view file, const std::function<bool(std::string_view line)>& isGood);
// Moves the file aside as "<name>.corrupt", without reading it.
bool KeepCorrupt(std::string_view file);
// Puts a copy of the backup's bytes back as the file itself.
bool RestoreBackup(std::string_view file);

}  // namespace keptcopies
