#include "app/game/autoplay.h"

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "lobby/startup_flow.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "scenes/lobby_scene.h"
#include "scenes/logo_scene.h"

namespace app {

namespace {

constexpr int64_t kStageLimitMs = 60'000;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Taps the centre of an active object, as a finger would.
bool TapOn(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    auto corners = engine::RectTransform::Of(*go)->GetWorldCorners();
    engine::Input::InjectTap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    return true;
}

}  // namespace

void Autoplay::Install() {
    stageStartMs_ = NowMs();
    Enter("start-up");
    engine::Engine::Current().AddHook(engine::FramePhase::EndOfFrame, [this] { Frame(); });
}

void Autoplay::Enter(const std::string& stage) {
    stage_ = stage;
    stageStartMs_ = NowMs();
    fmt::print("autoplay: {} (frame {})\n", stage, engine::Time::frameCount());
    std::fflush(stdout);
}

void Autoplay::Frame() {
    if (finished_ || failed_) return;
    if (NowMs() - stageStartMs_ > kStageLimitMs) {
        failed_ = true;
        fmt::print("autoplay: gave up at {}\n", stage_);
        engine::Device::Quit();
        return;
    }
    if (LobbyScene* lobby = LobbyScene::Current(); lobby && LobbyScene::EntryCount() > 0) {
        Enter("lobby entered");
        finished_ = true;
        engine::Device::Quit();
        return;
    }
    LoadingScene* logo = LoadingScene::Current();
    if (!logo) return;
    if (logo->flow().state() == StartupFlow::State::FirstRunMenu && !tapped_ &&
        TapOn("Canvas/Menu/NewGameButton")) {
        tapped_ = true;
        Enter("first-run menu: new game");
    } else if (logo->flow().state() == StartupFlow::State::LobbyLoad &&
               stage_ != "loading the lobby") {
        Enter("loading the lobby");
    }
}

}  // namespace app
