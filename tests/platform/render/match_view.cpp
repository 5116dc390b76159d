/*
 * Takes one real client from joining a room to the moment its player can be moved. The game's
 * state is reached through static managers, so it is read and changed inside Do, in the client's
 * scope, while the waits step the rig outside it and look again. The calls go in order: Enter,
 * then an answer to the prompt, then UntilPlaying.
 */
#include "tests/platform/render/match_view.h"

#include "combat/player.h"
#include "hud/start_position_ui.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "scenes/play_scene.h"
#include "scenes/scenes.h"

namespace rendertest {

namespace {

testsupport::MatchRigOptions RigOptions(std::function<void(size_t)> onEngineStarted) {
    testsupport::MatchRigOptions o;
    o.clients = 1;
    // Frames run far ahead of the real clock in tests and benchmarks, so the
    // relay's per-second message cap of the real clock would cut the link.
    o.limits.maxMessagesPerSecond = 1000000;
    o.onEngineStarted = std::move(onEngineStarted);
    return o;
}

// Null when no play scene is current or it has no prompt, so callers must test it. Call it inside
// Do.
StartPositionUI* Prompt() {
    PlayScene* scene = PlayScene::Current();
    return scene ? scene->_startPositionUI.get() : nullptr;
}

}  // namespace

MatchView::MatchView(std::unique_ptr<engine::render::Device> device,
                     const engine::render::GameWindowOptions& options)
    : rig_(RigOptions([&](size_t) {
          // This runs while rig_ is still being built and refers to the constructor's own
          // parameters. A null device skips the opening and leaves window_ null.
          if (device)
              window_ = engine::render::GameWindow::Open(std::move(device), options, &windowError_);
      })) {
    Do([] {
        // Enter loads "PlayScene" by name, so the mode and the scenes have to be set up before it
        // is called.
        PlayManager::SetMode(PLAY_MODE::DEFAULT);
        RegisterScenes();
    });
}

MatchView::~MatchView() {
    // The window leaves its engine's frame while that engine still runs.
    Do([&] { window_.reset(); });
}

bool MatchView::Enter() {
    Do([] {
        NetworkManager::JoinRoom(0, 0, [](bool ok, int) {
            if (ok) engine::SceneManager::LoadScene("PlayScene");
        });
    });
    // A refused join loads no scene. The player then never appears, the first wait gives up, and
    // Enter returns false without waiting for the prompt.
    return rig_.StepUntil([&] {
        return Do([] { return ObjectManager::GetPlayer() != nullptr; });
    }) && rig_.StepUntil([&] { return PromptOpen(); });
}

bool MatchView::PromptOpen() {
    return Do([] {
        StartPositionUI* p = Prompt();
        return p && p->gameObject()->activeInHierarchy();
    });
}

glm::vec2 MatchView::PromptOkButton() {
    return Do([] {
        StartPositionUI* p = Prompt();
        engine::Transform* ok = p ? p->transform()->Find("OK") : nullptr;
        // With no prompt or no "OK" child the answer is (-1, -1), a point off the screen.
        return ok ? ScreenCentre(*ok->gameObject()) : glm::vec2(-1.0f);
    });
}

void MatchView::AnswerPrompt() {
    Do([] {
        // Calls the handler directly, so no window or click is needed; without a prompt it does
        // nothing.
        if (StartPositionUI* p = Prompt()) p->OnClickOK();
    });
}

bool MatchView::UntilPlaying() {
    return rig_.StepUntil([&] {
        return Do([] {
            Player* me = ObjectManager::GetPlayer();
            PlayScene* scene = PlayScene::Current();
            engine::GameObject* countdown = scene ? scene->_countDownUI.get() : nullptr;
            // These must hold in the same frame. A missing countdown object counts as a countdown
            // that is over.
            return me && me->gameObject()->activeInHierarchy() && me->IsContol() &&
                   !(countdown && countdown->activeInHierarchy());
        });
    });
}

Player* MatchView::player() {
    return Do([] { return ObjectManager::GetPlayer(); });
}

glm::vec2 ScreenCentre(engine::GameObject& element) {
    auto corners = engine::RectTransform::Of(element)->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (916, 60) and (1076,
    // 220) give (996, 140).
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

}  // namespace rendertest
