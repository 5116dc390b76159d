#pragma once
// The lobby's time-limited sale offer: after enough matches an offer from
// the sale-event table opens its popup and stays available for an hour. An
// offer names a shop pack and the skins and weapons that come with it;
// buying that pack grants them. An offer is current only while its shop row
// exists, it lists at least one item and none of its items is owned.
//
// EventManager is a component placed in the lobby scene; its state is
// class-wide, outlives the scene and is kept in its own file "e_s.dat"
// (start time and current offer), apart from the profile. Times are device
// clock seconds (Util::GetSystemTime).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

struct PurchaseEventData;
struct ShopData;
struct SkinData;
struct WeaponData;

class EventManager : public engine::Behaviour {
public:
    static constexpr const char* EVENT_SAVE = "e_s.dat";
    // How long an offer lasts, and the time from one offer's start until
    // the next may start.
    static constexpr int64_t kOfferSeconds = 3600;
    static constexpr int64_t kOfferInterval = 43200;
    // Offers come from this many human plays on; starter offers below kRegularPlays.
    static constexpr int kFirstOfferPlays = 5;
    static constexpr int kRegularPlays = 15;

    // The offer screen's set-up of a fresh popup (the lobby's offer panel
    // fills it from the current offer); registered by the lobby.

    void Awake() override;
    // The lobby's first frame: start time 0, Load (writing a fresh file when
    // there is none), then CheckCurrentEvent(false).
    void Start() override;

    static const PurchaseEventData* GetCurrentData() { return _currentData; }
    // Seconds since the offer started.
    static int64_t GetGapTime();
    // Drops an offer that ran out (or whose start lies in the future, the
    // clock having been set back) or whose items are now owned; with
    // newEvent it may start, save and show a new one. True only then.
    static bool CheckCurrentEvent(bool newEvent);
    // Makes data the current offer when it passes the rules, else clears it.
    static void SetCurrentData(const PurchaseEventData* data);
    // A random offer of the table of that kind (starter or regular), or null.
    static const PurchaseEventData* MakeNewEvent(bool starter);
    // Opens the popup of the current offer on top.
    static void ShowEventPopup();
    // When an offer runs and the bought pack is its own: grants every item
    // not yet owned, ends the offer, writes "e_s.dat" and returns the offer
    // (the caller saves the profile). Otherwise null, changing nothing.
    static const PurchaseEventData* EventPurchase(const ShopData* shopData);
    static void Save();
    // False when "e_s.dat" does not exist. A file that does not parse is
    // logged and applies nothing.
    static bool Load();

    // The offer screens read these directly.
    static inline engine::EngineLocal<const ShopData*> _shopData{nullptr};
    static inline engine::EngineLocal<std::vector<const SkinData*>> _skinData;
    static inline engine::EngineLocal<std::vector<const WeaponData*>> _weaponData;

private:
    static void Drop();

    static inline engine::EngineLocal<engine::Ref<EventManager>> _instance;
    static inline engine::EngineLocal<const PurchaseEventData*> _currentData{nullptr};
    static inline engine::EngineLocal<int64_t> _startTime{0};
};
