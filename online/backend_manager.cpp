// BackendManager: the holder, the identity and the login file, the logins,
// registration and the display name.

#include "online/backend_manager.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/util/util.h"
#include "online/backend_link.h"
#include "online/login_file.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/stored_form.h"
#include "platform/core/time.h"
#include "platform/services/service_endpoints.h"
#include "profile/login_id.h"

namespace {

// A random positive 63-bit number from the operating system's secure source:
// two runs, even two started in the same second, never share a session.
int64_t NewSessionStamp() {
    uint64_t bits = 0;
    // Zero is drawn again because the checked save reads session 0 in a record as "no owner", so a
    // run's own stamp must differ from it.
    while (bits == 0) {
        ssize_t n = ::getrandom(&bits, sizeof bits, 0);
        // An interrupted call leaves bits at 0, so the loop condition still holds and the draw is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        // A short read is refused like an error: a partly filled number would have fewer random
        // bits than a session needs.
        if (n != static_cast<ssize_t>(sizeof bits))
            throw std::runtime_error("no secure random source for the session stamp");
        // Clearing the top bit keeps the signed result positive. A draw with only that bit set
        // becomes 0 here and is repeated.
        bits &= 0x7FFF'FFFF'FFFF'FFFFull;
    }
    return static_cast<int64_t>(bits);
}

// Gives a request that was never sent the same form as a failed one, so OnLoginFailure logs and
// answers both in one way.
backend::LoginResult NoBackend() {
    backend::LoginResult r;
    r.status = {0, backend::code::kTransportFailure, "no backend"};
    return r;
}

}  // namespace

// The Link belongs to the current engine, not to the process, so two clients do not share a
// backend client, a save generation or a ticket.
BackendManager::Link& BackendManager::L() {
    return engine::Engine::Current().State<Link>();
}

// The time reference is set before the search for a holder, so it exists on both paths. A holder
// that is found keeps the session already stamped; a new stamp would make the run look like a
// stranger to its own record.
void BackendManager::Initialize() {
    if (_instance.value()) return;
    EnsureTimeReference();
    if (BackendManager* existing = engine::FindObjectOfType<BackendManager>()) {
        _instance = existing;
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("BackendManager");
    engine::DontDestroyOnLoad(holder);
    _instance = holder->AddComponent<BackendManager>();
    _session = NewSessionStamp();
}

// Null while no address is set, and nothing is remembered about that, so the next call tries
// again. After Logout the next call builds a new client.
backend::Client* BackendManager::Client() {
    Link& link = L();
    if (link.client) return link.client.get();
    const std::string& url = services::ServiceEndpoints::Get().backendUrl;
    if (url.empty()) return nullptr;
    backend::Client::Options options;
    options.base_url = url;
    options.title_id = Link::kTitleId;
    link.client =
        std::make_unique<backend::Client>(options, engine::Engine::Current().mainThreadQueue());
    return link.client.get();
}

void BackendManager::Later(std::function<void()> fn) {
    engine::Engine::Current().mainThreadQueue().Post(std::move(fn));
}

void BackendManager::FabError(const char* what, int httpStatus, int code,
                              const std::string& error) {
    engine::Log::Errorf("{} failed: status {} code {} {}", what, httpStatus, code, error);
}

// Looks at the existing client instead of calling Client(), so asking never creates one. True
// therefore also means that Client() returns non-null.
bool BackendManager::IsLoggedIn() {
    backend::Client* c = L().client.get();
    return c && c->IsLoggedIn();
}

std::string BackendManager::GetPlayerId() {
    backend::Client* c = L().client.get();
    return c && c->IsLoggedIn() ? c->player_id() : std::string();
}

// ---------------------------------------------------------------- login file

bool BackendManager::LoadLoginInfo() {
    // The static fields change only after the id has passed its check, so each false return leaves
    // the identity as it was.
    StoredFileRead read = Util::ReadStoredFile(SAVE_INFO_FILE);
    switch (read.status) {
        case StoredFileRead::Status::Missing:
            engine::Log::Debug("load info fail");
            return false;
        case StoredFileRead::Status::Ok:
            break;
        default:
            // Without its text the file holds no id to log in with.
            engine::Log::Errorf("{} cannot be read ({}); taken as absent", SAVE_INFO_FILE,
                                read.error.empty() ? "empty" : read.error);
            return false;
    }
    loginfile::Contents info = loginfile::Parse(read.text);
    // A fault alone does not end the load; the id is judged separately below.
    if (info.fault) engine::Log::Errorf("{}: {}", SAVE_INFO_FILE, *info.fault);
    // An id that cannot log in would only make the guest login fail for
    // ever; the file then counts as absent and the profile's id is used.
    if (!info.uid || !IsUsableLoginId(*info.uid)) {
        engine::Log::Errorf("{} holds no usable login id; taken as absent", SAVE_INFO_FILE);
        return false;
    }
    _uniqueID = *info.uid;
    // A file without the flag leaves the current one in place.
    if (info.reg) _registerd = *info.reg;
    engine::Log::Debug("load success");
    return true;
}

// The flag is set before the write, so it holds for this run even when the file could not be
// replaced.
bool BackendManager::SaveLoginInfo(bool reg) {
    _registerd = reg;
    if (!Util::WriteStringToFile(loginfile::Build(_uniqueID.value(), reg), SAVE_INFO_FILE)) {
        engine::Log::Errorf("{} was not written", SAVE_INFO_FILE);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- logins

void BackendManager::Login(LoginCallback callback) {
    // Returns before the callback is stored, so the one from the earlier login stays in place.
    if (IsLoggedIn()) return;
    _loginSuccessCallback = std::move(callback);
    backend::Client* c = Client();
    if (!c) {
        engine::Log::Error("no backend to log in to");
        // Posted rather than called directly, so the caller hears the failure on a later frame, as
        // with a request that was sent.
        Later([] { OnLoginFailure(NoBackend()); });
        return;
    }
    c->LoginWithCustomId(_uniqueID.value(), true, [](const backend::LoginResult& r) {
        if (r.status.ok())
            OnLoginSuccess(r, false);
        else
            OnLoginFailure(r);
    });
}

// Has no logged-in check, unlike the guest login, so a guest session can be followed by an account
// login without a Logout between them.
void BackendManager::Login(const std::string& id, const std::string& pw, LoginCallback callback) {
    _loginSuccessCallback = std::move(callback);
    backend::Client* c = Client();
    if (!c) {
        engine::Log::Error("no backend to log in to");
        Later([] { OnLoginFailure(NoBackend()); });
        return;
    }
    c->LoginWithPassword(id, pw, [](const backend::LoginResult& r) {
        if (r.status.ok())
            OnLoginSuccess(r, true);
        else
            OnLoginFailure(r);
    });
}

void BackendManager::Logout() {
    Link& link = L();
    if (!link.client) return;
    engine::Log::Debug("logout");
    // A new client holds no session; the old one's pending answers go with it.
    link.client.reset();
    // The cached ticket was issued to the account that is leaving and must not serve the next one.
    link.ticket.reset();
    // The answer that would clear this flag was dropped with the client. Left true, it would make
    // GetRelayTicket queue callers without sending a request.
    link.ticketRequested = false;
    // The waiting callers are still owed an answer, so each gets "no ticket" on a later frame.
    std::vector<TicketCallback> waiting = std::move(link.ticketWaiting);
    link.ticketWaiting.clear();
    for (TicketCallback& cb : waiting)
        if (cb) Later([cb] { cb(std::nullopt); });
    // Only the account's names are forgotten. _uniqueID and the registered flag stay, so the next
    // guest login uses the same id.
    _username.value().reset();
    _email.value().reset();
}

// Common end of both logins. The server time and news are requested first and not waited for: when
// the callback runs, their answers are still to come.
void BackendManager::OnLoginSuccess(const backend::LoginResult& result, bool accountLogin) {
    if (result.username && !result.username->empty()) {
        if (accountLogin) {
            // The server's spelling of the name the player typed.
            _username = *result.username;
        } else {
            engine::Log::Debugf("Login : Register is True!! - {}", *result.username);
            _username = *result.username;
            _email = result.email;
            // A user name on a guest login shows that the account is registered, so a login file
            // that says otherwise is corrected, once.
            if (!_registerd) SaveLoginInfo(true);
        }
    }
    engine::Log::Debug("login success");
    LoadTime();
    LoadNews();
    // Works on a copy, since the callback may start another login and so replace the stored
    // function while it runs.
    LoginCallback cb = _loginSuccessCallback.value();
    if (cb) cb(true);
}

void BackendManager::OnLoginFailure(const backend::LoginResult& result) {
    FabError("login", result.status.http_status, result.status.code, result.status.error);
    LoginCallback cb = _loginSuccessCallback.value();
    if (cb) cb(false);
}

void BackendManager::Register(const std::string& email, const std::string& id,
                              const std::string& pw, RegisterCallback callback) {
    _registerCallback = std::move(callback);
    // The user name only: e-mail addresses and passwords stay out of the log.
    engine::Log::Debugf("register : {}", id);
    backend::Client* c = Client();
    if (!c) {
        engine::Log::Error("no backend to register with");
        Later([] {
            RegisterCallback cb = _registerCallback.value();
            if (cb) cb(backend::code::kTransportFailure);
        });
        return;
    }
    c->Register(email, id, pw, [](const backend::Status& s) {
        RegisterCallback cb = _registerCallback.value();
        if (s.ok()) {
            engine::Log::Debug("register success");
            if (cb) cb(0);
            return;
        }
        engine::Log::Errorf("register failed: status {} code {}", s.http_status, s.code);
        // 0 means success to the caller, so a failure that carries code 0 is reported as
        // kBadResponse instead.
        if (cb) cb(s.code != 0 ? s.code : backend::code::kBadResponse);
    });
}

void BackendManager::SetNickname(const std::string& nickname) {
    backend::Client* c = Client();
    if (!c) return;
    c->SetDisplayName(nickname, [](const backend::Status& s) {
        if (s.ok())
            engine::Log::Debug("set nickname success");
        else
            FabError("set nickname", s.http_status, s.code, s.error);
    });
}

// ---------------------------------------------------------------- time base

int64_t BackendManager::DeviceTicks() {
    // One millisecond is 10,000 ticks of 100 ns: 1,500 ms after the Unix epoch gives the epoch's
    // ticks plus 15,000,000.
    return engine::kTicksAtUnixEpoch + engine::SystemClock::UnixMillis() * 10'000;
}

// Sets both fields to the same device time, so until a server time arrives GetNetworkTime(true)
// comes out as the current device clock: start + now - start. The flag keeps later calls from
// overwriting a server time.
void BackendManager::EnsureTimeReference() {
    if (_hasTimeReference) return;
    _hasTimeReference = true;
    _networkTime = DeviceTicks();
    _networkLoadTime = _networkTime.value();
}
