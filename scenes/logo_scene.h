#pragma once
// "LogoScene", the first scene, and its controller LoadingScene: it brings
// the managers up in the start-up order, plays the lobby music, fades in the
// logo of the device language, runs the start-up road (StartupFlow) and
// loads "LobbyScene" behind a percentage. The first-run menu's three
// buttons and the login window are the road's.

#include <memory>
#include <string>

#include "lobby/startup_flow.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class LoadingScene : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "LogoScene";
    static constexpr const char* kLobbyScene = "LobbyScene";

    // Set by the scene builder.
    engine::Text* _process = nullptr;  // the status line
    engine::GameObject* _menu = nullptr;
    engine::GameObject* _login = nullptr;
    engine::CanvasGroup* _group = nullptr;
    engine::Text* _version = nullptr;
    engine::GameObject* _logo = nullptr;
    engine::GameObject* _logoCN = nullptr;
    engine::GameObject* _logoTW = nullptr;
    engine::GameObject* _logoJP = nullptr;

    void Awake() override;
    void Start() override;

    // The first-run menu's buttons.
    void NewGame();
    void Restore();
    void Login();

    // The current scene's controller, or null.
    static LoadingScene* Current();
    StartupFlow& flow() { return *flow_; }

private:
    void OnDestroy() override;
    void StartGame();
    engine::Sequence LogoPlay();
    engine::Sequence LoadLobbyScene();

    std::unique_ptr<StartupFlow> flow_;
};

// Registers "LogoScene".
void RegisterLogoScene();
