#pragma once
// The window, input, image, text and sound services a windowed run needs,
// behind one interface. The real one (SDL2 with its image, font and mixer
// libraries) lives in a module of its own that the game opens only when it
// plays in a window, so a headless run needs none of those libraries at run
// time. Tests give the renderer fake devices.
//
// Nothing here knows the engine: plain values cross the boundary.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

// Keys the game listens to.
enum class DeviceKey {
    Unknown,
    Escape,
    Return,
    Backspace,
    Tab,
    Space,
    Delete,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D
};

struct DeviceEvent {
    enum class Type {
        Quit,
        Resized,      // the drawable size changed; read it again
        MouseMove,    // x, y in window pixels, origin top-left
        MouseButton,  // button (0 left, 1 right, 2 middle), down, x, y
        Key,          // key, down, repeat
        Text,         // text, UTF-8
        FingerDown,   // finger, x, y as fractions of the window, origin top-left
        FingerMove,
        FingerUp,
        FocusLost,  // keys and buttons held may never see their release
    };
    Type type = Type::Quit;
    float x = 0.0f;
    float y = 0.0f;
    int button = 0;
    bool down = false;
    bool repeat = false;
    DeviceKey key = DeviceKey::Unknown;
    int64_t finger = 0;
    std::string text;
};

// Rows from the top, four bytes a pixel: red, green, blue, alpha.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct WindowSettings {
    std::string title = "Ashfallow";
    int width = 1136;
    int height = 640;
    bool resizable = true;
    bool vsync = true;
    // Hidden windows still draw (tests, benchmarks).
    bool hidden = false;
};

enum class FontStyle : unsigned { Normal = 0, Bold = 1, Italic = 2 };

class Device {
public:
    virtual ~Device() = default;

    // Window with an OpenGL 3.3 core context made current.
    virtual bool OpenWindow(const WindowSettings& settings, std::string* error) = 0;
    virtual void* GetProcAddress(const char* name) = 0;
    // Whether buffer swaps wait for the display's refresh.
    virtual bool vsync() const = 0;
    virtual void SwapWindow() = 0;
    virtual void DrawableSize(int* width, int* height) const = 0;
    virtual void WindowSize(int* width, int* height) const = 0;
    // False when no event waits.
    virtual bool PollEvent(DeviceEvent& out) = 0;

    virtual bool LoadImage(const std::string& file, PixelImage& out, std::string* error) = 0;
    virtual bool SavePng(const std::string& file, const PixelImage& image, std::string* error) = 0;

    // A font face at a pixel size; face picks one font of a collection.
    // 0 when the file is not a usable font.
    virtual int OpenFont(const std::string& file, int face, int pixelSize) = 0;
    virtual bool HasGlyph(int font, char32_t codepoint) = 0;
    // Distance between baselines, in pixels.
    virtual int LineHeight(int font) = 0;
    virtual int Ascent(int font) = 0;
    // Width and height in pixels of one line of text.
    virtual bool MeasureText(int font, const std::string& utf8, FontStyle style, int* width,
                             int* height) = 0;
    // White on transparent, for tinting; empty for empty text.
    virtual bool RenderText(int font, const std::string& utf8, FontStyle style,
                            PixelImage& out) = 0;

    // Sound: chunks played on mixing channels.
    virtual bool OpenAudio(std::string* error) = 0;
    // 0 when the file is not a usable sound.
    virtual int LoadSound(const std::string& file) = 0;
    // The channel, or -1 when none is free.
    virtual int PlaySound(int sound, bool loop) = 0;
    virtual void StopChannel(int channel) = 0;
    // 0..1 each.
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void SetChannelPanning(int channel, float left, float right) = 0;
};

// Bumped whenever Device changes, so a stale module is refused.
inline constexpr int kDeviceAbiVersion = 1;

// What the module exports under kDeviceFactorySymbol.
using DeviceFactory = Device* (*)(int abiVersion);
inline constexpr const char* kDeviceFactorySymbol = "AshfallowCreateDevice";
inline constexpr const char* kDeviceModuleName = "libashfallow_sdl.so";

// Opens the module that sits beside the running program and makes its
// device; null with a reason when the module or the libraries it needs are
// missing. The module stays loaded for the rest of the process.
std::unique_ptr<Device> LoadDeviceModule(std::string* error);

}  // namespace engine::render
