/*
 * Drives the first scene from login to the lobby as a chain of asynchronous steps, each entering a
 * state, sending a request and continuing in its callback. With a login file or a local profile,
 * Begin logs in, compares the cloud record with the local save count and uploads the local line;
 * otherwise it waits in the menu state, from which the button methods start their own roads.
 * Successful roads meet in StartGame, while a failed record load or upload ends in Fatal and then
 * Quit. Callbacks reach the flow through a shared liveness cell, so a late answer never touches a
 * destroyed one.
 */
#include "lobby/startup_flow.h"

#include <utility>

#include "foundation/popups/popup_manager.h"
#include "lobby/account_flow.h"
#include "online/backend_manager.h"
#include "online/platform_manager.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "profile/user_manager.h"

const char* StartupFlow::StateName(State state) {
    switch (state) {
        case State::Identity:
            return "identity";
        case State::GuestLogin:
            return "guest login";
        case State::LoginRetryPrompt:
            return "login retry prompt";
        case State::ServerLoad:
            return "cloud record";
        case State::SessionUpload:
            return "session upload";
        case State::FatalPrompt:
            return "error prompt";
        case State::FirstRunMenu:
            return "first-run menu";
        case State::NewGameLogin:
            return "new game login";
        case State::NewGameRetryPrompt:
            return "new game retry prompt";
        case State::CloudRestore:
            return "cloud restore";
        case State::AccountLogin:
            return "account login";
        case State::LobbyLoad:
            return "lobby load";
        case State::Quit:
            return "quit";
    }
    return "?";
}

StartupFlow::StartupFlow(View view)
    : view_(std::move(view)), self_(std::make_shared<StartupFlow*>(this)) {}

// The cell is nulled as well as dropped, so a callback that still holds a locked copy sees null
// and not a dangling address.
StartupFlow::~StartupFlow() {
    *self_ = nullptr;
    if (cloudToken_) UserManager::OnLoadFinish->Remove(cloudToken_);
}

template <typename... Args>
std::function<void(Args...)> StartupFlow::Guarded(void (StartupFlow::*handler)(Args...)) {
    // Captured weakly so that a pending callback does not keep the cell alive; the call needs both
    // an unexpired cell and a non-null flow inside it.
    std::weak_ptr<StartupFlow*> weak = self_;
    return [weak, handler](Args... args) {
        std::shared_ptr<StartupFlow*> alive = weak.lock();
        if (alive && *alive) ((*alive)->*handler)(args...);
    };
}

void StartupFlow::Enter(State state) {
    state_ = state;
    engine::Log::Debugf("start-up: {}", StateName(state));
}

// The handler may run before this returns, which is why callers enter their own state first:
// entering it afterwards would overwrite the state the handler set.
void StartupFlow::LoginThen(void (StartupFlow::*handler)(bool)) {
    // The guest login does not answer a client that is logged in already.
    if (BackendManager::IsLoggedIn()) {
        (this->*handler)(true);
        return;
    }
    BackendManager::Login(Guarded(handler));
}

// ---------------------------------------------------------------- identity

void StartupFlow::Begin() {
    Enter(State::Identity);
    if (BackendManager::LoadLoginInfo()) {
        GuestLogin();
        return;
    }
    // A profile without a login file: the profile's id becomes the file's.
    if (UserManager::Load()) {
        BackendManager::SaveLoginInfo(false);
        GuestLogin();
        return;
    }
    UserManager::Clear();
    if (view_.showMenu) view_.showMenu(true);
    Enter(State::FirstRunMenu);
}

void StartupFlow::GuestLogin() {
    if (view_.showMenu) view_.showMenu(false);
    Enter(State::GuestLogin);
    LoginThen(&StartupFlow::OnCustomLoginResult);
}

void StartupFlow::OnCustomLoginResult(bool success) {
    if (!success) {
        Enter(State::LoginRetryPrompt);
        PopupManager::OKCancelPopup(1, "error_login_retry",
                                    Guarded(&StartupFlow::OnCustomLoginRetryPopup));
        return;
    }
    if (view_.showLoading) view_.showLoading();
    // Loaded before the record is asked for, because the answer is compared with the local
    // profile's _saveCount.
    UserManager::Load();
    engine::Log::Debug("load from server start!");
    Enter(State::ServerLoad);
    BackendManager::Load(Guarded(&StartupFlow::OnLoadFromServerResult));
}

void StartupFlow::OnCustomLoginRetryPopup(int, const std::string& button) {
    if (button == "ok")
        GuestLogin();
    else
        Quit();
}

// ---------------------------------------------------------------- reconciliation

void StartupFlow::OnLoadFromServerResult(bool success, const std::string& data, int count,
                                         int64_t) {
    if (!success) {
        Fatal();
        return;
    }
    // Only a strictly higher cloud count wins: local 5 against cloud 7 takes the cloud copy, while
    // 5 against 5 or 4 keeps the local file.
    if (UserManager::_saveCount < count) {
        std::string why;
        if (!UserManager::IsLoadableLine(data, &why)) {
            // Nothing of it could be played: the local profile stays and
            // becomes the record.
            engine::Log::Errorf("the cloud copy cannot be loaded ({}); the local profile stays",
                                why);
        } else {
            engine::Log::Debug("recorvery start!");
            if (!UserManager::SaveToFile(data)) {
                // The upload would replace the newer cloud copy by the older
                // local one.
                engine::Log::Error("the cloud copy could not be written locally");
                Fatal();
                return;
            }
            // Reloads what was just written, so the profile in memory matches the line SaveSession
            // reads back from the file.
            UserManager::Load();
        }
    } else {
        engine::Log::Debug("normal start!");
    }
    SaveSession();
}

void StartupFlow::SaveSession() {
    engine::Log::Debugf("save session : {}", BackendManager::GetSession());
    std::optional<std::string> line = UserManager::LoadFromFile();
    if (!line || line->empty()) {
        // Saved locally first: the record never gets an empty profile.
        UserManager::Save();
        line = UserManager::LoadFromFile();
    }
    if (!line || line->empty()) {
        engine::Log::Error("no profile line to upload");
        Fatal();
        return;
    }
    Enter(State::SessionUpload);
    // The line comes from the file and the count from memory, so both must describe the same
    // profile by the time this runs.
    BackendManager::Save(line, UserManager::_saveCount, Guarded(&StartupFlow::SaveSessionCallback));
}

void StartupFlow::SaveSessionCallback(bool success) {
    if (success)
        StartGame();
    else
        Fatal();
}

void StartupFlow::Fatal() {
    Enter(State::FatalPrompt);
    PopupManager::OKPopup(1, "error_login", Guarded(&StartupFlow::OnLoginError));
}

void StartupFlow::OnLoginError(int, const std::string&) {
    Quit();
}

void StartupFlow::StartGame() {
    // The menu can still be up here, since neither Restore nor Login hides it.
    if (view_.showMenu) view_.showMenu(false);
    Enter(State::LobbyLoad);
    if (view_.loadLobby) view_.loadLobby();
}

void StartupFlow::Quit() {
    Enter(State::Quit);
    engine::Device::Quit();
}

// ---------------------------------------------------------------- first-run menu

void StartupFlow::NewGame() {
    if (state_ != State::FirstRunMenu) return;
    PlatformManager::FirstEvent("new game");
    // The login file and the local save are both written from the cleared profile before any login
    // is sent, so a later start finds them and Begin takes the login road instead of showing this
    // menu again.
    UserManager::Clear();
    BackendManager::SaveLoginInfo(false);
    UserManager::Save();
    if (view_.showMenu) view_.showMenu(false);
    NewGameLogin();
}

void StartupFlow::NewGameLogin() {
    Enter(State::NewGameLogin);
    LoginThen(&StartupFlow::OnNewLoginResult);
}

void StartupFlow::OnNewLoginResult(bool success) {
    if (success) {
        // A new game neither reads nor writes the cloud record at start-up.
        StartGame();
        return;
    }
    Enter(State::NewGameRetryPrompt);
    PopupManager::OKCancelPopup(1, "error_login_retry",
                                Guarded(&StartupFlow::OnNewLoginRetryPopup));
}

void StartupFlow::OnNewLoginRetryPopup(int, const std::string& button) {
    // The retry keeps the new profile and its id: a fresh id for every
    // attempt would leave an account behind for each.
    if (button == "ok")
        NewGameLogin();
    else
        Quit();
}

void StartupFlow::Restore() {
    if (state_ != State::FirstRunMenu) return;
    PopupManager::EnableLoadingUI();
    // Drops an earlier registration, so one finish event cannot run the handler twice.
    if (cloudToken_) UserManager::OnLoadFinish->Remove(cloudToken_);
    cloudToken_ = UserManager::OnLoadFinish->Add(Guarded(&StartupFlow::CloudLoadFinish));
    // Handler and state are both in place before the load starts; a result reported at once is
    // then not missed, and its new state is not overwritten by this one.
    Enter(State::CloudRestore);
    UserManager::LoadFromCloud();
}

void StartupFlow::CloudLoadFinish(bool success) {
    // The registration serves one result: it is removed first, and the zeroed token keeps the
    // destructor from removing it again.
    UserManager::OnLoadFinish->Remove(cloudToken_);
    cloudToken_ = 0;
    PopupManager::DisableLoadingUI();
    if (!success) {
        // Restore left the menu showing, so going back to its state is enough to make the buttons
        // work again.
        Enter(State::FirstRunMenu);
        return;
    }
    // The restored profile's id becomes the login file's; the lobby, finding
    // the client logged out, comes back here and logs in with it.
    UserManager::Load();
    BackendManager::SaveLoginInfo(false);
    StartGame();
}

void StartupFlow::Login() {
    if (state_ != State::FirstRunMenu) return;
    Enter(State::AccountLogin);
    if (view_.showLogin) view_.showLogin(true);
}

void StartupFlow::CloseLogin() {
    if (state_ != State::AccountLogin) return;
    if (view_.showLogin) view_.showLogin(false);
    Enter(State::FirstRunMenu);
}

void StartupFlow::AccountLogin(const std::string& id, const std::string& pw) {
    if (state_ != State::AccountLogin) return;
    PopupManager::EnableLoadingUI();
    std::weak_ptr<StartupFlow*> weak = self_;
    accountflow::AccountLogin(id, pw, [weak](const std::string& message) {
        // Done ahead of the liveness test, because the loading UI belongs to PopupManager and
        // would otherwise stay up when the flow has gone.
        PopupManager::DisableLoadingUI();
        std::shared_ptr<StartupFlow*> alive = weak.lock();
        if (!alive || !*alive) return;
        StartupFlow& flow = **alive;
        // An empty message means success. On failure the state stays AccountLogin with the window
        // open, so the player can try again.
        if (!message.empty()) {
            PopupManager::OKPopup(0, message, nullptr);
            return;
        }
        if (flow.view_.showLogin) flow.view_.showLogin(false);
        flow.SaveSession();
    });
}
