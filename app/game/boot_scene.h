#pragma once
// The first scene of the program until the start-up flow takes over: one
// controller object that counts frames, so a headless run has something to
// step and report on.

#include "platform/core/component.h"

namespace app {

inline constexpr const char* kFirstScene = "LogoScene";

class BootController : public engine::Behaviour {
public:
    void Update() override { ++frames_; }
    int64_t frames() const { return frames_; }

private:
    int64_t frames_ = 0;
};

void RegisterBootScene();

}  // namespace app
