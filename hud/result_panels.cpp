/*
 * Fills the panels of a result screen from the values handed in and from the match, the profile
 * and the string table. The typed setters of the statistics panel turn numbers into text and end
 * in the string setters, which write a cell and switch its best mark. The death card first settles
 * title, info, cause and skin as plain strings and touches its images and texts last, apart from
 * the title's team colour. The league panel reads the profile at the moment of the call, so it
 * must be filled after the commit to show the new standing.
 */
#include "hud/result_panels.h"

#include <cmath>

#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "hud/hud_match.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "profile/user_manager.h"

namespace {

// A reference that is empty is skipped, so a layout may leave out a cell or a mark.
void Cell(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

void Mark(const engine::Ref<engine::GameObject>& mark, bool on) {
    if (engine::GameObject* m = mark.get()) m->SetActive(on);
}

}  // namespace

// The dashes remain in each cell that no later setter fills; a coin-only result writes just the
// player kills and the food.
void ResultInfoUI::Initialize() {
    SetTime("-", false);
    SetPlayerKill("-", false);
    SetZombieKill("-", false);
    SetStagePoint("-", false);
    SetFood("-");
}

void ResultInfoUI::SetTime(const std::string& text, bool best) {
    Cell(_time, text);
    Mark(_bestTime, best);
}
void ResultInfoUI::SetPlayerKill(const std::string& text, bool best) {
    Cell(_playerKill, text);
    Mark(_bestPlayerKill, best);
}
void ResultInfoUI::SetZombieKill(const std::string& text, bool best) {
    Cell(_zombieKill, text);
    Mark(_bestZombieKill, best);
}
void ResultInfoUI::SetStagePoint(const std::string& text, bool best) {
    Cell(_stagePoint, text);
    Mark(_bestStagePoint, best);
}
void ResultInfoUI::SetFood(const std::string& text) {
    Cell(_food, text);
}

void ResultInfoUI::SetTime(float seconds, bool best) {
    // NaN, infinity and negative times become 0 before the cast, because converting NaN or
    // infinity to an integer is undefined. 75.9 seconds become 75.
    const int64_t whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    SetTime(Util::TimeToStringMS(whole), best);
}
void ResultInfoUI::SetPlayerKill(int count, bool best) {
    SetPlayerKill(Util::IntToCommaString(count), best);
}
void ResultInfoUI::SetZombieKill(int count, bool best) {
    SetZombieKill(Util::IntToCommaString(count), best);
}
void ResultInfoUI::SetStagePoint(int point, bool best) {
    SetStagePoint(Util::IntToCommaString(point), best);
}
void ResultInfoUI::SetFood(int64_t food) {
    SetFood(Util::IntToCommaString(food));
}

void DeathCertificateUI::SetDeathCertificate(int killerID, bool isDrown) {
    // The starting values already describe a zombie's kill, so a killer id of 0 or a killer that
    // is not found needs no branch of its own.
    std::string title = StringManager::GetString("result_title");
    ReplacePlaceholder(title, "[a]", StringManager::GetString("zombie"));
    std::string info = StringManager::GetString("died_zombie");
    std::string cause = "Icon/cause_zombie";
    std::string skin;

    HudMatch* match = HudMatch::Get();
    HudPlayer* me = HudMatch::Player();
    if (engine::Text* t = _title.get(); t && PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && me)
        t->SetColor(TeamManager::GetTeamColor(me->GetTeamNumber()));
    // Drowning is tested before the killer, so a drowned player who also has a killer id still
    // gets the water card.
    if (isDrown) {
        title = StringManager::GetString("result_water_title");
        info = StringManager::GetString("died_water");
        cause = "Icon/cause_drown";
    } else if (HudCharacter* killer =
                   match && killerID != 0 ? match->FindPlayerAndAI(killerID) : nullptr) {
        // Suicide is recognised here by the killer being the local player himself, not by a flag.
        if (killer == me) {
            title = StringManager::GetString("result_suicide_title");
            info = StringManager::GetString("died_suicide");
            cause = "Icon/cause_suicide";
        } else {
            title = StringManager::GetString("result_title");
            ReplacePlaceholder(title, "[a]", killer->GetNickName());
            if (killer->IsZombie() || killer->GetPlayType() == PLAY_TYPE::ZOMBIE) {
                info = StringManager::GetString("died_zombie");
                cause = "Icon/cause_zombie";
            } else {
                // The text depends on what the victim was: a zombie killed by a person reads
                // "died_human", a human "died_player".
                const bool meZombie =
                    me && (me->IsZombie() || me->GetPlayType() == PLAY_TYPE::ZOMBIE);
                info = StringManager::GetString(meZombie ? "died_human" : "died_player");
                // The killer's weapon and skin are asked of the victim, not of the killer. With no
                // weapon the cause stays empty and its sprite is cleared below.
                const WeaponData* weapon = me ? me->GetKillerWeapon() : nullptr;
                cause = weapon ? weapon->_icon : "";
                const SkinData* killerSkin = me ? me->GetKillerSkin() : nullptr;
                skin = killerSkin ? killerSkin->_icon : "";
            }
        }
    }
    if (engine::Text* t = _title.get()) {
        t->SetFont(StringManager::GetFont());
        t->SetText(std::move(title));
    }
    if (engine::Text* t = _info.get()) {
        t->SetFont(StringManager::GetFont());
        t->SetText(std::move(info));
    }
    if (engine::Image* img = _causeImg.get())
        img->SetSprite(cause.empty() ? nullptr : ResourceManager::LoadSprite(cause));
    if (engine::Image* img = _causeSkin.get()) {
        // Only a person's kill can fill the skin, so the other cards hide this image, including
        // one left visible by an earlier call.
        img->SetEnabled(!skin.empty());
        if (!skin.empty()) img->SetSprite(ResourceManager::LoadSprite(skin));
    }
}

// The third argument is ignored: points, level and progress come from the profile, and `add`
// drives just the indicator, its number and its colour.
void LeagueChangeUI::SetLeaguePoint(int mode, int add, int) {
    const auto main = static_cast<MAIN_MODE>(mode);
    Mark(_leaguePointUp, add > 0);
    Mark(_leaguePointDown, add < 0);
    Mark(_leaguePointSame, add == 0);
    if (engine::Text* t = _addLeaguePoint.get()) {
        if (add > 0) {
            t->SetText(std::to_string(add));
            t->SetColor(GAIN_COLOR);
        } else if (add < 0) {
            // Widened to 64 bits before the sign is turned, since the negated lowest int does not
            // fit an int. A change of -24 shows as "24"; the down mark and the colour carry the
            // sign.
            t->SetText(std::to_string(-int64_t{add}));
            t->SetColor(LOSS_COLOR);
        } else {
            t->SetText("");
        }
    }
    if (engine::Text* t = _leagueName.get()) {
        t->SetFont(StringManager::GetFont());
        t->SetText(
            StringManager::GetString("league_" + std::to_string(UserManager::GetLevel(main))));
    }
    Cell(_leaguePoint, Util::IntToCommaString(UserManager::GetExp(main)));
    if (engine::Image* e = _exp.get()) e->SetFillAmount(UserManager::GetExpRate(main));
    if (engine::Image* l = _level.get()) l->SetSprite(UserManager::GetLevelIcon(main));
}

void LeagueChangeUI::SetEnalbe(bool on) {
    Mark(_root, on);
}
