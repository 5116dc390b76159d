/*
 * Puts scripted input in front of a real window device. A test queues events with Push, and
 * PollEvent hands them out oldest first before it asks the wrapped device for its own. Every other
 * call goes straight through, so drawing, fonts, images and sound behave as they do without the
 * wrapper.
 */
#pragma once
// The real window device with events of the test's own put in front of the
// window's, so a test drives the whole input path from the device on.

#include <deque>
#include <memory>
#include <string>

#include "platform/render/window/device.h"

namespace rendertest {

class ScriptedDevice final : public engine::render::Device {
public:
    // Takes ownership of the device. It must not be null, because the forwarding methods use it
    // without a check.
    explicit ScriptedDevice(std::unique_ptr<engine::render::Device> real)
        : real_(std::move(real)) {}

    // The event is copied into the queue and stays there until a PollEvent call takes it, so
    // events may be pushed well before the frame that reads them.
    void Push(const engine::render::DeviceEvent& e) { queued_.push_back(e); }

    bool OpenWindow(const engine::render::WindowSettings& s, std::string* error) override {
        return real_->OpenWindow(s, error);
    }
    void* GetProcAddress(const char* name) override { return real_->GetProcAddress(name); }
    bool vsync() const override { return real_->vsync(); }
    void SwapWindow() override { real_->SwapWindow(); }
    void DrawableSize(int* w, int* h) const override { real_->DrawableSize(w, h); }
    void WindowSize(int* w, int* h) const override { real_->WindowSize(w, h); }
    // Gives one event a call. While anything is queued the real device is not polled, so its own
    // events wait until the scripted ones have run out. A loop that polls until false therefore
    // sees the whole script first, then the window's events.
    bool PollEvent(engine::render::DeviceEvent& out) override {
        if (!queued_.empty()) {
            out = queued_.front();
            queued_.pop_front();
            return true;
        }
        return real_->PollEvent(out);
    }
    bool LoadImage(const std::string& f, engine::render::PixelImage& out,
                   std::string* error) override {
        return real_->LoadImage(f, out, error);
    }
    bool SavePng(const std::string& f, const engine::render::PixelImage& img,
                 std::string* error) override {
        return real_->SavePng(f, img, error);
    }
    int OpenFont(const std::string& f, int face, int px) override {
        return real_->OpenFont(f, face, px);
    }
    bool HasGlyph(int font, char32_t cp) override { return real_->HasGlyph(font, cp); }
    int LineHeight(int font) override { return real_->LineHeight(font); }
    int Ascent(int font) override { return real_->Ascent(font); }
    bool MeasureText(int font, const std::string& t, engine::render::FontStyle s, int* w,
                     int* h) override {
        return real_->MeasureText(font, t, s, w, h);
    }
    bool RenderText(int font, const std::string& t, engine::render::FontStyle s,
                    engine::render::PixelImage& out) override {
        return real_->RenderText(font, t, s, out);
    }
    bool OpenAudio(std::string* error) override { return real_->OpenAudio(error); }
    int LoadSound(const std::string& f) override { return real_->LoadSound(f); }
    int PlaySound(int sound, bool loop) override { return real_->PlaySound(sound, loop); }
    void StopChannel(int ch) override { real_->StopChannel(ch); }
    void SetChannelVolume(int ch, float v) override { real_->SetChannelVolume(ch, v); }
    void SetChannelPanning(int ch, float l, float r) override {
        real_->SetChannelPanning(ch, l, r);
    }

private:
    // Owned here and destroyed with the wrapper.
    std::unique_ptr<engine::render::Device> real_;
    std::deque<engine::render::DeviceEvent> queued_;
};

}  // namespace rendertest
