/*
 * Builds the object trees of the match displays in code. A builder receives a root object, puts
 * the display's component on it, hangs images, texts and buttons beneath and stores them in the
 * component's fields, through which the component drives them. RegisterHudTemplates ties each
 * builder to the resource path it is loaded by, and the Add helpers make the parts that recur.
 * Positions are offsets from the parent's centre, on a screen 1136 units wide and 640 high. Button
 * listeners hold bare pointers to their component, so a copied tree would still call the original.
 */
#include "hud/hud_templates.h"

#include <string>

#include "foundation/ui_kit/ui_kit.h"
#include "hud/emoticon_ui.h"
#include "hud/ingame_ui.h"
#include "hud/inventory_stats_ui.h"
#include "hud/labels.h"
#include "hud/message_ui.h"
#include "hud/mission_cell_ui.h"
#include "hud/notification_ui.h"
#include "hud/pad_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "hud/result_panels.h"
#include "hud/result_ui.h"
#include "hud/time_limit_revive_ui.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/move_stick.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/turn_pad.h"

namespace {

using engine::GameObject;
using engine::Transform;
using glm::vec2;

// A filled image showing the part of something still to run.
engine::Image* AddFill(Transform* parent, const std::string& name, vec2 at, vec2 size) {
    engine::Image* image = uikit::AddImage(parent, name, at, size);
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Radial360);
    // Half-transparent black keeps the button's face visible beneath the shade. The radial fill
    // covers a share of the full turn: an amount of 0.25 shades a quarter of it, and 0 shades
    // nothing.
    image->SetColor({0, 0, 0, 0.5f});
    return image;
}

// A bar drawn by its horizontal scale: anchored and pivoted at its left edge.
GameObject* AddBar(Transform* parent, const std::string& name, vec2 at, vec2 size) {
    engine::Image* image = uikit::AddImage(parent, name, at, size);
    // With this pivot `at` names the middle of the left edge, not the centre. A bar at x -140 with
    // a width of 280 reaches to 140, and a horizontal scale of 0.5 leaves it from -140 to 0. With
    // a centred pivot it would shrink from both ends.
    engine::RectTransform::Of(*image->gameObject())->SetPivot({0.0f, 0.5f});
    return image->gameObject();
}

// A panel object with nothing drawn of its own.
GameObject* AddGroup(Transform* parent, const std::string& name, vec2 at, vec2 size) {
    return uikit::AddElement(parent, name, at, size);
}

// Lays out the touch controls: the stick on the left, the turning area on the right and the shot
// button over that area. PadUI keeps references to all three and to the shade on the shot button.
void BuildPad(GameObject& root) {
    uikit::MakeScreenCanvas(root);
    auto* pad = root.AddComponent<PadUI>();

    engine::Image* stickImage =
        uikit::AddImage(root.transform(), "MoveStick", {-400, -150}, {260, 260});
    stickImage->SetColor({1, 1, 1, 0.2f});
    stickImage->SetRaycastTarget(true);
    GameObject* stick = stickImage->gameObject();
    auto* moveStick = stick->AddComponent<engine::MoveStick>();
    moveStick->SetRadius(100.0f);
    engine::Image* knob = uikit::AddImage(stick->transform(), "Knob", {0, 0}, {100, 100});
    knob->SetColor({1, 1, 1, 0.5f});
    // The stick moves this knob, a child of the stick's own image, so its position is relative to
    // the stick's centre.
    moveStick->SetKnob(engine::RectTransform::Of(*knob->gameObject()));
    pad->_moveStick = stick;

    // The right half of the screen turns; the shot button sits on it and
    // lets presses through, so they arm the pad.
    engine::Image* area = uikit::AddImage(root.transform(), "RotatePad", {284, 0}, {568, 640});
    // An alpha of 0 leaves nothing to see, while the raycast target set next still lets the area
    // take presses. Centred at x 284 with a width of 568, it runs from the middle of the screen,
    // 0, to the right edge at 568.
    area->SetColor({1, 1, 1, 0});
    area->SetRaycastTarget(true);
    pad->_rotatePad = area->gameObject()->AddComponent<engine::TurnPad>();

    engine::Image* shot = uikit::AddImage(root.transform(), "ShotButton", {400, -150}, {140, 140});
    shot->SetColor({0.85f, 0.3f, 0.25f, 1.0f});
    pad->_shotButton = shot->gameObject();
    pad->_weaponTime = AddFill(shot->transform(), "WeaponTime", {0, 0}, {140, 140});
    // Starts without shade, so the button looks ready before any delay has been shown on it.
    pad->_weaponTime->SetFillAmount(0.0f);
}

// Makes a row of five level marks and the component that holds them. The marks start in whatever
// state AddImage gives them; no level is applied here.
InventoryStatsUI* AddPips(Transform* parent, const std::string& name, vec2 at) {
    GameObject* row = AddGroup(parent, name, at, {100, 16});
    auto* stats = row->AddComponent<InventoryStatsUI>();
    // The centres fall at x -40, -20, 0, 20 and 40. At 16 wide the marks leave gaps of 4 and span
    // -48 to 48 within the row's 100. They enter _lv from left to right, so index 0 is the
    // leftmost mark.
    for (int i = 0; i < 5; ++i)
        stats->_lv.push_back(uikit::AddImage(row->transform(), "Lv" + std::to_string(i),
                                             {-40.0f + 20.0f * static_cast<float>(i), 0}, {16, 16})
                                 ->gameObject());
    return stats;
}

// A consumable button: its count, its cast fill, and the press that uses it.
GameObject* AddItemButton(IngameUI* ui, Transform* parent, const std::string& name, vec2 at,
                          INVENTORY kind, engine::Ref<engine::Text>& count,
                          engine::Ref<engine::Image>& cast) {
    // `count` and `cast` are the caller's own fields, filled here so that one helper serves
    // several items. The count is added after the shade and so lies over it.
    engine::Button* button = uikit::AddButton(parent, name, "", at, {100, 100});
    cast = AddFill(button->transform(), "Cast", {0, 0}, {100, 100});
    count = uikit::AddText(button->transform(), "Count", "0", {30, -35}, {40, 30}, 20);
    // `ui` and `kind` are captured by value. The references `count` and `cast` must stay out of
    // the capture unless they are known to outlive the button.
    button->onClick.AddListener([ui, kind] { ui->UseItem(kind); });
    return button->gameObject();
}

// Builds the mission panel with two alternative lower halves, On for a mission in progress and Off
// for a completed one. Both sit at {0, -20} with the same size, so showing the two together would
// overlap them.
MissionCellUI* AddMissionCell(Transform* parent) {
    GameObject* go = uikit::AddImage(parent, "MissionCellUI", {0, -140}, {300, 90})->gameObject();
    auto* cell = go->AddComponent<MissionCellUI>();
    cell->_info = uikit::AddText(go->transform(), "Info", "", {0, 20}, {280, 30}, 20);
    cell->_reward = uikit::AddText(go->transform(), "Reward", "", {110, -20}, {60, 30}, 20);
    cell->_on = AddGroup(go->transform(), "On", {0, -20}, {200, 30});
    // The text and the progress image hang from the On group, so switching that one object hides
    // both.
    cell->_current = uikit::AddText(cell->_on->transform(), "Current", "", {0, 0}, {200, 30}, 20);
    cell->_progress = uikit::AddImage(cell->_on->transform(), "Progress", {0, -12}, {200, 6});
    cell->_progress->SetType(engine::Image::Type::Filled);
    // This bar grows by its fill amount, not by its scale, so it keeps the centred pivot that
    // AddBar replaces.
    cell->_progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->_off = uikit::AddText(go->transform(), "Off", "mission_complete", {0, -20}, {200, 30}, 20)
                     ->gameObject();
    return cell;
}

// Builds a notice with its text below two pictures. The icon covers x -30 to 30 and the character
// -110 to -50, so both can show at once with a gap of 20.
NotificationUI* AddNotification(Transform* parent, const std::string& name, vec2 at) {
    GameObject* go = AddGroup(parent, name, at, {500, 120});
    auto* notice = go->AddComponent<NotificationUI>();
    notice->_notiText = uikit::AddText(go->transform(), "Text", "", {0, -30}, {500, 50}, 32);
    notice->_icon = uikit::AddImage(go->transform(), "Icon", {0, 30}, {60, 60});
    notice->_character = uikit::AddImage(go->transform(), "Character", {-80, 30}, {60, 60});
    return notice;
}

// Builds the play screen. IngameUI is added before any element because the item helper and all the
// button listeners need its pointer; its fields are then filled group by group.
void BuildIngame(GameObject& root) {
    uikit::MakeScreenCanvas(root);
    auto* ui = root.AddComponent<IngameUI>();
    Transform* top = root.transform();

    // Centred at {-418, 220} with a size of 300 by 200, the group spans x -568 to -268 and y 120
    // to 320, which is exactly the top left corner of the screen.
    ui->_leftTop = AddGroup(top, "LeftTop", {-418, 220}, {300, 200});
    Transform* leftTop = ui->_leftTop->transform();
    ui->_point = uikit::AddText(leftTop, "Point", "0", {0, 70}, {280, 40});
    ui->_timeleap = AddGroup(leftTop, "Timeleap", {0, 20}, {280, 50});
    ui->_timeleapTime =
        uikit::AddText(ui->_timeleap->transform(), "Time", "", {0, 10}, {280, 30}, 24);
    // The left end at -140 is half the group's width of 280, so the full bar spans the whole
    // group.
    ui->_timeleapBar = AddBar(ui->_timeleap->transform(), "Bar", {-140, -15}, {280, 8});
    ui->_missionUI = AddMissionCell(leftTop);

    ui->_killUI = AddNotification(top, "KillNotification", {0, 150});

    ui->_bottom = AddGroup(top, "Bottom", {0, -290}, {600, 60});
    Transform* bottom = ui->_bottom->transform();
    // The five rows are 100 wide and stand 120 apart, which leaves gaps of 20 and keeps them
    // within the group's 600: the outer edges lie at -290 and 290.
    ui->_helmetStats = AddPips(bottom, "Helmet", {-240, 0});
    ui->_armorStats = AddPips(bottom, "Armor", {-120, 0});
    ui->_shoesStats = AddPips(bottom, "Shoes", {0, 0});
    ui->_scopeStats = AddPips(bottom, "Scope", {120, 0});
    ui->_panStats = AddPips(bottom, "Pan", {240, 0});

    // The item buttons stand 110 apart at a width of 100. The next place in the row, x 490,
    // belongs to the bomb, as a grenade or a mine.
    ui->_heal =
        AddItemButton(ui, top, "Heal", {160, -40}, INVENTORY::HEAL, ui->_healText, ui->_healCast);
    ui->_bandage = AddItemButton(ui, top, "Bandage", {270, -40}, INVENTORY::BANDAGE,
                                 ui->_bandageText, ui->_bandageCast);
    ui->_drink = AddItemButton(ui, top, "Drink", {380, -40}, INVENTORY::DRINK, ui->_drinkText,
                               ui->_drinkCast);

    // The grenade button: its normal face (with the bomb's icon) and its
    // aiming face both press the bomb.
    ui->_grenadeUI = AddGroup(top, "GrenadeUI", {490, -40}, {100, 100});
    Transform* grenade = ui->_grenadeUI->transform();
    engine::Button* on = uikit::AddButton(grenade, "BombOn", "", {0, 0}, {100, 100});
    // No field keeps this image, so code that needs it has to reach it through the hierarchy. Its
    // name and its place under BombOn therefore matter.
    uikit::AddImage(on->transform(), "Item", {0, 0}, {80, 80});
    on->onClick.AddListener([ui] { ui->UseItem(INVENTORY::BOMB); });
    ui->_bombOn = on->gameObject();
    engine::Button* off = uikit::AddButton(grenade, "BombOff", "bomb_cancel", {0, 0}, {100, 100});
    off->onClick.AddListener([ui] { ui->UseItem(INVENTORY::BOMB); });
    ui->_bombOff = off->gameObject();
    // The shade and the count hang from the group and not from either face, so they stay when
    // BombOn and BombOff change places.
    ui->_bombCast = AddFill(grenade, "Cast", {0, 0}, {100, 100});
    ui->_grenadeCount = uikit::AddText(grenade, "Count", "0", {30, -35}, {40, 30}, 20);

    // The mine button takes the same place as the grenade group, so the two are not meant to show
    // together. Both send INVENTORY::BOMB; the press itself does not tell UseItem which of them
    // was used.
    engine::Button* mine = uikit::AddButton(top, "MineUI", "", {490, -40}, {100, 100});
    mine->onClick.AddListener([ui] { ui->UseItem(INVENTORY::BOMB); });
    ui->_mineUI = mine->gameObject();
    ui->_mineCast = AddFill(mine->transform(), "Cast", {0, 0}, {100, 100});
    ui->_mineCount = uikit::AddText(mine->transform(), "Count", "0", {30, -35}, {40, 30}, 20);

    ui->_bombInfo = uikit::AddText(top, "BombInfo", "bomb_info", {0, 240}, {600, 40})->gameObject();

    // Everything about a running cast hangs from this one group, so the icon, title, bar and time
    // can be shown or hidden with a single switch.
    ui->_casting = AddGroup(top, "Casting", {0, 60}, {300, 80});
    Transform* casting = ui->_casting->transform();
    ui->_castIcon = uikit::AddImage(casting, "Icon", {-110, 0}, {60, 60});
    ui->_castText = uikit::AddText(casting, "Title", "", {30, 20}, {220, 30}, 22);
    ui->_castProgress = uikit::AddImage(casting, "Progress", {30, -10}, {220, 10});
    ui->_castProgress->SetType(engine::Image::Type::Filled);
    ui->_castProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    ui->_castTime = uikit::AddText(casting, "Time", "", {30, -30}, {220, 30}, 20);

    ui->_shotType = AddGroup(top, "ShotType", {490, 80}, {100, 60});
    engine::Button* autoOn =
        uikit::AddButton(ui->_shotType->transform(), "AutoShotOn", "auto", {0, 0}, {100, 60});
    // The calls are crosswise on purpose: each button stands for the mode that is on, and pressing
    // it changes to the other. AutoShotOn therefore calls SingleShot, and AutoShotOff calls
    // AutoShot. Both lie in the same place.
    autoOn->onClick.AddListener([ui] { ui->SingleShot(); });
    ui->_autoShotOn = autoOn->gameObject();
    engine::Button* autoOff =
        uikit::AddButton(ui->_shotType->transform(), "AutoShotOff", "single", {0, 0}, {100, 60});
    autoOff->onClick.AddListener([ui] { ui->AutoShot(); });
    ui->_autoShotOff = autoOff->gameObject();

    ui->_subWeapon = uikit::AddImage(top, "SubWeapon", {-60, -230}, {110, 60})->gameObject();
    ui->_mainWeapon = uikit::AddImage(top, "MainWeapon", {60, -230}, {110, 60})->gameObject();
    // The list repeats the two fields above in a fixed order, index 0 for the sub weapon and index
    // 1 for the main one. Code that picks a weapon picture by index depends on it.
    ui->_weapons = {ui->_subWeapon, ui->_mainWeapon};

    engine::Button* emoji = uikit::AddButton(top, "EmoticonButton", "", {-500, 0}, {70, 70});
    emoji->onClick.AddListener([ui] { ui->Emoticon(); });
    engine::Image* listImage = uikit::AddImage(top, "EmoticonList", {-380, 0}, {160, 300});
    listImage->SetRaycastTarget(true);
    GameObject* list = listImage->gameObject();
    list->AddComponent<IngameEmoticonListUI>();
    // The picker's Start looks for this ScrollRect and its content and makes no cells when either
    // is missing, so both have to be in place before the list is first opened.
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* viewport = uikit::AddPanel(list->transform(), "Viewport", false);
    scroll->SetViewport(engine::RectTransform::Of(*viewport));
    // Start puts the cells under this object, and the column layout places them from the top,
    // centred, with 5 units between neighbours.
    GameObject* content = AddGroup(viewport->transform(), "Content", {0, 0}, {160, 300});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(5);
    column->SetChildAlignment(engine::TextAnchor::UpperCenter);
    scroll->SetContent(engine::RectTransform::Of(*content));
    ui->_emoticonList = list;
    // Switched off as the last step, once the scroll view is complete. _emoticonList is the handle
    // for opening it.
    list->SetActive(false);
}

// Builds the local player's HP display. The component goes on the root, while everything it drives
// hangs under Panel.
void BuildPlayerHpBar(GameObject& root) {
    uikit::MakeScreenCanvas(root);
    // The fields are set before the panel wakes, which reads them.
    GameObject* panel = AddGroup(root.transform(), "Panel", {-300, -290}, {320, 40});
    // Recovery and HP share one place and size. The recovery bar is added first and lies beneath,
    // so only what reaches beyond the HP bar is seen: scales of 0.6 and 0.4 leave it visible from
    // x -30 to 30.
    GameObject* recovery = AddBar(panel->transform(), "HpRecoveryBar", {-150, 0}, {300, 20});
    GameObject* hp = AddBar(panel->transform(), "HpBar", {-150, 0}, {300, 20});
    engine::Text* number = uikit::AddText(panel->transform(), "Hp", "", {0, 0}, {300, 20}, 18);
    GameObject* boost = AddBar(panel->transform(), "BoostBar", {-150, -16}, {300, 6});
    GameObject* recoveryIcon =
        uikit::AddImage(panel->transform(), "BoostRecoveryIcon", {170, 0}, {24, 24})->gameObject();
    GameObject* fastIcon =
        uikit::AddImage(panel->transform(), "BoostFastIcon", {198, 0}, {24, 24})->gameObject();
    auto* bar = root.AddComponent<PlayerHPBarUI>();
    bar->_hpRecoveryBar = recovery;
    bar->_hpBar = hp;
    bar->_hp = number;
    bar->_boostBar = boost;
    bar->_boostRecoveryIcon = recoveryIcon;
    bar->_boostFastIcon = fastIcon;
}

// Builds the log without any lines in it. The lines come from three templates of their own,
// registered under MessageUI::CELL_PATHS.
void BuildMessageLog(GameObject& root) {
    uikit::MakeScreenCanvas(root);
    auto* log = root.AddComponent<MessageUI>();
    // Cells hang from the list's top-left corner.
    GameObject* list = AddGroup(root.transform(), "List", {-418, 60}, {300, 200});
    log->_list = list->transform();
}

// Builds a kill line. The root is the cell itself, so its size is set directly on it, and its own
// image serves as the background.
void BuildKillCell(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({280, 56});
    // A log line only informs. With raycasts off, its background does not take touches meant for
    // the controls.
    root.AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* cell = root.AddComponent<MessageKillCellUI>();
    cell->_box = &root;
    cell->_skinIcon = uikit::AddImage(root.transform(), "SkinIcon", {-115, 0}, {44, 44});
    cell->_weaponIcon = uikit::AddImage(root.transform(), "WeaponIcon", {-60, 0}, {60, 30});
    // Info is the upper text here and Title the lower one, the reverse of the upgrade and info
    // cells.
    cell->_info = uikit::AddText(root.transform(), "Info", "", {40, 12}, {180, 24}, 18);
    cell->_title = uikit::AddText(root.transform(), "Title", "", {40, -12}, {180, 24}, 18);
}

// Builds the log line with a single icon. It has the size of the other two line types, 280 by 56,
// so a log that stacks lines can use one step for all of them.
void BuildUpgradeCell(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({280, 56});
    root.AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* cell = root.AddComponent<MessageCellUI>();
    cell->_icon = uikit::AddImage(root.transform(), "Icon", {-110, 0}, {44, 44});
    cell->_title = uikit::AddText(root.transform(), "Title", "", {30, 12}, {200, 24}, 18);
    cell->_info = uikit::AddText(root.transform(), "Info", "", {30, -12}, {200, 24}, 16);
}

void BuildInfoCell(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({280, 56});
    root.AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* cell = root.AddComponent<MessageInfoCellUI>();
    // Three pictures lie on the same spot, each with its own field, so that a line can show the
    // kind it needs. The component has to leave at most one of them visible.
    cell->_ship = uikit::AddImage(root.transform(), "Ship", {-110, 0}, {44, 44});
    cell->_icon = uikit::AddImage(root.transform(), "Icon", {-110, 0}, {44, 44});
    cell->_emoticon = uikit::AddImage(root.transform(), "Emoticon", {-110, 0}, {44, 44});
    cell->_title = uikit::AddText(root.transform(), "Title", "", {30, 12}, {200, 24}, 18);
    cell->_info = uikit::AddText(root.transform(), "Info", "", {30, -12}, {200, 24}, 16);
}

// Builds one choice of the emoticon picker. IngameEmoticonCellUI must sit on the root, where the
// picker's Start looks for it to hand over the record.
void BuildEmoticonCell(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({90, 90});
    // Raycasts stay at the component's default, unlike in the log lines, because this cell has to
    // take presses for its button.
    root.AddComponent<engine::Image>();
    auto* cell = root.AddComponent<IngameEmoticonCellUI>();
    cell->_icon = uikit::AddImage(root.transform(), "Icon", {0, 0}, {80, 80});
    auto* button = root.AddComponent<engine::Button>();
    // Until Initialize has stored a record, Select returns without sending.
    button->onClick.AddListener([cell] { cell->Select(); });
}

// Labels over a character: world-space canvases a metre or two wide.
engine::Canvas* WorldCanvas(GameObject& root, vec2 size) {
    engine::Canvas* canvas = uikit::MakeScreenCanvas(root);
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    engine::RectTransform::Of(root)->SetSizeDelta(size);
    // One canvas unit becomes a centimetre: the 100 by 100 bubble is 1 m wide and high, and the
    // 160 by 50 reward label is 1.6 m by 0.5 m.
    root.transform()->SetLocalScale(glm::vec3(0.01f));
    return canvas;
}

void BuildEmoticonBubble(GameObject& root) {
    WorldCanvas(root, {100, 100});
    // ShowOver asks the loaded object itself for this component, so it belongs on the root. It
    // also needs _icon set: without it Initialize switches the bubble off.
    auto* bubble = root.AddComponent<IngameEmoticonUI>();
    bubble->_icon = uikit::AddImage(root.transform(), "Icon", {0, 0}, {100, 100});
}

// Builds the floating reward label, whose text fills the whole canvas. The number is left empty
// for BattleRewardUI to set.
void BuildReward(GameObject& root) {
    WorldCanvas(root, {160, 50});
    root.AddComponent<BattleRewardUI>()->_num =
        uikit::AddText(root.transform(), "Num", "", {0, 0}, {160, 50}, 36);
}

// Builds the card that tells how the player died, shared by the result and the timed revive
// screens. The pictures end at x -140 and the texts begin at -130, so long lines do not start
// under the cause.
DeathCertificateUI* AddDeathCard(Transform* parent, vec2 at) {
    GameObject* go = uikit::AddImage(parent, "DeathCertificateUI", at, {520, 180})->gameObject();
    auto* card = go->AddComponent<DeathCertificateUI>();
    card->_title = uikit::AddText(go->transform(), "Title", "", {60, 50}, {380, 40}, 30);
    card->_info = uikit::AddText(go->transform(), "Info", "", {60, 0}, {380, 40}, 22);
    card->_causeImg = uikit::AddImage(go->transform(), "Cause", {-190, 20}, {100, 100});
    // The skin picture overlaps the lower 10 units of the cause picture and is added after it, so
    // it lies on top.
    card->_causeSkin = uikit::AddImage(go->transform(), "CauseSkin", {-190, -50}, {60, 60});
    return card;
}

// Makes a slot that shows an emoticon once Initialize gives it a record. It uses the picker's cell
// component but gets no button here, so a press on it sends nothing.
IngameEmoticonCellUI* AddEmojiSlot(Transform* parent, const std::string& name, vec2 at) {
    GameObject* go = uikit::AddImage(parent, name, at, {90, 90})->gameObject();
    auto* slot = go->AddComponent<IngameEmoticonCellUI>();
    slot->_icon = uikit::AddImage(go->transform(), "Icon", {0, 0}, {80, 80});
    return slot;
}

// Adds one result row: label, value and an optional mark for a best result. `name` sets all the
// names: "time" gives the objects timeLabel, time and timeBest and the label text "result_time".
// Renaming a row therefore changes its label text too. The value shows "-" until it is filled in.
void AddCell(Transform* parent, const std::string& name, float y, engine::Ref<engine::Text>& text,
             engine::Ref<GameObject>* best) {
    uikit::AddText(parent, name + "Label", "result_" + name, {-120, y}, {200, 36}, 22);
    text = uikit::AddText(parent, name, "-", {80, y}, {180, 36}, 22);
    // A null `best` means the row has no such mark, as for food; the mark's place at x 170 to 230
    // then stays empty.
    if (best)
        *best = uikit::AddText(parent, name + "Best", "best", {200, y}, {60, 30}, 18)->gameObject();
}

// Builds the end screen: death card and result rows on the left, league, coins, revive buttons and
// closing on the right. The parts with components of their own are filled first and then handed to
// ResultUI.
void BuildResult(GameObject& root) {
    uikit::MakeScreenCanvas(root);
    auto* ui = root.AddComponent<ResultUI>();
    // A canvas group on the root acts on everything beneath it, so one alpha value can fade the
    // whole screen.
    ui->_group = root.AddComponent<engine::CanvasGroup>();
    Transform* window = uikit::AddPanel(root.transform(), "Window")->transform();

    ui->_deathCertificateUI = AddDeathCard(window, {-220, 170});

    GameObject* infoGo = AddGroup(window, "ResultInfoUI", {-220, -60}, {520, 260});
    auto* info = infoGo->AddComponent<ResultInfoUI>();
    // The rows stand 45 apart, from y 100 down to -80, which fits the group's height of 260.
    AddCell(infoGo->transform(), "time", 100, info->_time, &info->_bestTime);
    AddCell(infoGo->transform(), "player_kill", 55, info->_playerKill, &info->_bestPlayerKill);
    AddCell(infoGo->transform(), "zombie_kill", 10, info->_zombieKill, &info->_bestZombieKill);
    AddCell(infoGo->transform(), "stage_point", -35, info->_stagePoint, &info->_bestStagePoint);
    AddCell(infoGo->transform(), "food", -80, info->_food, nullptr);
    ui->_resultInfoUI = info;

    GameObject* leagueGo = AddGroup(window, "LeagueChangeUI", {300, 150}, {400, 200});
    auto* league = leagueGo->AddComponent<LeagueChangeUI>();
    // The component refers to its own object, so it can switch the whole league panel off.
    league->_root = leagueGo;
    Transform* lt = leagueGo->transform();
    league->_level = uikit::AddImage(lt, "Symbol", {-140, 20}, {100, 100});
    league->_leagueName = uikit::AddText(lt, "LeagueName", "", {50, 60}, {260, 36}, 26);
    league->_leaguePoint = uikit::AddText(lt, "LeaguePoint", "", {50, 20}, {260, 36}, 24);
    league->_addLeaguePoint = uikit::AddText(lt, "AddLeaguePoint", "", {50, -20}, {160, 36}, 24);
    // Up, Down and Same share one place beside the point change, so only one of them should be
    // active at a time.
    league->_leaguePointUp = uikit::AddImage(lt, "Up", {150, -20}, {30, 30})->gameObject();
    league->_leaguePointDown = uikit::AddImage(lt, "Down", {150, -20}, {30, 30})->gameObject();
    league->_leaguePointSame = uikit::AddImage(lt, "Same", {150, -20}, {30, 30})->gameObject();
    league->_exp = uikit::AddImage(lt, "Exp", {50, -60}, {260, 12});
    league->_exp->SetType(engine::Image::Type::Filled);
    league->_exp->SetFillMethod(engine::Image::FillMethod::Horizontal);
    ui->_leagueChangeUI = league;

    ui->_coin = uikit::AddText(window, "Coin", "", {300, 20}, {300, 40}, 26);
    // The slots are centred near the two ends of the death card, which spans x -480 to 40: the
    // enemy's at -450 and the player's at 10.
    ui->_enemyEmoji = AddEmojiSlot(window, "EnemyEmoji", {-450, 170});
    ui->_playerEmoji = AddEmojiSlot(window, "PlayerEmoji", {10, 170});
    ui->_emojiButton = uikit::AddButton(window, "EmojiButton", "", {-500, -250}, {70, 70});
    ui->_emojiButton->onClick.AddListener([ui] { ui->Emoticon(); });
    // An empty group that starts hidden. It gets neither cells nor a picker component here, unlike
    // the list of the play screen.
    ui->_emojiList = AddGroup(window, "EmojiList", {-380, -150}, {160, 300});
    ui->_emojiList->SetActive(false);

    engine::Button* rebirth =
        uikit::AddButton(window, "RebirthButton", "revive_coin", {200, -120}, {240, 80});
    // The argument chooses the kind of revive: false here for the player's own form, true for the
    // zombie button below.
    rebirth->onClick.AddListener([ui] { ui->Revive(false); });
    ui->_rebirth = rebirth->gameObject();
    ui->_rebirthCost = uikit::AddText(rebirth->transform(), "Cost", "", {0, -25}, {200, 30}, 20);
    // The cost hangs from the button and disappears with it. The count hangs from the window just
    // below, so it has to be hidden separately.
    ui->_rebirthCount = uikit::AddText(window, "RebirthCount", "", {200, -175}, {200, 30}, 20);
    ui->_reviveZombie =
        uikit::AddButton(window, "ReviveZombieButton", "revive_zombie", {440, -120}, {200, 80});
    ui->_reviveZombie->onClick.AddListener([ui] { ui->Revive(true); });

    ui->_close = uikit::AddButton(window, "CloseButton", "result_close", {320, -250}, {260, 70});
    ui->_close->onClick.AddListener([ui] { ui->Close(); });
    ui->_timer = uikit::AddText(window, "Timer", "", {320, -200}, {360, 30}, 20);
    // Lets markup in the timer's string, such as a colour for the seconds, take effect instead of
    // being printed.
    ui->_timer->SetSupportRichText(true);
}

// Builds the screen that offers a revive for a limited time. It reuses the death card and emoji
// slots of the result screen, but has no revive or close button of its own.
void BuildTimeLimitRevive(GameObject& root) {
    uikit::MakeScreenCanvas(root);
    auto* ui = root.AddComponent<TimeLimitReviveUI>();
    ui->_group = root.AddComponent<engine::CanvasGroup>();
    Transform* window = uikit::AddPanel(root.transform(), "Window")->transform();
    ui->_deathCertificateUI = AddDeathCard(window, {0, 120});
    ui->_timer = uikit::AddText(window, "Timer", "", {0, -40}, {400, 40}, 28);
    ui->_timerProgress = uikit::AddImage(window, "TimerProgress", {0, -80}, {400, 14});
    ui->_timerProgress->SetType(engine::Image::Type::Filled);
    // The bar fills horizontally, so the share of time can be set directly as a fill amount
    // between 0 and 1.
    ui->_timerProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // The card spans x -260 to 260 here, so slots at -330 and 330 stand clear of it by 25 on
    // either side.
    ui->_enemyEmoji = AddEmojiSlot(window, "EnemyEmoji", {-330, 120});
    ui->_playerEmoji = AddEmojiSlot(window, "PlayerEmoji", {330, 120});
    ui->_emojiButton = uikit::AddButton(window, "EmojiButton", "", {-500, -250}, {70, 70});
    ui->_emojiButton->onClick.AddListener([ui] { ui->Emoticon(); });
    ui->_emojiList = AddGroup(window, "EmojiList", {-380, -150}, {160, 300});
    ui->_emojiList->SetActive(false);
}

}  // namespace

// Has to run before any of these displays is loaded. The paths written out as text must match
// those used for loading; the emoticon and log cell paths come from the constants of their
// classes, which keeps both sides the same.
void RegisterHudTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("UI/PadUI", BuildPad);
    Resources::RegisterTemplate("UI/IngameUI", BuildIngame);
    Resources::RegisterTemplate("UI/PlayerHPBarUI", BuildPlayerHpBar);
    Resources::RegisterTemplate("UI/MessageUI", BuildMessageLog);
    // The index decides which kind of line a path yields: 0 kill, 1 upgrade, 2 info. Reordering
    // CELL_PATHS without these three calls would give a line the wrong cell component.
    Resources::RegisterTemplate(MessageUI::CELL_PATHS[0], BuildKillCell);
    Resources::RegisterTemplate(MessageUI::CELL_PATHS[1], BuildUpgradeCell);
    Resources::RegisterTemplate(MessageUI::CELL_PATHS[2], BuildInfoCell);
    Resources::RegisterTemplate(IngameEmoticonListUI::CELL_PATH, BuildEmoticonCell);
    Resources::RegisterTemplate(IngameEmoticonUI::PATH, BuildEmoticonBubble);
    Resources::RegisterTemplate("UI/ResultUI", BuildResult, false);
    Resources::RegisterTemplate("UI/TimeLimitReviveUI", BuildTimeLimitRevive, false);
    Resources::RegisterTemplate("UI/RewardUI", BuildReward);
}
