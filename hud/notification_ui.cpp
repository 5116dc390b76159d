/*
 * Fills, times and hides the centre notice. Initialize picks the text and pictures by type, then
 * starts the timer and the animation; Update counts the timer down and deactivates the object at
 * the end. The _notification flag is raised only by TIME and makes later TIME calls return early,
 * while the other types replace whatever is shown.
 */
#include "hud/notification_ui.h"

#include <cstdlib>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/emoticon_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "hud/bar_math.h"
#include "hud/hud_match.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace {

void SetSprite(engine::Image* image, const std::string& path) {
    if (image) image->SetSprite(ResourceManager::LoadSprite(path));
}

void ShowImage(engine::Image* image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

}  // namespace

// Called from both Start and Initialize, because Initialize may run before the first Start. The
// lookup happens once, even if it finds no animator.
void NotificationUI::FindAnimator() {
    if (_aniLooked) return;
    _aniLooked = true;
    _ani = gameObject()->GetComponent<engine::Animator>();
}

void NotificationUI::Start() {
    FindAnimator();
}

void NotificationUI::Initialize(NOTI_TYPE type, float time, int count, const std::string& str,
                                HudCharacter* p) {
    std::string text = str;
    switch (type) {
        case NOTI_TYPE::KILL:
            ReplacePlaceholder(text, "[a]", std::to_string(count));
            break;
        case NOTI_TYPE::TIME:
            // Leaves before the timer, text or animation is touched, so the running notice goes on
            // undisturbed.
            if (_notification) return;
            _notification = true;
            // With time 0.9, a count of 7 shows "7" and a count of 0 shows the "time_over" text;
            // with time 3 the count goes into "[a]" instead.
            if (time < 1.0f) {
                text = count == 0 ? StringManager::GetString("time_over") : std::to_string(count);
            } else {
                ReplacePlaceholder(text, "[a]", std::to_string(count));
                HudMatch* match = HudMatch::Get();
                // Since repeated calls return above, the master sends its clock once per shown
                // notice, not every frame.
                if (HudPlayer* me = HudMatch::Player(); me && match && match->IsMasterClient())
                    me->Send(rpc::RpcRoomTime, relay::RpcTarget::All(),
                             {relay::Value(NetworkManager::GetRoomTime())});
            }
            break;
        case NOTI_TYPE::CHICKEN: {
            HudPlayer* me = HudMatch::Player();
            // The local player's own event needs no portrait, so it gets the home icon and the
            // character picture is hidden; another player's event shows that player's skin.
            if (p && p == me) {
                SetSprite(_icon.get(), "Icon/Notice/chicken_home");
                ShowImage(_character.get(), false);
            } else if (p) {
                ShowImage(_character.get(), true);
                if (const SkinData* skin = p->GetSkin(); skin && _character)
                    SetSprite(_character.get(), skin->_icon);
                SetSprite(_icon.get(), "Icon/Notice/chicken_get");
            } else {
                // Without a player the icon depends on the text itself, so the caller must pass
                // exactly the string that StringManager gives for "chicken_drop_start" to get the
                // start icon.
                SetSprite(_icon.get(), str == StringManager::GetString("chicken_drop_start")
                                           ? "Icon/Notice/chicken"
                                           : "Icon/Notice/chicken_get");
                ShowImage(_character.get(), false);
            }
            break;
        }
        case NOTI_TYPE::LEAVE: {
            char* end = nullptr;
            const long id = std::strtol(str.c_str(), &end, 10);
            // The whole string must be a number: "12" is looked up, while "12a" or an empty string
            // leaves the icon as it was.
            const bool number = !str.empty() && end && *end == '\0';
            if (const EmoticonData* e =
                    number ? DataManager::GetEmoticonData(static_cast<int>(id)) : nullptr)
                SetSprite(_icon.get(), e->_icon);
            if (p) {
                if (const SkinData* skin = p->GetSkin(); skin && _character)
                    SetSprite(_character.get(), skin->_icon);
                text = StringManager::GetString("leave_notification");
                ReplacePlaceholder(text, "[a]", p->GetNickName());
            }
            break;
        }
    }
    _timer = time;
    if (engine::Text* t = _notiText.get()) {
        t->SetFont(StringManager::GetFont());
        t->SetText(std::move(text));
    }
    FindAnimator();
    if (engine::Animator* ani = _ani.get()) {
        // An "Exit" trigger left over from an earlier notice would otherwise act on the animation
        // started next.
        ani->ResetTrigger("Exit");
        ani->Play(time > 1.0f ? "Notice" : "Countdown");
    }
}

void NotificationUI::Update() {
    // Tested before the step, so the notice stays up through the frame in which the time runs out
    // and goes at the next Update.
    if (_timer <= hudbar::TIME_SLACK) {
        _notification = false;
        gameObject()->SetActive(false);
        return;
    }
    _timer -= engine::Time::deltaTime();
}

void NotificationUI::OnDisable() {
    // Switched off by its own timer or from outside: either way the TIME
    // notice is over and the next one may show.
    _notification = false;
}
