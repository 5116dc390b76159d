/*
 * Holds two start-up steps. LoadGame reads the game data and then registers the popup, lobby,
 * profile, combat, HUD, world and bot templates; StartManagers brings up the game's managers in a
 * fixed order.
 */
#include "scenes/game_start.h"

#include "combat/combat_templates.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/load_game_data.h"
#include "foundation/options/option_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_templates.h"
#include "foundation/sound/sound_manager.h"
#include "hud/hud_templates.h"
#include "lobby/lobby_interface.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "online/backend_manager.h"
#include "online/platform_manager.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/profile_templates.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"
#include "world/bot_templates.h"
#include "world/world_templates.h"

bool LoadGame(std::string* error) {
    // Data comes first: when it fails, nothing has been registered yet, and the error pointer has
    // been handed on to the loader.
    if (!LoadGameData(error)) return false;
    RegisterPopupTemplates();
    RegisterLobbyInterface();
    RegisterProfileTemplates();
    RegisterCombatTemplates();
    RegisterHudTemplates();
    RegisterWorldTemplates();
    RegisterBotTemplates();
    return true;
}

// DataManager starts ahead of the profile managers, and the ability and skin managers ahead of
// WeaponManager, whose stat code queries all three.
void StartManagers() {
    BackendManager::Initialize();
    PlatformManager::Initialize();
    SoundManager::Initialize();
    DataManager::Initialize();
    PopupManager::Initialize();
    EmoticonManager::Initialize();
    AbilityManager::Initialize();
    SkinManager::Initialize();
    WeaponManager::Initialize();
    AchievementManager::Initialize();
    UserManager::Initialize(false);
    PlayManager::Initialize();
    TeamManager::Initialize();
    OptionManager::Initialize();
}
