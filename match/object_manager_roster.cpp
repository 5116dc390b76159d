// ObjectManager: the match rules' view of the roster (MatchRoster), served
// by the registry while a match scene has one.

#include "combat/player.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/object_manager_state.h"
#include "world/ai_player.h"
#include "world/item_box.h"

namespace {

// Turns the instance calls of MatchRoster into the static functions of ObjectManager. It has no
// fields, so one object can be set, taken back and set again without any reset.
class RegistryRoster final : public MatchRoster {
public:
    MatchCharacter* GetPlayer() override { return ObjectManager::GetPlayer(); }
    std::vector<MatchCharacter*> SortPlayer() override {
        std::vector<MatchCharacter*> out;
        for (Player* p : ObjectManager::SortPlayer()) out.push_back(p);
        return out;
    }
    // Empty entries and bots on their way out are passed over, so the result can be smaller than
    // the list.
    size_t GetAICount() override {
        size_t n = 0;
        for (AIPlayer* ai : ObjectManager::GetAIList())
            if (ai && !ai->IsDestroy() && !ai->IsBeingDestroyed()) ++n;
        return n;
    }
    MatchCharacter* GetTopPlayer() override { return ObjectManager::GetTopPlayer(); }
    void CreateTeamBot() override { ObjectManager::CreateAI(true, AI_TYPE::TEAM_PLAYER, 0, 0, ""); }
    // Walks from the end of the list and destroys at most one bot; with none left it does nothing.
    void RemoveLastBot() override {
        const std::vector<AIPlayer*>& bots = ObjectManager::GetAIList();
        for (auto it = bots.rbegin(); it != bots.rend(); ++it) {
            AIPlayer* bot = *it;
            if (!bot || bot->IsBeingDestroyed()) continue;
            NetworkManager::Destroy(bot->GetView());
            // Leave at once: destroying a bot may change the list the iterator walks.
            return;
        }
    }
    void RemoveItemBoxes() override {
        // A copy, not a reference, since the loop goes on after Destroy, which may change the
        // registry's own list.
        const std::vector<ItemBox*> boxes = ObjectManager::GetBoxList();
        for (ItemBox* box : boxes)
            if (box) NetworkManager::Destroy(box->GetComponent<NetworkView>());
    }
    void AddInventory(INVENTORY inventory, int count) override {
        ObjectManager::AddInventory(inventory, count);
    }
    void KillPlayer() override { ObjectManager::KillPlayer(); }
    void Rebirth() override { ObjectManager::Rebirth(); }
};

}  // namespace

// Switching off withdraws the roster only if it is still the one set, so another one stays in
// place. The object itself is kept for the next switch on.
void ObjectManager::ServeRoster(bool on) {
    RegistryState& s = objreg::S();
    if (on) {
        if (!s._roster) s._roster = std::make_unique<RegistryRoster>();
        MatchRoster::Set(s._roster.get());
    } else if (s._roster && MatchRoster::Get() == s._roster.get()) {
        MatchRoster::Set(nullptr);
    }
}
