#pragma once
// The registry of everything that takes part in a match: units (players,
// bots, zombies), item boxes, leave zones, mines, tamed zombies, the drop
// boxes, the spawn points and the chicken zones. Every member registers
// itself when it is created and unregisters when it goes, so an entry never
// outlives its object; callers still skip null entries.
//
// It answers who is near, who has the chicken, who is the top player and
// which unit has an id; it is the local player's entry point for touch
// input (move and aim, with the aim reticle and the target marker) and for
// the inventory, and it switches the follow camera's modes and the audio
// listener's attachment.
//
// One component per match scene, made before any other object of the scene
// starts; the lists are class-wide and outlive the scene.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/relay/value.h"

namespace engine {
class AudioListener;
class Image;
class Transform;
}  // namespace engine
class AIPlayer;
class ChickenZone;
class DropBox;
class ItemBox;
class LeaveZone;
class MainCamera;
class Mine;
class Player;
class RegenPoint;
class Unit;
class Zombie;
struct ItemData;
struct WeaponData;

class ObjectManager : public engine::Behaviour {
public:
    // Squared metres a new zombie keeps from every human player.
    static constexpr float CREATE_DISTANCE = 9.0f;
    // Points a player needs to be the top player.
    static constexpr int TOP_PLAYER_POINT = 5000;
    // Seconds of spawn protection of a human in the two-team mode.
    static constexpr float TEAM_INVINCIBILITY_TIME = 3.0f;

    // Set in the scene; each may be absent.
    engine::Ref<MainCamera> _camera;
    engine::Ref<engine::GameObject> _shotUI;
    engine::Ref<engine::Image> _shotRangeUI;
    engine::Ref<engine::GameObject> _targetedUI;
    engine::Ref<engine::Image> _targetedRangeUI;

    // ---- registration (plain lists: adding does not test for repeats) ----
    static void AddUnit(Unit* unit);
    static void RemoveUnit(Unit* unit);
    static void AddPlayer(Player* p);  // null ignored
    static void RemovePlayer(Player* p);
    static void AddAI(AIPlayer* ai);  // null and a bot listed already ignored
    static void RemoveAI(AIPlayer* ai);
    static void AddZombie(Unit* unit);  // null (or not a zombie) ignored
    static void RemoveZombie(Unit* unit);
    static void AddBox(ItemBox* box);
    static void RemoveBox(ItemBox* box);
    // Kept nearest first.
    static void AddPickableWeapon(ItemBox* itemBox);
    static void RemovePickableWeapon(ItemBox* itemBox);
    static void AddLeaveZone(LeaveZone* leaveZone);  // null ignored
    static void RemoveLeaveZone(LeaveZone* leaveZone);
    static void AddMine(Mine* mine);
    static void RemoveMine(Mine* mine);
    static void AddTamingZombie(Zombie* zombie);
    static void RemoveTamingZombie(Zombie* zombie);
    static void AddDropBox(DropBox* box);
    static void RemoveDropBox(DropBox* box);
    static bool IsTreasure();
    static void SetTreasure(bool alive);
    static bool IsStoker();
    static void SetStoker(bool alive);

    // ---- lists and plain lookups ----
    // The local player's character; null without a registry.
    static Player* GetPlayer();
    // What the spawner does once the local player's character exists: its
    // view carries this client's calls, it is the registry's player and
    // the PLAYER team, and the listener sits on it.
    static void AdoptLocalPlayer(Player* player);
    static const std::vector<Player*>& GetPlayerList();
    static const std::vector<AIPlayer*>& GetAIList();
    static const std::vector<Zombie*>& GetZombieList();
    static const std::vector<Unit*>& GetUnitList();
    static const std::vector<ItemBox*>& GetBoxList();
    static const std::vector<Zombie*>& GetTamingZombies();
    static const std::vector<Mine*>& GetMineList();
    static const std::vector<LeaveZone*>& GetLeaveZoneList();
    static MainCamera* GetMainCamera();
    static engine::GameObject* GetCamera();
    static engine::GameObject* GetShotUI();
    static engine::GameObject* GetTargetedUI();
    static engine::Transform* GetListenerTransform();
    static LeaveZone* GetLeaveZone();
    static float GetTreasureTime();
    static void SetTreasureTime(float t);
    static void UpdateTreasureTime(float t);
    static ObjectManager* Instance();

    // ---- queries ----
    static Player* FindPlayer(int ownerID);
    static AIPlayer* FindAIPlayer(int id);
    static Player* FindPlayerAndAI(int id);
    static std::vector<Player*> FindTeamPlayers(TEAM_TYPE team);
    // Humans then bots, by TeamSort; the two-team deal follows this order.
    static std::vector<Player*> SortPlayer();
    static int GetUserTeamNumber(int userID);
    static std::string GetUserNickname(int userID);
    static int GetUserSkin(int userID);
    static int GetBonusGoldRate(int killerId);
    // The human with the most points of at least TOP_PLAYER_POINT (first in
    // list order on a tie); never in the two-team mode.
    static Player* GetTopPlayer();
    // A unit's points changed (the top player is worked out again).
    static void PointsChanged();
    static engine::GameObject* GetRevengeTarget();
    static std::vector<Unit*> FindTargets(const glm::vec3& position, float radius);
    static std::vector<Unit*> FindDeadUnits(int killerID);
    static std::vector<Mine*> GetMines(int viewID, bool onlyMine);
    static engine::GameObject* FindChickenObject();
    static bool FindChicken();
    static bool EnemyChicken(const Player* player);
    static ItemBox* ChickenBox();
    static ChickenZone* GetChickenZone(int teamNumber);
    static ChickenZone* RandomChickenZone(int teamNumber);
    static engine::GameObject* GetDropBox(DROPBOX_TYPE type);
    static engine::GameObject* FindDropBox();
    static const std::vector<const ItemData*>* GetDropBoxItemList(DROPBOX_TYPE type);
    static void SetDropBoxItemList(DROPBOX_TYPE type, std::vector<const ItemData*> items);
    // Exactly three slots, nearest first; missing ones null.
    static std::vector<ItemBox*> GetPickableWeaponList();
    static bool ShipReady();
    static int GetLeaveZonePoint();
    static void CreateShip(int point);

    // ---- sorts: three-way comparisons (negative, 0, positive) ----
    static int PickableWeaponSort(const ItemBox* a, const ItemBox* b);
    static int TeamSort(const Player* a, const Player* b);

    // ---- spawn points ----
    static void AddRegenPoint(RegenPoint* point);
    static RegenPoint* RandomRegenPoint();
    static RegenPoint* RandomWaitPoint();
    static RegenPoint* RandomTeamRegenPoint(int teamNumber);
    static RegenPoint* RandomChickenPoint();
    static RegenPoint* RandomHidePoint();
    // The local player starts (again) where he stands: protection for a
    // human, the reticle, then visible everywhere.
    static void Rebirth();
    // Moves the local player to another spawn point.
    static void Repos();

    // ---- spawning, on the master client (object_manager_spawn.cpp) ----
    // A zombie of that kind at a general point, up to 3 m off it and at
    // least 3 m from every human; `limit` counts the places tried already
    // (0 from outside), and after 11 none is spawned.
    static void CreateZombie(int limit, ZOMBIE_TYPE type);
    // A bot: `first` for the first wave; a two-team bot stands in for the
    // player `id` (0: none) named `name` in team `teamNumber`.
    static void CreateAI(bool first, AI_TYPE type, int teamNumber, int id, const std::string& name);
    // A mine from the placer's view; null off the master or when it fails.
    static Mine* CreateMine(const glm::vec3& position, float power, float radius, int viewID,
                            int teamNumber);
    // A bomb's ground effect, placed locally by every client that simulates it.
    static engine::GameObject* CreateObstacle(const WeaponData* data, float radius,
                                              const glm::vec3& pos, int owner);

    // ---- drops (object_manager_drops.cpp) ----
    // The master spawns item boxes while fewer than this lie on the map.
    static constexpr size_t MAX_ITEM_BOXES = 300;
    // Fetches of a crate's list before its drop gives up.
    static constexpr int MAX_DROPBOX_FETCHES = 10;
    // What an air drop and a chicken box can hold, from the item table.
    static void InitDropboxList();
    // One item chosen by the weights of `type`; the box or null.
    static ItemBox* ItemDrop(const std::vector<const ItemData*>& itemList, const glm::vec3& pos,
                             DROP_TYPE type, int bonusGoldRate);
    // One item of an opened crate's list (fetched when `data` is null).
    static ItemBox* DropBoxItemDrop(DROP_TYPE type, const std::vector<const ItemData*>* data,
                                    const glm::vec3& pos, int limit);
    // The box of one item record, with its data (none, or [count]).
    static ItemBox* ItemDrop(const ItemData* item, const glm::vec3& pos,
                             const relay::ValueArray& data);
    // The weapon item of a class with its ammunition.
    static ItemBox* ItemDrop(WEAPON_DETAIL t, int count, const glm::vec3& pos);
    // A box of the training scene, local to this client.
    static engine::GameObject* TrainingItemDrop(const ItemData* item, const glm::vec3& pos);
    // The master announces an air drop / a chicken box to every client ...
    static void CreateDropBox();
    static void CreateChickenBox();
    // ... and every client places it, replacing the one of that kind lying.
    static void CreateDropBox(const glm::vec3& position);
    static void CreateChickenBox(const glm::vec3& position);
    static void ReleaseDropBox(DropBox* dropBox);
    static void ReleaseDropBox(DROPBOX_TYPE type);
    // Every crate back to its pool (the scene ends).
    static void Release();

    // ---- the local player's entry points ----
    static void PlayerMove(const glm::vec3& d, float r);
    static bool UseInventory(INVENTORY inven);
    static int GetInventory(INVENTORY inven);
    static void AddInventory(INVENTORY inven, int count);
    static void SetDamage(float damage);
    static void KillPlayer();
    static void NormalDirection();
    static void DieDirection();
    static void LeaveDirection();
    static void ResetListener();
    static void ReleaseListener();

    void Awake() override;
    // The first frame: the local player's spawn and start (object_manager_spawn.cpp).
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<Player> _player;
    std::vector<DropBox*> _dropBoxList;
    engine::Ref<LeaveZone> _leaveZone;
    std::vector<ItemBox*> _pickableWeapons;
    engine::Ref<engine::AudioListener> _listener;

    void FileScene();
    void SpawnLocalPlayer();
    // Serves (or stops serving) the match rules' roster.
    static void ServeRoster(bool on);
    static void ShowReticle(bool on);
    static void UpdateRings(const Player& player);
};
