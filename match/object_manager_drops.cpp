// ObjectManager: item drops, air drops and chicken boxes.
//
// Item boxes are room objects the master creates; every client has them.
// Crates are local objects on each client, placed when the master's call
// arrives and released by the crate when it is done, by the next crate of
// the same kind, or when the scene ends.

#include <glm/gtc/quaternion.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/resources/resource_manager.h"
#include "match/item_choice.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/object_manager_state.h"
#include "match/regen_point.h"
#include "match/spawn_data.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "world/drop_box.h"
#include "world/item_box.h"

using objreg::S;

namespace {

constexpr float kScatter = 3.0f;
constexpr const char* kDropBoxPath = "Prefab/Items/DropBox";
constexpr const char* kChickenBoxPath = "Prefab/Items/ChickenBox";

// Announces a crate at a point of the list, up to 3 m off it.
void AnnounceCrate(RegenPoint* point, const char* method) {
    NetworkView* view = NetworkManager::GetMaster();
    if (!point || !view) return;
    const glm::vec3 p = point->transform()->position();
    const float x = engine::Random::Range(-kScatter, kScatter);
    const float z = engine::Random::Range(-kScatter, kScatter);
    view->RPC(method, relay::RpcTarget::All(), p.x + x, p.z + z);
}

}  // namespace

void ObjectManager::InitDropboxList() {
    RegistryState& s = S();
    s._dropBoxItems.clear();
    s._dropBoxItems[DROPBOX_TYPE::NONE] = {};
    s._dropBoxItems[DROPBOX_TYPE::CHICKEN] = {};
    const int count = DataManager::GetItemCount();
    for (int id = 1; id <= count; ++id) {
        const ItemData* item = DataManager::GetItemData(id);
        if (!item) continue;
        if (item->_dropbox > 0) s._dropBoxItems[DROPBOX_TYPE::NONE].push_back(item);
        if (item->_chickenbox > 0) s._dropBoxItems[DROPBOX_TYPE::CHICKEN].push_back(item);
    }
}

ItemBox* ObjectManager::ItemDrop(const std::vector<const ItemData*>& itemList, const glm::vec3& pos,
                                 DROP_TYPE type, int bonusGoldRate) {
    return ItemDrop(ItemChoice::GetRandomItem(itemList, type, bonusGoldRate), pos, {});
}

ItemBox* ObjectManager::DropBoxItemDrop(DROP_TYPE type, const std::vector<const ItemData*>* data,
                                        const glm::vec3& pos, int limit) {
    // A crate's list is fetched again a bounded number of times.
    for (; limit < MAX_DROPBOX_FETCHES; ++limit) {
        if (data) return ItemDrop(*data, pos, type, 0);
        data = GetDropBoxItemList(type == DROP_TYPE::CHICKENBOX ? DROPBOX_TYPE::CHICKEN
                                                                : DROPBOX_TYPE::NONE);
    }
    return nullptr;
}

ItemBox* ObjectManager::ItemDrop(const ItemData* item, const glm::vec3& pos,
                                 const relay::ValueArray& data) {
    if (!item) {
        engine::Log::Error("null exception");
        return nullptr;
    }
    if (!NetworkManager::IsMasterClient() || GetBoxList().size() >= MAX_ITEM_BOXES) return nullptr;
    if (item->_name == "none") return nullptr;
    const std::string path = "Prefab/Items/" + item->_name;
    // A box without its template is an object nobody could take or count.
    if (!engine::Resources::Load<engine::Template>(path)) return nullptr;
    engine::GameObject* object =
        NetworkManager::InstantiateRoomObject(path, pos, glm::quat(1, 0, 0, 0), 0, data);
    if (!object) {
        engine::Log::Error("Instantiate scene object failed!!(" + path + ")");
        return nullptr;
    }
    ItemBox* box = object->GetComponent<ItemBox>();
    if (!box) {
        engine::Log::Error("Not found component(ItemBox)");
        return nullptr;
    }
    return box;
}

ItemBox* ObjectManager::ItemDrop(WEAPON_DETAIL t, int count, const glm::vec3& pos) {
    return ItemDrop(DataManager::GetItemData(t), pos, SpawnData::ItemBox(count));
}

engine::GameObject* ObjectManager::TrainingItemDrop(const ItemData* item, const glm::vec3& pos) {
    if (!item || item->_name == "none") return nullptr;
    auto* tmpl = engine::Resources::Load<engine::Template>("Prefab/Items/" + item->_name);
    if (!tmpl) return nullptr;
    return engine::Instantiate(tmpl, pos, glm::quat(1, 0, 0, 0));
}

// ---------------------------------------------------------------- crates

void ObjectManager::CreateDropBox() {
    AnnounceCrate(RandomRegenPoint(), rpc::RpcCreateDropBox);
}

void ObjectManager::CreateChickenBox() {
    AnnounceCrate(RandomChickenPoint(), rpc::RpcCreateChicken);
}

namespace {

// Every client places the crate the master announced, in place of the one
// of its kind still lying there.
void PlaceCrate(const char* path, DROPBOX_TYPE type, const glm::vec3& at) {
    ObjectManager::ReleaseDropBox(type);
    engine::GameObject* object = ResourceManager::Load(path, nullptr, at);
    DropBox* box = object ? object->GetComponent<DropBox>() : nullptr;
    if (!box) {
        if (object) ResourceManager::Release(object);
        engine::Log::Error(std::string("Not found component(DropBox) ") + path);
        return;
    }
    box->Drop(at);
    ObjectManager::AddDropBox(box);
}

}  // namespace

void ObjectManager::CreateDropBox(const glm::vec3& position) {
    PlaceCrate(kDropBoxPath, DROPBOX_TYPE::NONE, {position.x, 0.0f, position.z});
}

void ObjectManager::CreateChickenBox(const glm::vec3& position) {
    PlaceCrate(kChickenBoxPath, DROPBOX_TYPE::CHICKEN, {position.x, 0.0f, position.z});
}

void ObjectManager::ReleaseDropBox(DropBox* dropBox) {
    if (!dropBox) return;
    RemoveDropBox(dropBox);
    ResourceManager::Release(dropBox->gameObject());
}

void ObjectManager::ReleaseDropBox(DROPBOX_TYPE type) {
    ObjectManager* self = Instance();
    if (!self) return;
    std::vector<DropBox*> found;
    for (DropBox* box : self->_dropBoxList)
        if (box && box->GetDropBoxType() == type) found.push_back(box);
    for (DropBox* box : found) ReleaseDropBox(box);
}

void ObjectManager::Release() {
    ObjectManager* self = Instance();
    if (!self) return;
    const std::vector<DropBox*> all = self->_dropBoxList;
    for (DropBox* box : all) ReleaseDropBox(box);
    self->_dropBoxList.clear();
}
