#pragma once
// Facts about the machine the game runs on, fixed at start-up and injected so
// tests see the same device every run.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The system languages the game tells apart; everything else is Other.
enum class SystemLanguage {
    English,
    Korean,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Other
};

enum class PlatformKind { LinuxDesktop, Android, IPhone, WindowsEditor };

struct DeviceFacts {
    SystemLanguage language = SystemLanguage::English;
    PlatformKind platform = PlatformKind::LinuxDesktop;
    int screenWidth = 1136;
    int screenHeight = 640;
    float dpi = 96.0f;
    std::string appVersion = "1.0.0";
    std::filesystem::path dataFolder;  // persistent, per user; made at start-up
    bool openUrls = false;             // when false, OpenURL only logs
};

// "en", "ko", "ko_KR.UTF-8", "zh-Hant", "zh_TW" ... to a language.
SystemLanguage ParseLanguage(std::string_view tag);
std::string_view LanguageName(SystemLanguage lang);
// From LC_ALL, LC_MESSAGES, LANG, in that order.
SystemLanguage LanguageFromEnvironment();
// --save-dir if given, else $XDG_DATA_HOME/ashfallow, else ~/.local/share/ashfallow.
std::filesystem::path DefaultDataFolder(const std::filesystem::path& saveDirFlag);

class Device {
public:
    static const DeviceFacts& facts();
    static SystemLanguage language() { return facts().language; }
    static const std::filesystem::path& dataFolder() { return facts().dataFolder; }
    static bool isMobile();
    static bool isEditor() { return facts().platform == PlatformKind::WindowsEditor; }
    // Asks the frame loop to stop after this frame.
    static void Quit();
    static bool quitRequested();
    // Logged; handed to the desktop only when the device allows it.
    static void OpenURL(std::string_view url);
};

}  // namespace engine
