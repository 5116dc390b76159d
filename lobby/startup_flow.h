#pragma once
// The start-up road of the first scene: which backend account this device
// uses, the reconciliation of the local profile with the account's cloud
// record, and the upload that makes this run the record's owner, before the
// lobby loads. On a device with neither a login file nor a local profile it
// waits at the first-run menu: a new game, a restore from the platform
// cloud, or a login with a registered account.
//
//   state              entered when                      leaves to
//   Identity           the scene's first frame           GuestLogin (login file or
//                                                         profile); FirstRunMenu
//   GuestLogin         guest login sent                  ServerLoad; LoginRetryPrompt
//   LoginRetryPrompt   "error_login_retry" shown         GuestLogin ("ok"); Quit
//   ServerLoad         cloud record asked for            SessionUpload (after taking the
//                                                         cloud copy when its count is
//                                                         higher); FatalPrompt; a record
//                                                         of a newer version ends here
//                                                         at "low_version", which quits
//   SessionUpload      local line uploaded               LobbyLoad; FatalPrompt
//   FatalPrompt        "error_login" shown               Quit (any button)
//   FirstRunMenu       menu shown                        NewGameLogin; CloudRestore;
//                                                         AccountLogin
//   NewGameLogin       new profile saved, login sent     LobbyLoad; NewGameRetryPrompt
//   NewGameRetryPrompt "error_login_retry" shown         NewGameLogin, same id ("ok"); Quit
//   CloudRestore       platform cloud restore running    LobbyLoad; FirstRunMenu
//   AccountLogin       login window open                 SessionUpload (cloud copy
//                                                         downloaded); FirstRunMenu
//   LobbyLoad          the lobby loads                   (the lobby scene)
//   Quit               the game quits
//
// The cloud copy replaces the local file only when its count is higher and
// it loads; the file it replaces stays as the backup. What is uploaded is
// always the local file's line: when there is none yet, the profile is
// saved first, so a missing or empty profile never reaches the record.

#include <functional>
#include <memory>
#include <string>

class StartupFlow {
public:
    enum class State {
        Identity,
        GuestLogin,
        LoginRetryPrompt,
        ServerLoad,
        SessionUpload,
        FatalPrompt,
        FirstRunMenu,
        NewGameLogin,
        NewGameRetryPrompt,
        CloudRestore,
        AccountLogin,
        LobbyLoad,
        Quit,
    };
    static const char* StateName(State state);

    // What the scene shows for the flow.
    struct View {
        std::function<void(bool shown)> showMenu;
        std::function<void(bool shown)> showLogin;  // the login window
        std::function<void()> showLoading;          // the status line says "loading"
        std::function<void()> loadLobby;            // starts loading "LobbyScene"
    };

    explicit StartupFlow(View view);
    ~StartupFlow();
    StartupFlow(const StartupFlow&) = delete;
    StartupFlow& operator=(const StartupFlow&) = delete;

    // Settles the identity: the managers are up.
    void Begin();

    // The first-run menu's buttons.
    void NewGame();
    void Restore();
    void Login();  // opens the login window

    // The login window: an account login (its message popups are shown
    // here), and closing it.
    void AccountLogin(const std::string& id, const std::string& pw);
    void CloseLogin();

    State state() const { return state_; }

private:
    void Enter(State state);
    void GuestLogin();
    void OnCustomLoginResult(bool success);
    void OnCustomLoginRetryPopup(int id, const std::string& button);
    void OnLoadFromServerResult(bool success, const std::string& data, int count, int64_t session);
    void SaveSession();
    void SaveSessionCallback(bool success);
    void Fatal();
    void OnLoginError(int id, const std::string& button);
    void NewGameLogin();
    void OnNewLoginResult(bool success);
    void OnNewLoginRetryPopup(int id, const std::string& button);
    void CloudLoadFinish(bool success);
    void StartGame();
    void Quit();
    // Login with a callback that is dropped once the flow is gone; a client
    // already logged in answers at once.
    void LoginThen(void (StartupFlow::*handler)(bool));

    // A callable that runs only while this flow lives.
    template <typename... Args>
    std::function<void(Args...)> Guarded(void (StartupFlow::*handler)(Args...));

    View view_;
    State state_ = State::Identity;
    std::shared_ptr<StartupFlow*> self_;
    uint64_t cloudToken_ = 0;
};
