#pragma once
// The game's real match for the drawing tests and the drawing benchmark: one
// whole client (a MatchRig: the backend and the relay in this process) that
// joins a room the way the lobby does and loads "PlayScene" on the field
// map. Given a device, the client plays in a window opened the way the
// program opens it, right after its engine starts and before the game
// loads; without one it runs headless.
//
//   rendertest::MatchView view(std::move(device), options);
//   ASSERT_TRUE(view.Enter());           // the own player stands, the start prompt is open
//   ...answer the prompt: a click on its OK button, or AnswerPrompt()
//   ASSERT_TRUE(view.UntilPlaying());    // the player shown, the countdown over

#include <memory>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/render/window/game_window.h"
#include "tests/support/match_rig.h"

class Player;

namespace rendertest {

class MatchView {
public:
    // device: null for a headless client.
    MatchView(std::unique_ptr<engine::render::Device> device,
              const engine::render::GameWindowOptions& options);
    ~MatchView();
    MatchView(const MatchView&) = delete;
    MatchView& operator=(const MatchView&) = delete;

    // Null headless or when the window could not open (windowError says why).
    engine::render::GameWindow* window() { return window_.get(); }
    const std::string& windowError() const { return windowError_; }
    testsupport::GameClient& client() { return rig_[0]; }

    template <typename F>
    decltype(auto) Do(F&& f) {
        return client().Do(std::forward<F>(f));
    }
    void Step(int frames = 1) { rig_.Step(frames); }

    // Joins, loads the scene and waits until the own player stands at his
    // start with the start prompt open; false when that does not come.
    bool Enter();
    // The start prompt's OK button: its centre in screen pixels from the
    // bottom-left.
    glm::vec2 PromptOkButton();
    bool PromptOpen();
    // Answers the prompt as its OK button would.
    void AnswerPrompt();
    // Waits until the own player is shown and the countdown is over.
    bool UntilPlaying();
    // The own player, inside the client's scope.
    Player* player();

private:
    // Made while the rig makes its client, so they come first.
    std::unique_ptr<engine::render::GameWindow> window_;
    std::string windowError_;
    testsupport::MatchRig rig_;
};

// An interface element's centre in screen pixels from the bottom-left.
glm::vec2 ScreenCentre(engine::GameObject& element);

}  // namespace rendertest
