/*
 * Answers questions about the device and user: language, data folder, platform and quitting, and
 * opens links. The language and folder functions work from their arguments, the environment and
 * the working directory, while the Device calls go through the current Engine, which must exist by
 * then.
 */
#include "platform/core/device.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

SystemLanguage ParseLanguage(std::string_view tag) {
    // Drops the encoding and evens out case and separators, so "ko_KR.UTF-8" becomes "ko_kr" and
    // "zh-Hant-TW" becomes "zh_hant_tw".
    std::string t(tag.substr(0, tag.find('.')));
    for (char& c : t)
        c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto starts = [&](std::string_view p) { return t.rfind(p, 0) == 0; };
    if (t == "zh_tw" || t == "zh_hk" || t == "zh_mo" || starts("zh_hant"))
        return SystemLanguage::ChineseTraditional;
    if (t == "zh_cn" || t == "zh_sg" || starts("zh_hans")) return SystemLanguage::ChineseSimplified;
    // Only the bare tag lands here; "zh" with a region or script not matched above falls through
    // to Other.
    if (t == "zh") return SystemLanguage::Chinese;
    if (starts("ko")) return SystemLanguage::Korean;
    if (starts("ja")) return SystemLanguage::Japanese;
    if (starts("en") || t.empty() || t == "c" || t == "posix") return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::string_view LanguageName(SystemLanguage lang) {
    switch (lang) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Other:
            return "Other";
    }
    // Reached only by a value that is none of the enumerators.
    return "Other";
}

SystemLanguage LanguageFromEnvironment() {
    // The first variable that is set and not empty decides, even if it parses to Other. With
    // LC_ALL empty and LANG "ja_JP.UTF-8" the result is Japanese.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return ParseLanguage(v);
    return SystemLanguage::English;
}

std::filesystem::path DefaultDataFolder(const std::filesystem::path& saveDirFlag) {
    // A folder given by flag is used as it stands, with no subfolder added, and wins over the
    // environment.
    if (!saveDirFlag.empty()) return saveDirFlag;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "ashfallow";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/ashfallow";
    return std::filesystem::current_path() / "ashfallow-data";
}

const DeviceFacts& Device::facts() {
    return Engine::Current().device();
}

bool Device::isMobile() {
    auto p = facts().platform;
    return p == PlatformKind::Android || p == PlatformKind::IPhone;
}

void Device::Quit() {
    Engine::Current().RequestQuit();
}
bool Device::quitRequested() {
    return Engine::Current().quitRequested();
}

void Device::OpenURL(std::string_view url) {
    Log::Debugf("open url {}", url);
    // The URL is logged even where opening is turned off.
    if (!facts().openUrls) return;
    // The URL goes to the opener as one argument, never through a shell.
    std::string u(url);
    // The string was copied before the fork because execlp needs a terminating null, which a
    // string_view does not promise.
    if (fork() == 0) {
        execlp("xdg-open", "xdg-open", u.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit ends the child without running the parent's exit
        // handlers or flushing its copied stdio buffers.
        _exit(127);
    }
}

}  // namespace engine
