/*
 * Turns events from the field into calls on the message log, the reward label and the match
 * reports. The log lines pass an enum cast to int as their index and a text, empty unless the line
 * names an actor. Nothing is kept between calls, so they need no set order.
 */
#include "world/field_reports.h"

#include <string>

#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/string_manager.h"
#include "hud/labels.h"
#include "hud/message_ui.h"
#include "platform/core/game_object.h"
#include "scenes/play_scene.h"

namespace {

constexpr const char* kRewardLabel = "UI/RewardUI";
constexpr float kRewardTime = 3.0f;

}  // namespace

void FieldReports::UpgradeMessage(INVENTORY slot) {
    MessageUI::AddMessage(MESSAGE_TYPE::UPGRADE, static_cast<int>(slot), "");
}

void FieldReports::CoinReward(Player& local, int count) {
    if (engine::GameObject* label =
            ResourceManager::Load(kRewardLabel, local.transform(), glm::vec3(0.0f, 2.0f, 0.0f))) {
        // A label without a BattleRewardUI shows no count but is still released after kRewardTime.
        if (auto* reward = label->GetComponent<BattleRewardUI>()) reward->Initialize(count);
        ResourceManager::ReleaseAtTime(label, kRewardTime);
    }
    // Reported even when the label could not be loaded.
    MatchReports::Mission(MISSION_TYPE::COIN, static_cast<float>(count));
}

void FieldReports::ShipLeftEmpty() {
    MessageUI::AddMessage(MESSAGE_TYPE::INFO, static_cast<int>(MessageInfoCellUI::TYPE::LEAVE_SHIP),
                          "");
}

void FieldReports::ShipBoarded(int actor) {
    MessageUI::AddMessage(MESSAGE_TYPE::INFO, static_cast<int>(MessageInfoCellUI::TYPE::RIDE_SHIP),
                          std::to_string(actor));
}

void FieldReports::ChickenNotification(const char* textId) {
    PlayScene::InitChickenNotification(nullptr, StringManager::GetString(textId));
}
