/*
 * Runs a supply crate through waiting, falling, opening and release. SetStatus is the one place
 * where the state changes and does the work of each state; Update feeds it from the clock, and the
 * animation callback feeds it when the crate lands. Whichever reports first opens the crate, and
 * the status checks make the other do nothing. Opening leaves either the chicken box or a spread
 * of items around the crate.
 */
#include "world/drop_box.h"

#include <cmath>

#include "foundation/data/data_manager.h"
#include "foundation/util/animation_callback.h"
#include "match/object_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "world/air_drop_contents.h"
#include "world/field_reports.h"
#include "world/item_box.h"

void DropBox::Drop(const glm::vec3& position) {
    transform()->SetPosition(position);
    SetStatus(DROPBOX_STATUS::WAIT);
}

void DropBox::HookAnimation() {
    // SetStatus calls this on every change, but one registration is enough.
    if (_hooked) return;
    _hooked = true;
    // The true argument includes inactive children, as the body may be hidden at this point.
    _callback = gameObject()->GetComponentInChildren<AnimationCallback>(true);
    if (AnimationCallback* callback = _callback.get()) {
        // The callback may outlive the crate, so it holds a Ref and checks it instead of capturing
        // this.
        engine::Ref<DropBox> self(this);
        callback->SetCallback([self](const std::string& name) {
            if (DropBox* box = self.get()) box->OnAnimationCallback(name);
        });
    }
}

void DropBox::SetStatus(DROPBOX_STATUS s) {
    // Set before the work below, so a landing event that arrives during Open finds OPEN and is
    // ignored.
    _status = s;
    HookAnimation();
    switch (s) {
        case DROPBOX_STATUS::WAIT:
            if (engine::GameObject* body = _body.get()) body->SetActive(false);
            _clock.Wait();
            break;
        case DROPBOX_STATUS::DROP:
            if (engine::GameObject* body = _body.get()) body->SetActive(true);
            // Starts the timeout that opens the crate if the animation never reports.
            _clock.Fall();
            if (_type == DROPBOX_TYPE::CHICKEN)
                FieldReports::ChickenNotification("chicken_drop_start");
            break;
        case DROPBOX_STATUS::OPEN:
            Open();
            // Opening takes no time, so the crate goes on to FINISH within the same call.
            SetStatus(DROPBOX_STATUS::FINISH);
            break;
        case DROPBOX_STATUS::FINISH:
            // Kept as the last step: the crate is given up here, and nothing after it on this path
            // uses its fields.
            ObjectManager::ReleaseDropBox(this);
            break;
    }
}

void DropBox::OnAnimationCallback(const std::string&) {
    // Only a falling crate opens; a late event after the timeout does nothing.
    if (_status == DROPBOX_STATUS::DROP) SetStatus(DROPBOX_STATUS::OPEN);
}

void DropBox::Update() {
    // An opened or finished crate must not advance its clock, which would go on answering OPEN.
    if (_status != DROPBOX_STATUS::WAIT && _status != DROPBOX_STATUS::DROP) return;
    switch (_clock.Advance(engine::Time::deltaTime())) {
        case CrateClock::Due::FALL:
            if (_status == DROPBOX_STATUS::WAIT) SetStatus(DROPBOX_STATUS::DROP);
            break;
        case CrateClock::Due::OPEN:
            if (_status == DROPBOX_STATUS::DROP) SetStatus(DROPBOX_STATUS::OPEN);
            break;
        case CrateClock::Due::NOTHING:
            break;
    }
}

void DropBox::Open() {
    if (_type == DROPBOX_TYPE::CHICKEN) {
        ObjectManager::DropBoxItemDrop(DROP_TYPE::CHICKENBOX,
                                       ObjectManager::GetDropBoxItemList(DROPBOX_TYPE::CHICKEN),
                                       transform()->position(), 0);
        FieldReports::ChickenNotification("chicken_drop_end");
        return;
    }
    OpenAirDrop();
}

void DropBox::OpenAirDrop() {
    AirDropContents fill;
    // One place, drawn at random, gets the coins; the others get boxes from the item list.
    const int coinPlace = engine::Random::Range(0, AirDropContents::PLACES);
    const glm::vec3 pos = transform()->position();
    const glm::vec3 right = transform()->right(), forward = transform()->forward();
    const std::vector<const ItemData*>* list =
        ObjectManager::GetDropBoxItemList(DROPBOX_TYPE::NONE);
    for (int place = 0; place < AirDropContents::PLACES; ++place) {
        const glm::vec3 at = pos + AirDropContents::PlaceOffset(place, right, forward);
        // Handled before the list check, so the coins drop even when there is no list.
        if (place == coinPlace) {
            ObjectManager::ItemDrop(DataManager::GetItemData(AirDropContents::COIN_RECORD), at, {});
            continue;
        }
        if (!list) continue;
        // Asked again for each place, because the boxes counted so far bear on what may still be
        // dropped.
        const std::vector<const ItemData*> candidates = fill.Candidates(*list);
        if (candidates.empty()) continue;
        // Only a box that was really created counts towards the contents.
        if (ItemBox* box = ObjectManager::DropBoxItemDrop(DROP_TYPE::DROPBOX, &candidates, at, 0))
            fill.Count(box->GetItemType());
    }
    _weaponCount = fill.Weapons();
    _specialCount = fill.Specials();
}
