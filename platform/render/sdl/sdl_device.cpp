// The device of a windowed run on SDL2: the window and its OpenGL 3.3 core
// context, events, PNG reading and writing (SDL2_image), text (SDL2_ttf) and
// sound (SDL2_mixer). Built as a module of its own and opened only when the
// game plays in a window; it knows nothing of the engine.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/render/window/device.h"

namespace engine::render {
namespace {

// The most sounds that can play at once; with all of these channels busy PlaySound returns -1.
constexpr int kMixChannels = 32;

// Maps SDL's physical key positions to the game's keys. Anything not listed becomes Unknown, which
// PollEvent drops.
DeviceKey KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
            return DeviceKey::Escape;
        // Android's back button arrives as this code, so it acts as Escape.
        case SDL_SCANCODE_AC_BACK:
            return DeviceKey::Escape;
        case SDL_SCANCODE_RETURN:
            return DeviceKey::Return;
        case SDL_SCANCODE_KP_ENTER:
            return DeviceKey::Return;
        case SDL_SCANCODE_BACKSPACE:
            return DeviceKey::Backspace;
        case SDL_SCANCODE_TAB:
            return DeviceKey::Tab;
        case SDL_SCANCODE_SPACE:
            return DeviceKey::Space;
        case SDL_SCANCODE_DELETE:
            return DeviceKey::Delete;
        case SDL_SCANCODE_LEFT:
            return DeviceKey::Left;
        case SDL_SCANCODE_RIGHT:
            return DeviceKey::Right;
        case SDL_SCANCODE_UP:
            return DeviceKey::Up;
        case SDL_SCANCODE_DOWN:
            return DeviceKey::Down;
        // By place on the keyboard, so the movement keys sit under the left
        // hand on every layout.
        case SDL_SCANCODE_W:
            return DeviceKey::W;
        case SDL_SCANCODE_A:
            return DeviceKey::A;
        case SDL_SCANCODE_S:
            return DeviceKey::S;
        case SDL_SCANCODE_D:
            return DeviceKey::D;
        default:
            return DeviceKey::Unknown;
    }
}

// SDL numbers the middle button before the right one, while DeviceEvent wants left 0, right 1,
// middle 2. Other buttons give -1 and PollEvent skips them.
int ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Copies a surface of any pixel format into tightly packed RGBA rows. It works on a converted
// copy, so the caller still owns and frees the surface it passed in. If the conversion fails, out
// is left as it was.
bool ToImage(SDL_Surface* surface, PixelImage& out) {
    // ABGR8888 names the order inside a 32-bit value; on a little-endian machine the bytes in
    // memory then run red, green, blue, alpha, as PixelImage needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding after the pixels, while the
    // output rows are exactly width * 4 bytes apart.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

class SdlDevice final : public Device {
public:
    // Tears down in reverse order of dependence, and each flag or pointer guards its step, so it
    // also cleans up after an OpenWindow or OpenAudio that stopped halfway. Fonts must close
    // before TTF_Quit, and the context must go before its window.
    ~SdlDevice() override {
        for (auto& [id, f] : fonts_) TTF_CloseFont(f);
        if (audioOpen_) {
            // Channels must stop before the chunks they play are freed. Chunks are loaded only
            // while audio is open, so this branch frees them all.
            Mix_HaltChannel(-1);
            for (auto& [id, c] : sounds_) Mix_FreeChunk(c);
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (ttf_) TTF_Quit();
        if (image_) IMG_Quit();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (audioSub_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_Quit();
    }

    // Opens the window in steps, recording each success for the destructor. A failure returns at
    // once and leaves the earlier steps in place until the device is destroyed.
    bool OpenWindow(const WindowSettings& s, std::string* error) override {
        // Touches arrive as touches; the mouse stays the mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "SDL video");
        video_ = true;
        // The GL attributes only affect windows and contexts created afterwards, so they must come
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
        flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   s.width, s.height, flags);
        if (!window_) return Fail(error, "window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail(error, "OpenGL 3.3 core context");
        SDL_GL_MakeCurrent(window_, context_);
        // True only when vsync was asked for and the driver accepted it, so vsync() reports what
        // really happens.
        vsync_ = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!s.vsync) SDL_GL_SetSwapInterval(0);
        // Lets SDL send the SDL_TEXTINPUT events that PollEvent passes on as Text.
        SDL_StartTextInput();
        // IMG_Init returns the formats that are ready. Only PNG is tested, so missing JPG support
        // does not count as a failure; neither images nor fonts can make OpenWindow fail.
        if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) image_ = true;
        if (TTF_Init() == 0) ttf_ = true;
        return true;
    }

    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
    bool vsync() const override { return vsync_; }
    void SwapWindow() override { SDL_GL_SwapWindow(window_); }
    // On a high-DPI display this can be larger than WindowSize. Mouse positions use the window's
    // units, so they need scaling before use as drawable pixels.
    void DrawableSize(int* w, int* h) const override { SDL_GL_GetDrawableSize(window_, w, h); }
    void WindowSize(int* w, int* h) const override { SDL_GetWindowSize(window_, w, h); }

    // Takes events off SDL's queue until one is of use to the game, so false means the queue is
    // empty, not that an event was skipped. Read out only after true: a skipped event can leave it
    // at its defaults, whose type is Quit.
    bool PollEvent(DeviceEvent& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Cleared for each event, so nothing from a skipped one, such as a button of -1, leaks
            // into the next.
            out = DeviceEvent{};
            switch (e.type) {
                case SDL_QUIT:
                    out.type = DeviceEvent::Type::Quit;
                    return true;
                case SDL_WINDOWEVENT:
                    // SDL sends this for every size change, whether made by the user or by a call,
                    // so SDL_WINDOWEVENT_RESIZED needs no case of its own.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        out.type = DeviceEvent::Type::Resized;
                        return true;
                    }
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        out.type = DeviceEvent::Type::FocusLost;
                        return true;
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // A mouse event made from a touch would repeat what the finger events already
                    // report.
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    out.type = DeviceEvent::Type::MouseMove;
                    out.x = static_cast<float>(e.motion.x);
                    out.y = static_cast<float>(e.motion.y);
                    return true;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    out.button = ButtonOf(e.button.button);
                    if (out.button < 0) break;
                    out.type = DeviceEvent::Type::MouseButton;
                    out.down = e.type == SDL_MOUSEBUTTONDOWN;
                    out.x = static_cast<float>(e.button.x);
                    out.y = static_cast<float>(e.button.y);
                    return true;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    out.key = KeyOf(e.key.keysym.scancode);
                    // Unknown keys are skipped here, but the text they type still arrives through
                    // SDL_TEXTINPUT.
                    if (out.key == DeviceKey::Unknown) break;
                    out.type = DeviceEvent::Type::Key;
                    out.down = e.type == SDL_KEYDOWN;
                    out.repeat = e.key.repeat != 0;
                    return true;
                case SDL_TEXTINPUT:
                    out.type = DeviceEvent::Type::Text;
                    out.text = e.text.text;
                    return true;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    out.type = e.type == SDL_FINGERDOWN     ? DeviceEvent::Type::FingerDown
                               : e.type == SDL_FINGERMOTION ? DeviceEvent::Type::FingerMove
                                                            : DeviceEvent::Type::FingerUp;
                    out.finger = static_cast<int64_t>(e.tfinger.fingerId);
                    // SDL already gives touches as fractions of the window, so unlike mouse
                    // positions they need no conversion.
                    out.x = e.tfinger.x;
                    out.y = e.tfinger.y;
                    return true;
                default:
                    break;
            }
        }
        return false;
    }

    bool LoadImage(const std::string& file, PixelImage& out, std::string* error) override {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return Fail(error, "image " + file, IMG_GetError());
        bool ok = ToImage(s, out);
        SDL_FreeSurface(s);
        // Fail returns false, so this fills in the error and gives the result in one expression.
        return ok || Fail(error, "image " + file);
    }

    // The surface only borrows the image's pixels, hence the const_cast, and freeing it leaves
    // them alone. The image must hold width * height * 4 bytes in unpadded rows: 1136 by 640 needs
    // 4544 bytes a row.
    bool SavePng(const std::string& file, const PixelImage& image, std::string* error) override {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
            SDL_PIXELFORMAT_ABGR8888);
        if (!s) return Fail(error, "screenshot surface");
        int rc = IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        return rc == 0 || Fail(error, "PNG " + file, IMG_GetError());
    }

    // Each call makes a new entry, so the same file at two sizes gets two ids. Fonts stay open
    // until the device is destroyed.
    int OpenFont(const std::string& file, int face, int pixelSize) override {
        if (!ttf_) return 0;
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, face);
        if (!f) return 0;
        int id = nextFont_++;
        fonts_[id] = f;
        return id;
    }

    bool HasGlyph(int font, char32_t cp) override {
        TTF_Font* f = Font(font);
        return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
    }
    int LineHeight(int font) override {
        TTF_Font* f = Font(font);
        return f ? TTF_FontLineSkip(f) : 0;
    }
    int Ascent(int font) override {
        TTF_Font* f = Font(font);
        return f ? TTF_FontAscent(f) : 0;
    }

    // Measured in the requested style because bold and italic can change the width. With an
    // unknown font w and h are not written.
    bool MeasureText(int font, const std::string& utf8, FontStyle style, int* w, int* h) override {
        TTF_Font* f = Styled(font, style);
        return f && TTF_SizeUTF8(f, utf8.c_str(), w, h) == 0;
    }

    bool RenderText(int font, const std::string& utf8, FontStyle style, PixelImage& out) override {
        out = PixelImage{};
        TTF_Font* f = Styled(font, style);
        if (!f) return false;
        // Empty text counts as success with an empty image, and SDL_ttf, which can refuse
        // zero-width text, is not asked.
        if (utf8.empty()) return true;
        // White keeps the tint exact when colours are multiplied; the smoothed glyph edges are in
        // the alpha.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return false;
        bool ok = ToImage(s, out);
        SDL_FreeSurface(s);
        return ok;
    }

    // Until this succeeds the other sound calls do nothing: LoadSound gives 0 and PlaySound gives
    // -1, so a game without an audio device runs on in silence.
    bool OpenAudio(std::string* error) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(error, "SDL audio");
        audioSub_ = true;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        // 44.1 kHz stereo with 1024 frames a buffer, about 23 ms of sound each.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            return Fail(error, "audio device", Mix_GetError());
        audioOpen_ = true;
        Mix_AllocateChannels(kMixChannels);
        return true;
    }

    int LoadSound(const std::string& file) override {
        if (!audioOpen_) return 0;
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) return 0;
        int id = nextSound_++;
        sounds_[id] = c;
        return id;
    }

    // The first -1 lets SDL_mixer pick a free channel; a loop count of -1 repeats until the
    // channel is stopped, and 0 plays once. Without audio no sound is stored, so the lookup fails
    // first.
    int PlaySound(int sound, bool loop) override {
        auto it = sounds_.find(sound);
        if (it == sounds_.end()) return -1;
        return Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    }
    // SDL_mixer takes channel -1 to mean every channel, so the test keeps a failed PlaySound's -1
    // from silencing the whole game.
    void StopChannel(int ch) override {
        if (audioOpen_ && ch >= 0) Mix_HaltChannel(ch);
    }
    // Scales 0..1 to SDL_mixer's 0..128, rounding to nearest: 0.7 gives 90.1 and so 90. The clamp
    // also keeps out negative values, which SDL_mixer treats as a query.
    void SetChannelVolume(int ch, float v) override {
        if (audioOpen_ && ch >= 0)
            Mix_Volume(ch, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    }
    // Each side is scaled to 0..255, so 0.5 becomes 128. Full volume on both sides turns the
    // panning effect off.
    void SetChannelPanning(int ch, float left, float right) override {
        if (audioOpen_ && ch >= 0)
            Mix_SetPanning(ch, static_cast<Uint8>(std::clamp(left, 0.0f, 1.0f) * 255.0f + 0.5f),
                           static_cast<Uint8>(std::clamp(right, 0.0f, 1.0f) * 255.0f + 0.5f));
    }

private:
    // Without a reason of its own it uses SDL's last error; image and mixer failures pass theirs
    // in.
    static bool Fail(std::string* error, const std::string& what, const char* why = nullptr) {
        if (error) *error = what + ": " + (why ? why : SDL_GetError());
        return false;
    }
    // Style is state on the shared font, so every measurement and drawing sets it through here.
    // The flags start from normal, so an earlier bold does not linger.
    TTF_Font* Styled(int id, FontStyle style) const {
        TTF_Font* f = Font(id);
        if (!f) return nullptr;
        int flags = TTF_STYLE_NORMAL;
        if (static_cast<unsigned>(style) & static_cast<unsigned>(FontStyle::Bold))
            flags |= TTF_STYLE_BOLD;
        if (static_cast<unsigned>(style) & static_cast<unsigned>(FontStyle::Italic))
            flags |= TTF_STYLE_ITALIC;
        // Changing the style throws away SDL_ttf's cached glyphs, so it is set only when it
        // differs.
        if (TTF_GetFontStyle(f) != flags) TTF_SetFontStyle(f, flags);
        return f;
    }
    TTF_Font* Font(int id) const {
        auto it = fonts_.find(id);
        return it == fonts_.end() ? nullptr : it->second;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // These flags record which steps succeeded, so the destructor undoes only those.
    bool video_ = false;
    bool audioSub_ = false;
    bool audioOpen_ = false;
    bool image_ = false;
    bool ttf_ = false;
    bool vsync_ = false;
    std::map<int, TTF_Font*> fonts_;
    // Ids start at 1 because 0 means failure.
    int nextFont_ = 1;
    std::map<int, Mix_Chunk*> sounds_;
    int nextSound_ = 1;
};

}  // namespace
}  // namespace engine::render

// C linkage keeps the exported name equal to kDeviceFactorySymbol, and default visibility lets the
// loader find it. The caller owns the returned device.
extern "C" __attribute__((visibility("default"))) engine::render::Device* AshfallowCreateDevice(
    int abiVersion) {
    // Refused before a device exists, since a mismatched Device layout would send virtual calls to
    // the wrong functions.
    if (abiVersion != engine::render::kDeviceAbiVersion) return nullptr;
    return new engine::render::SdlDevice();
}
