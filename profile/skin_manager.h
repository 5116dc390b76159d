#pragma once
// The character skins of the player's profile: the owned skins and the one
// worn. Skin 0 is the basic skin, owned from the start. Mounting a skin
// lets WeaponManager swap the skins' bonus weapons; stat bonuses follow the
// mounted skin when they are computed.
//
// One holder object "SkinManager" kept across scenes; the state is
// class-wide and part of the profile (the "skin" attribute of "info" and the
// section "skin_list"). Nothing here saves except Save() and SkinReward.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

struct SkinData;

class SkinManager : public engine::Behaviour {
public:
    static constexpr const char* kRewardPopup = "UI/SkinRewardUI";

    // Finds the existing instance or creates the holder; loads nothing.
    static void Initialize();

    // New profile: InitMount (skin 0 worn), then InitCollection (owns 0).
    static void Clear();
    static void InitMount();
    static void InitCollection();

    // Mounts an owned skin that is not worn yet, then re-mounts the weapons
    // (WeaponManager::SkinMounted); otherwise nothing.
    static void Mount(int id);
    static bool IsMounted(int id);
    static int GetMountedID();
    // The record of the worn skin; null when the table has none.
    static const SkinData* GetMountedData();
    // Adds a skin not yet owned (the id is not looked up).
    static void Collect(int id);
    static bool IsCollected(int id);
    // A skin not yet owned: collects it, saves the profile and shows the
    // reward popup ("get_skin" naming the skin, with its icon). Nothing for
    // an owned skin. It does not mount the skin.
    static void SkinReward(int id);

    // The whole-profile save.
    static void Save();
    // The mounted id as "skin" on "info", then "skin_list"; nothing without
    // doc or root.
    static void Save(pugi::xml_document* doc, pugi::xml_node root);
    // LoadMount then LoadCollection; true when both found their data. The
    // stored mounted id is taken without an ownership test.
    static bool Load(pugi::xml_node root);

private:
    static void SaveMount(pugi::xml_node root);
    static void SaveCollection(pugi::xml_node root);
    static bool LoadMount(pugi::xml_node root);
    static bool LoadCollection(pugi::xml_node root);

    static inline engine::EngineLocal<engine::Ref<SkinManager>> _instance;
    static inline engine::EngineLocal<int> _mountedId{0};
    static inline engine::EngineLocal<std::vector<int>> _collectionList;
};
