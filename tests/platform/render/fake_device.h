/*
 * Window, image and text calls fail or give empty answers at once, while the sound calls work on a
 * table of channels that tests read and change directly. LoadSound turns a file into a number and
 * PlaySound puts that number on a channel. Time does not end a sound here: a test that wants one
 * to run out clears the channel's playing flag itself.
 */
#pragma once
// A device with no window: it plays sounds on numbered channels and writes
// down what is asked of it, for tests of the code above the device.

#include <map>
#include <string>
#include <vector>

#include "platform/render/window/device.h"

namespace rendertest {

class FakeDevice final : public engine::render::Device {
public:
    // A stopped channel keeps its last values, so they can still be read until PlaySound replaces
    // the whole entry.
    struct Channel {
        int sound = 0;
        bool loop = false;
        bool playing = false;
        float volume = 1.0f;
        float left = 1.0f, right = 1.0f;
    };

    bool OpenWindow(const engine::render::WindowSettings&, std::string* error) override {
        if (error) *error = "no window here";
        return false;
    }
    void* GetProcAddress(const char*) override { return nullptr; }
    bool vsync() const override { return false; }
    void SwapWindow() override {}
    // Both sizes are the same, so one window point is one drawable pixel.
    void DrawableSize(int* w, int* h) const override { *w = 1136, *h = 640; }
    void WindowSize(int* w, int* h) const override { *w = 1136, *h = 640; }
    bool PollEvent(engine::render::DeviceEvent&) override { return false; }
    bool LoadImage(const std::string&, engine::render::PixelImage&, std::string*) override {
        return false;
    }
    bool SavePng(const std::string&, const engine::render::PixelImage&, std::string*) override {
        return false;
    }
    int OpenFont(const std::string&, int, int) override { return 0; }
    bool HasGlyph(int, char32_t) override { return false; }
    int LineHeight(int) override { return 0; }
    int Ascent(int) override { return 0; }
    bool MeasureText(int, const std::string&, engine::render::FontStyle, int*, int*) override {
        return false;
    }
    bool RenderText(int, const std::string&, engine::render::FontStyle,
                    engine::render::PixelImage&) override {
        return false;
    }

    bool OpenAudio(std::string*) override { return true; }
    int LoadSound(const std::string& file) override {
        // A path containing "broken" stands for an unreadable file. It gets 0, the failure value,
        // and is left out of loads.
        if (file.find("broken") != std::string::npos) return 0;
        loads.push_back(file);
        // Numbers start at 1, which keeps 0 free for failure. A file loaded twice gets two
        // entries, so the size of loads shows whether the caller caches.
        return static_cast<int>(loads.size());
    }
    // The lowest channel not playing.
    int PlaySound(int sound, bool loop) override {
        // With channels 0 and 2 playing and 1 stopped, the answer is 1. Testing count first keeps
        // the search from adding entries to the map.
        int ch = 0;
        while (channels.count(ch) && channels[ch].playing) ++ch;
        channels[ch] = {sound, loop, true, 1.0f, 1.0f, 1.0f};
        ++starts;
        return ch;
    }
    void StopChannel(int ch) override { channels[ch].playing = false; }
    void SetChannelVolume(int ch, float v) override { channels[ch].volume = v; }
    void SetChannelPanning(int ch, float l, float r) override {
        channels[ch].left = l;
        channels[ch].right = r;
    }

    std::vector<std::string> loads;
    std::map<int, Channel> channels;
    // Counts starts even when a channel is reused, which the channel table alone would hide.
    int starts = 0;
};

}  // namespace rendertest
