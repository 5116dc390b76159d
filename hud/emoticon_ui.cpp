/*
 * Turns emoticon ids into pictures and network messages. The picker's Start makes the cells and
 * hands each its record; a press on a cell sends that record's id through the local player, and
 * ShowOver puts a pooled bubble over a character for an id. The caller of ShowOver owns the
 * reference to the shown bubble and passes the same one in again, which is how a newer emoticon
 * finds the older.
 */
#include "hud/emoticon_ui.h"

#include "foundation/data/data_manager.h"
#include "foundation/data/records/emoticon_data.h"
#include "foundation/resources/resource_manager.h"
#include "hud/hud_match.h"
#include "match/match_protocol.h"
#include "platform/core/resources.h"
#include "profile/emoticon_manager.h"

IngameEmoticonListUI* IngameEmoticonListUI::Current() {
    return _instace.value().get();
}

void IngameEmoticonListUI::Awake() {
    _instace = this;
}

void IngameEmoticonListUI::OnDestroy() {
    // A picker destroyed after a newer one has registered itself must not clear the newer one's
    // entry.
    if (_instace == this) _instace = nullptr;
}

void IngameEmoticonListUI::Start() {
    _instace = this;
    const engine::Template* cell = engine::Resources::Load<engine::Template>(CELL_PATH);
    _scroll = gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    engine::ScrollRect* scroll = _scroll.get();
    if (!cell || !scroll || !scroll->content()) return;
    for (int id : EmoticonManager::GetMountedList()) {
        const EmoticonData* data = DataManager::GetEmoticonData(id);
        // Ids without a record are skipped, so an index into _cells need not be the slot number.
        if (!data) continue;
        engine::GameObject* go = engine::Instantiate(cell, scroll->content()->transform());
        if (auto* ui = go->GetComponent<IngameEmoticonCellUI>()) ui->Initialize(data);
        _cells.push_back(go);
    }
}

void IngameEmoticonCellUI::Initialize(const EmoticonData* data) {
    _data = data;
    if (data && _icon) _icon->SetSprite(ResourceManager::LoadSprite(data->_icon));
}

void IngameEmoticonCellUI::Select() {
    if (!_data) return;
    if (HudPlayer* me = HudMatch::Player())
        me->Send(rpc::RpcEmoticon, relay::RpcTarget::All(), {relay::Value(_data->_id)});
}

void IngameEmoticonUI::Initialize(int emoticonId) {
    const EmoticonData* data = DataManager::GetEmoticonData(emoticonId);
    if (!_icon || !data) {
        gameObject()->SetActive(false);
        return;
    }
    _icon->SetSprite(ResourceManager::LoadSprite(data->_icon));
}

engine::GameObject* IngameEmoticonUI::ShowOver(engine::GameObject& character, float bodyScaleY,
                                               int emoticonId,
                                               engine::Ref<engine::GameObject>& shown) {
    if (engine::GameObject* old = shown.get()) ResourceManager::Release(old);
    shown = nullptr;
    engine::GameObject* bubble =
        ResourceManager::Load(PATH, character.transform(), {0.0f, HEIGHT * bodyScaleY, 0.0f});
    if (!bubble) return nullptr;
    if (auto* ui = bubble->GetComponent<IngameEmoticonUI>()) ui->Initialize(emoticonId);
    ResourceManager::ReleaseAtTime(bubble, SHOW_TIME);
    // Initialize has switched off a bubble without a picture or record. It is not stored in
    // `shown`, but the release scheduled above still covers it.
    if (!bubble->activeSelf()) return nullptr;
    shown = bubble;
    return bubble;
}
