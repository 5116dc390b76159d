#pragma once
// The emoticons of the player's profile: the owned ones and the slots the
// match screen offers. Emoticons of type DEFAULT are owned from the start,
// those of type BUY are bought with coins on the emoticon screen.
//
// One holder object "EmoticonManager" kept across scenes; the state is
// class-wide and part of the profile, which resets, saves and loads it
// (sections "emoticon_list" and "emoticon_slot_list"). Nothing here saves
// except Save().

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class EmoticonManager : public engine::Behaviour {
public:
    // The default and smallest slot count.
    static constexpr int MAX_SLOT = 4;
    // The largest slot count a loaded profile may give.
    static constexpr int kMaxLoadedSlot = 16;

    // Finds the existing instance or creates the holder; loads nothing.
    static void Initialize();

    // New-profile state: InitCollection, then InitMount.
    static void Clear();
    // Owned list := every DEFAULT emoticon, in table order.
    static void InitCollection();
    // InitMountSlotMax, then InitMountedList.
    static void InitMount();
    static void InitMountSlotMax();
    // Slots := the DEFAULT emoticons in table order, at most the slot count.
    static void InitMountedList();

    // Adds an emoticon not yet owned and returns true; false when owned.
    static bool Collect(int emoticonId);
    static bool IsCollected(int emoticonId);
    // Puts the emoticon into the first empty slot (-1, or past the end of
    // the slot list) among the first GetMaxSlot() slots; false when none is
    // empty. No ownership or duplicate test: the screen offers only owned,
    // unmounted emoticons.
    static bool Mount(int emoticonId);
    // Puts the emoticon into that slot, extending the list with empty slots
    // as needed; nothing for a slot outside 0..GetMaxSlot()-1.
    static void Mount(int slot, int emoticonId);
    static bool IsMounted(int emoticonId);
    // The first slot holding the emoticon, or -1.
    static int FindSlot(int emoticonId);
    // Empties the first slot holding it; nothing when it is not mounted.
    static void Unmount(int emoticonId);
    // A copy of the slots (-1 for empty ones); it may be shorter than the
    // slot count.
    static std::vector<int> GetMountedList();
    static int GetMaxSlot();
    // True when some BUY emoticon is not owned and costs no more than the
    // player's coins (the lobby's badge).
    static bool CheckNoti();

    // The whole-profile save.
    static void Save();
    // Writes the two sections under root; nothing without doc or root.
    static void Save(pugi::xml_document* doc, pugi::xml_node root);
    // Reads the two sections of a checked profile; true when both exist.
    static bool Load(pugi::xml_node root);

private:
    static std::vector<int> DefaultIds();

    static inline engine::EngineLocal<engine::Ref<EmoticonManager>> _instance;
    static inline engine::EngineLocal<std::vector<int>> _collectionList;
    static inline engine::EngineLocal<int> _maxSlot{0};
    static inline engine::EngineLocal<std::vector<int>> _mountedList;
};
