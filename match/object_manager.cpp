// ObjectManager: the registries, the queries and the sorts.

#include "match/object_manager.h"

#include <algorithm>

#include "combat/main_camera.h"
#include "combat/mine.h"
#include "combat/player.h"
#include "foundation/data/records/skin_data.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager_state.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/spawn_places.h"
#include "match/team_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "world/ai_player.h"
#include "world/chicken_zone.h"
#include "world/drop_box.h"
#include "world/item_box.h"
#include "world/leave_zone.h"
#include "world/zombie.h"

namespace {

// Removes the first match and keeps the order of the rest; an item not in the list changes
// nothing. Erasing invalidates iterators, so a loop over a registry must not lead to a removal
// from that same registry.
template <typename T>
void Erase(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

glm::vec3 PositionOf(const engine::Component* c) {
    return c->transform()->position();
}

// Squared distance, which spares the root. It orders points as the true distance does, but a limit
// must be squared before it is compared.
float Distance2(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// 0 stands both for a player without a view and for a view without an owner, so lookups by id also
// test GetView.
int OwnerOf(const Player* p) {
    NetworkView* view = p ? p->GetView() : nullptr;
    return view ? view->GetOwnerID() : 0;
}

// Null for an empty list. The index relies on Range leaving out its upper bound: with three
// entries it must yield 0, 1 or 2.
template <typename T>
T* Draw(const std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

using objreg::S;

// ---------------------------------------------------------------- creation

void ObjectManager::Awake() {
    // Starts the spawn points, chicken zones, mines and tamed zombies afresh. The unit, player,
    // AI, zombie, box and leave zone lists are not cleared here, so whatever registered before
    // this Awake stays in them.
    RegistryState& s = S();
    s._instance = this;
    s._regenList.clear();
    s._waitList.clear();
    s._chickenList.clear();
    s._hideList.clear();
    s._teamRegenDic.clear();
    s._chickenZoneDic.clear();
    s._tamingZombies.clear();
    s._mines.clear();
    // Has to follow the clears above, since it appends to those same lists.
    FileScene();
    s.IsTreasure = false;
    s.IsStoker = false;
    ServeRoster(true);
}

// Spawn points are filed in every mode, chicken zones only in TEAM_POINT. In other modes the zone
// dictionary stays empty after Awake, and the zone queries return null.
void ObjectManager::FileScene() {
    for (RegenPoint* point : engine::FindObjectsOfType<RegenPoint>()) AddRegenPoint(point);
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT) return;
    for (ChickenZone* zone : engine::FindObjectsOfType<ChickenZone>())
        S()._chickenZoneDic[zone->GetTeam()].push_back(zone);
}

void ObjectManager::OnDestroy() {
    RegistryState& s = S();
    // If a new manager wakes before the old one is destroyed, the instance is already the new one;
    // without this test the old manager's end would unset it and stop the roster.
    if (s._instance.get() != this) return;
    s._instance.reset();
    ServeRoster(false);
}

ObjectManager* ObjectManager::Instance() {
    return S()._instance.get();
}

// ---------------------------------------------------------------- registration

void ObjectManager::AddUnit(Unit* unit) {
    // Nothing filters duplicates, and Erase takes out one entry, so each add needs exactly one
    // matching remove.
    S()._unitList.push_back(unit);
}

void ObjectManager::RemoveUnit(Unit* unit) {
    Erase(S()._unitList, unit);
}

void ObjectManager::AddPlayer(Player* p) {
    if (!p) return;
    S()._playerList.push_back(p);
    PointsChanged();
}

void ObjectManager::RemovePlayer(Player* p) {
    if (!p) return;
    Erase(S()._playerList, p);
    // Drops the cached top player. Otherwise GetTopPlayer could go on returning the removed player
    // for the rest of the frame.
    PointsChanged();
}

// Null and repeated adds are ignored, unlike in AddPlayer, where a second add would list the
// player twice.
void ObjectManager::AddAI(AIPlayer* ai) {
    auto& list = S()._aiList;
    if (ai && std::find(list.begin(), list.end(), ai) == list.end()) list.push_back(ai);
}

void ObjectManager::RemoveAI(AIPlayer* ai) {
    Erase(S()._aiList, ai);
}

void ObjectManager::AddZombie(Unit* unit) {
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) S()._zombieList.push_back(zombie);
}

// The cast needs a unit that is still a whole Zombie. Called from the destructor of Unit it would
// give null, and the entry would stay in the list.
void ObjectManager::RemoveZombie(Unit* unit) {
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) Erase(S()._zombieList, zombie);
}

void ObjectManager::AddBox(ItemBox* box) {
    S()._boxList.push_back(box);
}

void ObjectManager::RemoveBox(ItemBox* box) {
    Erase(S()._boxList, box);
}

namespace {

// Turns the three-way result into the less-than that the sort expects. Being stable, it leaves
// boxes at equal distance, or all boxes when there is no local player, in their present order.
void SortPickable(std::vector<ItemBox*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const ItemBox* a, const ItemBox* b) {
        return ObjectManager::PickableWeaponSort(a, b) < 0;
    });
}

}  // namespace

// Held by the manager instance, so without one the box is not recorded. The distances are those at
// the moment of the add or remove, not followed as the player walks.
void ObjectManager::AddPickableWeapon(ItemBox* itemBox) {
    ObjectManager* self = Instance();
    if (!self) return;
    self->_pickableWeapons.push_back(itemBox);
    SortPickable(self->_pickableWeapons);
}

void ObjectManager::RemovePickableWeapon(ItemBox* itemBox) {
    ObjectManager* self = Instance();
    if (!self) return;
    Erase(self->_pickableWeapons, itemBox);
    SortPickable(self->_pickableWeapons);
}

void ObjectManager::AddLeaveZone(LeaveZone* leaveZone) {
    if (leaveZone) S()._leaveZoneList.push_back(leaveZone);
}

void ObjectManager::RemoveLeaveZone(LeaveZone* leaveZone) {
    if (leaveZone) Erase(S()._leaveZoneList, leaveZone);
}

void ObjectManager::AddMine(Mine* mine) {
    S()._mines.push_back(mine);
}

void ObjectManager::RemoveMine(Mine* mine) {
    Erase(S()._mines, mine);
}

void ObjectManager::AddTamingZombie(Zombie* zombie) {
    S()._tamingZombies.push_back(zombie);
}

void ObjectManager::RemoveTamingZombie(Zombie* zombie) {
    Erase(S()._tamingZombies, zombie);
}

// Like the pickable weapons, drop boxes belong to the manager instance; with no manager the call
// does nothing.
void ObjectManager::AddDropBox(DropBox* box) {
    if (ObjectManager* self = Instance()) self->_dropBoxList.push_back(box);
}

void ObjectManager::RemoveDropBox(DropBox* box) {
    if (ObjectManager* self = Instance()) Erase(self->_dropBoxList, box);
}

bool ObjectManager::IsTreasure() {
    return S().IsTreasure;
}

void ObjectManager::SetTreasure(bool alive) {
    S().IsTreasure = alive;
}

bool ObjectManager::IsStoker() {
    return S().IsStoker;
}

void ObjectManager::SetStoker(bool alive) {
    S().IsStoker = alive;
}

// ---------------------------------------------------------------- lists

Player* ObjectManager::GetPlayer() {
    ObjectManager* self = Instance();
    return self ? self->_player.get() : nullptr;
}

// The live list, not a copy: adding or removing a player while looping over it invalidates the
// iterators. SortPlayer returns a separate vector, with the AI players included.
const std::vector<Player*>& ObjectManager::GetPlayerList() {
    return S()._playerList;
}

const std::vector<AIPlayer*>& ObjectManager::GetAIList() {
    return S()._aiList;
}

const std::vector<Zombie*>& ObjectManager::GetZombieList() {
    return S()._zombieList;
}

const std::vector<Unit*>& ObjectManager::GetUnitList() {
    return S()._unitList;
}

const std::vector<ItemBox*>& ObjectManager::GetBoxList() {
    return S()._boxList;
}

const std::vector<Zombie*>& ObjectManager::GetTamingZombies() {
    return S()._tamingZombies;
}

const std::vector<Mine*>& ObjectManager::GetMineList() {
    return S()._mines;
}

const std::vector<LeaveZone*>& ObjectManager::GetLeaveZoneList() {
    return S()._leaveZoneList;
}

MainCamera* ObjectManager::GetMainCamera() {
    ObjectManager* self = Instance();
    return self ? self->_camera.get() : nullptr;
}

engine::GameObject* ObjectManager::GetCamera() {
    MainCamera* camera = GetMainCamera();
    return camera ? camera->gameObject() : nullptr;
}

engine::GameObject* ObjectManager::GetShotUI() {
    ObjectManager* self = Instance();
    return self ? self->_shotUI.get() : nullptr;
}

engine::GameObject* ObjectManager::GetTargetedUI() {
    ObjectManager* self = Instance();
    return self ? self->_targetedUI.get() : nullptr;
}

// Set by CreateShip once it has sent a ship, so it stays null while there is no manager.
LeaveZone* ObjectManager::GetLeaveZone() {
    ObjectManager* self = Instance();
    return self ? self->_leaveZone.get() : nullptr;
}

float ObjectManager::GetTreasureTime() {
    return S()._treasureTime;
}

void ObjectManager::SetTreasureTime(float t) {
    S()._treasureTime = t;
}

// Takes a change, not a new value: a negative t lowers the stored time.
void ObjectManager::UpdateTreasureTime(float t) {
    S()._treasureTime += t;
}

// ---------------------------------------------------------------- queries

Player* ObjectManager::FindPlayer(int ownerID) {
    // A player without a view is skipped; otherwise it would count as owner 0 and answer a search
    // for id 0.
    for (Player* p : S()._playerList)
        if (p && p->GetView() && OwnerOf(p) == ownerID) return p;
    return nullptr;
}

AIPlayer* ObjectManager::FindAIPlayer(int id) {
    for (AIPlayer* ai : S()._aiList)
        if (ai && ai->GetID() == id) return ai;
    return nullptr;
}

// Searches the players by owner number first, then the AI players by their own id, so a player
// wins if both match.
Player* ObjectManager::FindPlayerAndAI(int id) {
    if (Player* p = FindPlayer(id)) return p;
    return FindAIPlayer(id);
}

// Compares the TEAM_TYPE that TeamManager gives for the member's team number, not the number
// itself. Players come first, then AI players, each group in the order of its registry.
std::vector<Player*> ObjectManager::FindTeamPlayers(TEAM_TYPE team) {
    std::vector<Player*> out;
    for (Player* p : S()._playerList)
        if (p && TeamManager::GetTeam(p->GetTeamNumber()) == team) out.push_back(p);
    for (AIPlayer* ai : S()._aiList)
        if (ai && TeamManager::GetTeam(ai->GetTeamNumber()) == team) out.push_back(ai);
    return out;
}

// Orders by owner: view ids 3001 and 3002 both give key 3 and tie, while 2005 gives 2 and comes
// before them. Ids of 1000 or less are used whole, so view 7 sorts after 3001. A missing player or
// view has key 0.
int ObjectManager::TeamSort(const Player* a, const Player* b) {
    auto key = [](const Player* p) {
        NetworkView* view = p ? p->GetView() : nullptr;
        const int id = view ? view->GetViewID() : 0;
        // A player's view id is its owner's number times 1000 plus a count.
        return id <= 1000 ? id : id / 1000;
    };
    const int ka = key(a), kb = key(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

std::vector<Player*> ObjectManager::SortPlayer() {
    std::vector<Player*> out;
    for (Player* p : S()._playerList)
        if (p) out.push_back(p);
    for (AIPlayer* ai : S()._aiList)
        if (ai) out.push_back(ai);
    // Stable, so entries with equal keys keep the order built above: players ahead of AI players,
    // then by registration.
    std::stable_sort(out.begin(), out.end(),
                     [](const Player* a, const Player* b) { return TeamSort(a, b) < 0; });
    return out;
}

int ObjectManager::GetUserTeamNumber(int userID) {
    Player* p = FindPlayerAndAI(userID);
    return p ? p->GetTeamNumber() : 0;
}

std::string ObjectManager::GetUserNickname(int userID) {
    Player* p = FindPlayerAndAI(userID);
    return p ? p->GetNickName() : "UNKNOWN";
}

// 0 is returned both when nobody has this id and when the user has no skin.
int ObjectManager::GetUserSkin(int userID) {
    Player* p = FindPlayerAndAI(userID);
    const SkinData* skin = p ? p->GetSkin() : nullptr;
    return skin ? skin->_id : 0;
}

// The sign picks the registry: -3 is looked up among the AI players, 3 among the players' owner
// numbers. 0 means no killer, and an id that is not found also gives no bonus.
int ObjectManager::GetBonusGoldRate(int killerId) {
    if (killerId == 0) return 0;
    if (killerId < 0) {
        AIPlayer* ai = FindAIPlayer(killerId);
        return ai ? ai->GetBonusGoldDropRate() : 0;
    }
    Player* p = FindPlayer(killerId);
    return p ? p->GetBonusGoldDropRate() : 0;
}

// -1 matches no real frame count, so the next GetTopPlayer works the answer out again. Call it
// after the points have changed; called before, an query in between would cache the old ranking.
void ObjectManager::PointsChanged() {
    S()._topPlayerFrame = -1;
}

Player* ObjectManager::GetTopPlayer() {
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) return nullptr;
    // Every player asks every frame (for the crown): worked out once a
    // frame, and again after any change of points.
    RegistryState& s = S();
    const int64_t frame = engine::Time::frameCount();
    // A null result is kept for the frame too, so a match with nobody over the threshold is not
    // searched again on each request.
    if (s._topPlayerFrame == frame) return s._topPlayer;
    Player* top = nullptr;
    int best = 0;
    for (Player* p : S()._playerList) {
        if (!p) continue;
        const int points = p->GetCurrentPoint();
        // TOP_PLAYER_POINT itself is enough to qualify. AI players are not considered.
        if (points < TOP_PLAYER_POINT) continue;
        // Strictly more points are needed to displace the leader, so on a tie the earlier
        // registered player stays: 12, 15, 15 picks the second entry.
        if (!top || points > best) {
            top = p;
            best = points;
        }
    }
    s._topPlayer = top;
    s._topPlayerFrame = frame;
    return top;
}

// The local player is skipped, so a player who caused their own death is not offered as a target.
// Other players are tried before AI players, and the result is null when the killer is no longer
// registered.
engine::GameObject* ObjectManager::GetRevengeTarget() {
    Player* local = GetPlayer();
    if (!local) return nullptr;
    const int killer = local->GetKillerID();
    for (Player* p : S()._playerList)
        if (p && p != local && p->GetView() && OwnerOf(p) == killer) return p->gameObject();
    if (AIPlayer* ai = FindAIPlayer(killer)) return ai->gameObject();
    return nullptr;
}

// The edge counts: with radius 3 the limit is 9, and a unit offset by (1, 2, 2) is at exactly 9
// and is taken. It measures to the unit's origin, not its bounds, and does not look at status, so
// dead units are returned as well.
std::vector<Unit*> ObjectManager::FindTargets(const glm::vec3& position, float radius) {
    std::vector<Unit*> out;
    const float r2 = radius * radius;
    for (Unit* u : S()._unitList)
        if (u && Distance2(PositionOf(u), position) <= r2) out.push_back(u);
    return out;
}

std::vector<Unit*> ObjectManager::FindDeadUnits(int killerID) {
    std::vector<Unit*> out;
    for (Unit* u : S()._unitList)
        if (u && u->GetStatus() == UNIT_STATUS::DIE && u->GetKillerID() == killerID)
            out.push_back(u);
    return out;
}

std::vector<Mine*> ObjectManager::GetMines(int viewID, bool onlyMine) {
    std::vector<Mine*> out;
    NetworkView* local = NetworkManager::GetMaster();
    for (Mine* m : S()._mines) {
        if (!m) continue;
        // With onlyMine the placer must be both the local view and viewID, so asking for another
        // player's view gives an empty list. Without it viewID plays no part, and every mine is
        // returned.
        if (onlyMine && (!local || m->GetPlacerViewID() != local->GetViewID() ||
                         m->GetPlacerViewID() != viewID))
            continue;
        out.push_back(m);
    }
    return out;
}

// Carriers are asked before the box, so while someone holds the chicken the holder is returned,
// even if a chicken box is also registered.
engine::GameObject* ObjectManager::FindChickenObject() {
    for (Player* p : S()._playerList)
        if (p && p->HaveChicken()) return p->gameObject();
    for (AIPlayer* ai : S()._aiList)
        if (ai && ai->HaveChicken()) return ai->gameObject();
    if (ItemBox* box = ChickenBox()) return box->gameObject();
    return nullptr;
}

bool ObjectManager::FindChicken() {
    return FindChickenObject() != nullptr;
}

// The first carrier found decides. A chicken lying in a box counts as nobody's and gives false, as
// does one carried by the player or by someone with the same team number.
bool ObjectManager::EnemyChicken(const Player* player) {
    if (!player) return false;
    for (Player* p : S()._playerList)
        if (p && p->HaveChicken()) return p->GetTeamNumber() != player->GetTeamNumber();
    for (AIPlayer* ai : S()._aiList)
        if (ai && ai->HaveChicken()) return ai->GetTeamNumber() != player->GetTeamNumber();
    return false;
}

ItemBox* ObjectManager::ChickenBox() {
    for (ItemBox* box : S()._boxList)
        if (box && box->GetItemType() == ITEMBOX_TYPE::CHICKEN) return box;
    return nullptr;
}

// The first zone still present for the team, so repeated calls agree as long as the list is
// unchanged; RandomChickenZone draws among them instead.
ChickenZone* ObjectManager::GetChickenZone(int teamNumber) {
    auto& dic = S()._chickenZoneDic;
    auto it = dic.find(teamNumber);
    if (it == dic.end()) return nullptr;
    for (ChickenZone* zone : it->second)
        if (zone) return zone;
    return nullptr;
}

ChickenZone* ObjectManager::RandomChickenZone(int teamNumber) {
    auto& dic = S()._chickenZoneDic;
    // Looked up with find, because indexing would add an empty list for an unknown team.
    auto it = dic.find(teamNumber);
    return it == dic.end() ? nullptr : Draw(it->second);
}

engine::GameObject* ObjectManager::GetDropBox(DROPBOX_TYPE type) {
    ObjectManager* self = Instance();
    if (!self) return nullptr;
    for (DropBox* box : self->_dropBoxList)
        if (box && box->GetDropBoxType() == type) return box->gameObject();
    return nullptr;
}

engine::GameObject* ObjectManager::FindDropBox() {
    ObjectManager* self = Instance();
    if (!self) return nullptr;
    for (DropBox* box : self->_dropBoxList)
        if (box) return box->gameObject();
    return nullptr;
}

// Null means no list was set for this type, which differs from a list set empty. The pointer leads
// to the stored list, so a later SetDropBoxItemList for the type changes what the holder sees.
const std::vector<const ItemData*>* ObjectManager::GetDropBoxItemList(DROPBOX_TYPE type) {
    auto& items = S()._dropBoxItems;
    auto it = items.find(type);
    return it == items.end() ? nullptr : &it->second;
}

void ObjectManager::SetDropBoxItemList(DROPBOX_TYPE type, std::vector<const ItemData*> items) {
    S()._dropBoxItems[type] = std::move(items);
}

int ObjectManager::PickableWeaponSort(const ItemBox* a, const ItemBox* b) {
    Player* local = GetPlayer();
    if (!local) return 0;
    // Missing boxes sort last: a null a gives 1, a null b gives -1, and two nulls give 0. It must
    // come before the positions are read.
    if (!a || !b) return (a ? 0 : 1) - (b ? 0 : 1);
    const glm::vec3 at = PositionOf(local);
    const float da = Distance2(PositionOf(a), at), db = Distance2(PositionOf(b), at);
    return da < db ? -1 : (da > db ? 1 : 0);
}

// Always three entries: the first three of the sorted list, with null in the places left over.
// Callers can index 0 to 2 but must test each entry.
std::vector<ItemBox*> ObjectManager::GetPickableWeaponList() {
    std::vector<ItemBox*> out(3, nullptr);
    ObjectManager* self = Instance();
    if (!self) return out;
    for (size_t i = 0; i < out.size() && i < self->_pickableWeapons.size(); ++i)
        out[i] = self->_pickableWeapons[i];
    return out;
}

// One zone that is not ready is enough for false. With no zones registered the answer is true.
bool ObjectManager::ShipReady() {
    for (LeaveZone* zone : S()._leaveZoneList)
        if (zone && !zone->IsReady()) return false;
    return true;
}

// Returns the id of a randomly drawn zone rather than its index, since CreateShip finds the zone
// by id. 0 means there was none to draw.
int ObjectManager::GetLeaveZonePoint() {
    const auto& zones = S()._leaveZoneList;
    if (zones.empty()) return 0;
    LeaveZone* zone =
        zones[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(zones.size())))];
    return zone ? zone->GetZoneID() : 0;
}

void ObjectManager::CreateShip(int point) {
    // The call names the zone by its id from the map, the same on every
    // client whatever order the zones registered in.
    LeaveZone* zone = LeaveZone::Find(point);
    if (!zone) {
        engine::Log::Error("Null LeaveZone!");
        return;
    }
    // A zone that is not ready, or has no Point_start, sends nothing and logs nothing; the zone
    // remembered from an earlier ship stays in place.
    if (!zone->IsReady() || !zone->transform()->FindDeep("Point_start")) return;
    zone->Send();
    if (ObjectManager* self = Instance()) self->_leaveZone = zone;
}

// ---------------------------------------------------------------- spawn points

void ObjectManager::AddRegenPoint(RegenPoint* point) {
    if (!point) return;
    RegistryState& s = S();
    // Tested before the type, so a hiding point goes to the hide list alone, and a general or team
    // draw does not pick it from the lists filled below.
    if (point->IsHide()) {
        s._hideList.push_back(point);
        return;
    }
    switch (point->GetRegenType()) {
        case RegenPoint::TYPE::WAIT:
            s._waitList.push_back(point);
            break;
        case RegenPoint::TYPE::TEAM:
            s._teamRegenDic[point->GetTeamNumber()].push_back(point);
            break;
        case RegenPoint::TYPE::CHICKEN:
            s._chickenList.push_back(point);
            break;
        // Any type not named above counts as a general point, and so also serves as the fallback
        // for the other kinds.
        default:
            s._regenList.push_back(point);
            break;
    }
}

// A kind the map lacks falls back to the general points (logged), so a
// spawn never fails on a map with ALL points.
RegenPoint* ObjectManager::RandomRegenPoint() {
    return SpawnPlaces::Draw(S()._regenList, S()._regenList, "ALL");
}

RegenPoint* ObjectManager::RandomWaitPoint() {
    return SpawnPlaces::Draw(S()._waitList, S()._regenList, "WAIT");
}

RegenPoint* ObjectManager::RandomTeamRegenPoint(int teamNumber) {
    // Stands in for a team without points, so the draw gets an empty list and turns to the general
    // ones. Being static, it can be passed by reference without building a vector on each call.
    static const std::vector<RegenPoint*> kNone;
    auto& dic = S()._teamRegenDic;
    auto it = dic.find(teamNumber);
    return SpawnPlaces::Draw(it == dic.end() ? kNone : it->second, S()._regenList, "TEAM");
}

RegenPoint* ObjectManager::RandomChickenPoint() {
    return SpawnPlaces::Draw(S()._chickenList, S()._regenList, "CHICKEN");
}

RegenPoint* ObjectManager::RandomHidePoint() {
    return SpawnPlaces::Draw(S()._hideList, S()._regenList, "hiding");
}
