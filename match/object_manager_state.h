#pragma once
// ObjectManager's class-wide state, shared by the files it is split into.
// Not for other code.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/types/game_enums.h"
#include "match/match_roster.h"
#include "platform/core/ref.h"

class AIPlayer;
class ChickenZone;
class ItemBox;
class LeaveZone;
class Mine;
class ObjectManager;
class Player;
class RegenPoint;
class Unit;
class Zombie;
struct ItemData;

struct RegistryState {
    engine::Ref<ObjectManager> _instance;
    std::map<int, std::vector<ChickenZone*>> _chickenZoneDic;
    std::map<DROPBOX_TYPE, std::vector<const ItemData*>> _dropBoxItems;
    std::map<int, std::vector<RegenPoint*>> _teamRegenDic;
    std::vector<RegenPoint*> _chickenList;
    std::vector<RegenPoint*> _waitList;
    std::vector<RegenPoint*> _regenList;
    std::vector<RegenPoint*> _hideList;
    int _aID = 0;
    float _treasureTime = 0.0f;
    bool IsTreasure = false;
    bool IsStoker = false;
    std::vector<Unit*> _unitList;
    std::vector<ItemBox*> _boxList;
    std::vector<AIPlayer*> _aiList;
    std::vector<Player*> _playerList;
    std::vector<Zombie*> _zombieList;
    std::vector<LeaveZone*> _leaveZoneList;
    std::vector<Mine*> _mines;
    std::vector<Zombie*> _tamingZombies;
    // The top player as last worked out, and the frame it was; -1: to do again.
    Player* _topPlayer = nullptr;
    int64_t _topPlayerFrame = -1;
    // What the match rules see of the registry while it exists.
    std::unique_ptr<MatchRoster> _roster;
};

namespace objreg {
// The current client's registry state.
RegistryState& S();
}  // namespace objreg
