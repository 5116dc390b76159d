/*
 * Builds the first scene in code and carries the player from the logo to the lobby. Awake loads
 * the texts and creates the start-up flow, handing it callbacks that show the menu, the login
 * panel and the loading text or load the lobby. Start brings up the managers, picks one logo,
 * starts its fade and only then begins the flow. From there the flow decides: button presses are
 * passed to it, and it answers through the callbacks, the last of which replaces this scene with
 * the lobby.
 */
#include "scenes/logo_scene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "foundation/popups/popup_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/strings/string_manager.h"
#include "foundation/ui_kit/ui_kit.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/device.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "scenes/game_start.h"

namespace {

// Set in Awake and read through Current. It is a reference that can turn null, so callers must be
// ready for no controller.
engine::EngineLocal<engine::Ref<LoadingScene>> gCurrent;

engine::GameObject* AddLogo(engine::Transform* parent, const char* name) {
    return uikit::AddImage(parent, name, {0, 80}, {600, 240})->gameObject();
}

// Creates the objects and wires the buttons, but leaves visibility to others: Start hides the
// logos and the login panel, and the flow shows or hides the menu.
void BuildLogoScene() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::AudioListener>();

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    uikit::MakeScreenCanvas(*canvas);
    engine::Transform* root = canvas->transform();
    auto* scene =
        engine::GameObject::Create(LoadingScene::kSceneName)->AddComponent<LoadingScene>();

    engine::GameObject* logo = uikit::AddElement(root, "Logo", {0, 0}, {1136, 640});
    scene->_group = logo->AddComponent<engine::CanvasGroup>();
    scene->_logo = AddLogo(logo->transform(), "Logo");
    scene->_logoCN = AddLogo(logo->transform(), "LogoCN");
    scene->_logoTW = AddLogo(logo->transform(), "LogoTW");
    scene->_logoJP = AddLogo(logo->transform(), "LogoJP");
    scene->_version = uikit::AddText(root, "Version", "", {470, -290}, {180, 40}, 22);
    scene->_process = uikit::AddText(root, "Process", "", {0, -240}, {600, 50});

    scene->_menu = uikit::AddElement(root, "Menu", {0, -150}, {1000, 120});
    struct Entry {
        const char* name;
        const char* label;
        float x;
        // A pointer to the member function to call, which lets a single loop wire all three
        // buttons.
        void (LoadingScene::*press)();
    };
    for (Entry e : {Entry{"NewGameButton", "new_game", -340, &LoadingScene::NewGame},
                    Entry{"RestoreButton", "cloud_restore", 0, &LoadingScene::Restore},
                    Entry{"LoginButton", "account_login", 340, &LoadingScene::Login}}) {
        engine::Button* button =
            uikit::AddButton(scene->_menu->transform(), e.name, StringManager::GetString(e.label),
                             {e.x, 0}, {300, 90});
        // Copies the member pointer out of the entry, because the entry is gone when the loop ends
        // and the press comes later.
        button->onClick.AddListener([scene, press = e.press] { (scene->*press)(); });
    }

    // The login window's fields come with the login window itself; here it
    // is the panel the road opens and closes.
    scene->_login = uikit::AddPanel(root, "LoginUI");
    engine::Button* close =
        uikit::AddButton(scene->_login->transform(), "CloseButton",
                         StringManager::GetString("close"), {480, 250}, {100, 80});
    // Goes through flow(), which dereferences flow_, so a press is valid only after Awake has
    // created the flow.
    close->onClick.AddListener([scene] { scene->flow().CloseLogin(); });
}

}  // namespace

void RegisterLogoScene() {
    engine::SceneManager::RegisterScene(LoadingScene::kSceneName, BuildLogoScene);
}

LoadingScene* LoadingScene::Current() {
    return gCurrent.value().get();
}

// The flow is created here and not in Start, so that it exists before Begin and before a button
// can be pressed. The texts are loaded first because the loading callback asks for a font and a
// string.
void LoadingScene::Awake() {
    gCurrent = this;
    if (_version) _version->SetText("Ver " + engine::Device::facts().appVersion);
    // Texts and fonts before anything else.
    StringManager::Initialize();
    // The callbacks capture a bare this. That holds because the controller owns the flow, and so
    // the flow is destroyed together with it.
    StartupFlow::View view;
    view.showMenu = [this](bool shown) {
        if (_menu) _menu->SetActive(shown);
    };
    view.showLogin = [this](bool shown) {
        if (_login) _login->SetActive(shown);
    };
    view.showLoading = [this] {
        if (!_process) return;
        _process->SetFont(StringManager::GetFont());
        _process->SetText(StringManager::GetString("loading"));
    };
    view.loadLobby = [this] { StartGame(); };
    flow_ = std::make_unique<StartupFlow>(std::move(view));
}

void LoadingScene::OnDestroy() {
    // Leaves the reference alone if another controller has registered itself since.
    if (gCurrent.value().get() == this) gCurrent = nullptr;
}

// Begin comes last because the flow may call back at once. If it opened the login panel before the
// lines that hide it, the panel would vanish again.
void LoadingScene::Start() {
    StartManagers();
    if (engine::Camera* camera = engine::Camera::main())
        SoundManager::_listener = camera->gameObject()->GetComponent<engine::AudioListener>();
    SoundManager::PlayBGM("Sound/lobby_bgm", true);

    if (_group) _group->SetAlpha(0.0f);
    if (_login) _login->SetActive(false);
    for (engine::GameObject* logo : {_logo, _logoCN, _logoTW, _logoJP})
        if (logo) logo->SetActive(false);
    // All four logos were switched off above, so exactly one can appear. Plain Chinese shares the
    // simplified logo, and a language without a case keeps the default one.
    engine::GameObject* shown = _logo;
    switch (StringManager::GetLanguage()) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
            shown = _logoCN;
            break;
        case engine::SystemLanguage::Japanese:
            shown = _logoJP;
            break;
        case engine::SystemLanguage::ChineseTraditional:
            shown = _logoTW;
            break;
        default:
            break;
    }
    if (shown) shown->SetActive(true);
    StartSequence(LogoPlay());
    flow_->Begin();
}

void LoadingScene::NewGame() {
    flow_->NewGame();
}

void LoadingScene::Restore() {
    flow_->Restore();
}

void LoadingScene::Login() {
    flow_->Login();
}

// The flow reaches this through the loadLobby callback. The menu goes first, so that no second
// choice can be made while the lobby loads.
void LoadingScene::StartGame() {
    if (_menu) _menu->SetActive(false);
    StartSequence(LoadLobbyScene());
}

// Alpha grows by the frame's duration, so the fade takes the same time at any frame rate. The last
// step is capped at 1, which also ends the loop; without a group the loop does not run.
engine::Sequence LoadingScene::LogoPlay() {
    if (_process) _process->SetText("");
    // About a second of fade-in.
    while (_group && _group->alpha() < 1.0f) {
        _group->SetAlpha(std::min(1.0f, _group->alpha() + engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

engine::Sequence LoadingScene::LoadLobbyScene() {
    if (_process) _process->SetText("0%");
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(kLobbyScene);
    if (!op) co_return;
    engine::Log::Debugf("loading {}", kLobbyScene);
    while (!op->isDone()) {
        // Once loading runs, the number shown is never below 30.
        if (_process)
            _process->SetText(
                fmt::format("{}%", static_cast<int>(std::floor(op->progress() * 70.0f + 30.0f))));
        co_await engine::NextFrame();
    }
}
