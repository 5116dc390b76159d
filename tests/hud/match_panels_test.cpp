// The in-match panels of real clients in the match scene over the test
// rig: what a kill, a chicken pick-up and an emoticon show on each client,
// and a life that ends in the result screen and goes back to the lobby.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "combat/match_reports.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/strings/placeholders.h"
#include "foundation/util/util.h"
#include "hud/emoticon_ui.h"
#include "hud/ingame_ui.h"
#include "hud/message_ui.h"
#include "hud/notification_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "hud/result_panels.h"
#include "hud/result_ui.h"
#include "hud/start_position_ui.h"
#include "match/match_protocol.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "profile/user_manager.h"
#include "tests/scenes/play_world.h"

namespace playtest {
namespace {

constexpr size_t A = 0, B = 1, C = 2;

template <size_t N>
class Panels {
public:
    explicit Panels(PLAY_MODE mode = PLAY_MODE::DEFAULT) : w(mode) {}

    // Everyone in the match, past the start prompt and the countdown, without
    // spawn protection.
    bool Start() {
        if (!w.EnterAll()) return false;
        for (size_t i = 0; i < N; ++i)
            w.In(i, [] {
                PlayScene* s = PlayScene::Current();
                if (StartPositionUI* p = s->_startPositionUI.get();
                    p && p->gameObject()->activeSelf())
                    p->OnClickOK();
            });
        // The start countdown holds the protection up while it plays.
        if (!w.rig.StepUntil([&] {
                for (size_t i = 0; i < N; ++i)
                    if (w.In(i, [] {
                            engine::GameObject* c = PlayScene::Current()->_countDownUI.get();
                            return c && c->activeSelf();
                        }))
                        return false;
                return true;
            }))
            return false;
        w.rig.Step(5);
        for (size_t i = 0; i < N; ++i) {
            actors[i] = w.Actor(i);
            w.In(i, [] { ObjectManager::GetPlayer()->SetInvincibilityTime(0.0f); });
        }
        w.rig.Step(2);
        return true;
    }

    // Client i's copy of the player of client j.
    Player* Copy(size_t i, size_t j) {
        return w.In(i, [&] { return ObjectManager::FindPlayer(actors[j]); });
    }

    // Client `killer` shoots the player of `victim` down with its weapon in hand.
    void Kill(size_t killer, size_t victim) {
        w.In(victim, [] { ObjectManager::GetPlayer()->SetCurrentHP(1.0f); });
        w.rig.Step(5);
        w.In(killer, [&] {
            const WeaponData* weapon = ObjectManager::GetPlayer()->GetMountedWeapon()->_data;
            NetworkManager::SendHit(ObjectManager::FindPlayer(actors[victim]), weapon->_power,
                                    false, actors[killer], weapon->_id);
        });
    }

    PlayWorld<N> w;
    std::array<int32_t, N> actors{};
};

NotificationUI* KillNotice() {
    IngameUI* hud = IngameUI::Current();
    NotificationUI* notice = hud ? hud->_killUI.get() : nullptr;
    return notice && notice->gameObject()->activeSelf() ? notice : nullptr;
}

MessageKillCellUI* NewestKillLine() {
    MessageUI* log = MessageUI::Current();
    if (!log || log->Cells().empty()) return nullptr;
    return log->Cells().front()->GetComponent<MessageKillCellUI>();
}

// The emoticon bubble over a character, when one shows.
IngameEmoticonUI* Bubble(Player* p) {
    for (IngameEmoticonUI* b : p->gameObject()->GetComponentsInChildren<IngameEmoticonUI>(false))
        return b;
    return nullptr;
}

void TapOn(const engine::GameObject* go) {
    engine::Input::InjectTap(go->GetComponent<engine::RectTransform>()->screenRect().center(), 0);
}

TEST(MatchPanels, AKillShowsTheKillersNoticeAndTheKillLineOnEveryClient) {
    Panels<3> p;
    ASSERT_TRUE(p.Start());
    const std::string nameA = p.w.In(A, [] { return ObjectManager::GetPlayer()->GetNickName(); });
    const std::string nameB = p.w.In(B, [] { return ObjectManager::GetPlayer()->GetNickName(); });
    p.Kill(A, B);
    ASSERT_TRUE(
        p.w.rig.StepUntil([&] { return p.w.In(A, [] { return KillNotice() != nullptr; }); }, 60));
    p.w.In(A, [] {
        std::string expected = StringManager::GetString("kill_count");
        ReplacePlaceholder(expected, "[a]", "1");
        EXPECT_EQ(KillNotice()->_notiText->text(), expected);
    });
    for (size_t i : {B, C}) EXPECT_FALSE(p.w.In(i, [] { return KillNotice() != nullptr; })) << i;
    for (size_t i : {A, B, C})
        p.w.In(i, [&] {
            MessageKillCellUI* line = NewestKillLine();
            ASSERT_NE(line, nullptr) << i;
            EXPECT_EQ(line->_info->text(), nameA) << i;
            EXPECT_NE(line->_title->text().find(nameB), std::string::npos) << i;
            EXPECT_EQ(MessageUI::Current()->Cells().size(), 1u) << i;
        });
}

TEST(MatchPanels, AChickenPickUpIsToldAsOnesOwnATeamMatesOrAnEnemys) {
    Panels<3> p;
    ASSERT_TRUE(p.Start());
    // B and C on one side, A on the other, alike on every client.
    const std::array<int, 3> teams = {1, 2, 2};
    for (size_t i : {A, B, C})
        for (size_t j : {A, B, C}) p.w.In(i, [&] { p.Copy(i, j)->SetTeamNumber(teams[j]); });
    p.w.In(B, [] {
        ObjectManager::GetPlayer()->PickupWeapon(DataManager::GetWeaponData("Chicken"), 1);
    });
    p.w.rig.Step(10);
    const std::array<const char*, 3> told = {"enemy_chicken", "my_chicken", "team_chicken"};
    for (size_t i : {A, B, C})
        p.w.In(i, [&] {
            ASSERT_TRUE(p.Copy(i, B)->HaveChicken()) << i;
            NotificationUI* notice = PlayScene::Current()->_chickenNotificationUI.get();
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->gameObject()->activeSelf()) << i;
            EXPECT_EQ(notice->_notiText->text(), StringManager::GetString(told[i])) << i;
        });
    // The notice goes after its two seconds.
    p.w.rig.Step(130);
    EXPECT_FALSE(p.w.In(A, [] {
        return PlayScene::Current()->_chickenNotificationUI->gameObject()->activeSelf();
    }));
}

TEST(MatchPanels, AnEmoticonBubblesOverItsSenderOnlyFromItsOwnerAndNotOnceOnTheShip) {
    Panels<2> p;
    ASSERT_TRUE(p.Start());
    p.w.In(A, [] { NetworkManager::SendEmoticon(2); });
    p.w.rig.Step(3);
    for (size_t i : {A, B})
        p.w.In(i, [&] {
            IngameEmoticonUI* bubble = Bubble(p.Copy(i, A));
            ASSERT_NE(bubble, nullptr) << i;
            EXPECT_NEAR(bubble->transform()->localPosition().y, IngameEmoticonUI::HEIGHT, 0.5f);
        });
    // Gone two seconds after it came.
    p.w.rig.Step(125);
    for (size_t i : {A, B}) EXPECT_EQ(p.w.In(i, [&] { return Bubble(p.Copy(i, A)); }), nullptr);

    // B's client speaking through A's character: no bubble anywhere.
    p.w.In(B, [&] {
        p.Copy(B, A)->GetView()->RPC(rpc::RpcEmoticon, relay::RpcTarget::All(), int32_t{2});
    });
    p.w.rig.Step(3);
    for (size_t i : {A, B}) EXPECT_EQ(p.w.In(i, [&] { return Bubble(p.Copy(i, A)); }), nullptr);

    // Gone on the ship: the others are told by the leave notice, and no
    // bubble shows.
    for (size_t i : {A, B}) p.w.In(i, [&] { p.Copy(i, A)->CharaceterLeave(nullptr); });
    p.w.In(A, [] { NetworkManager::SendEmoticon(2); });
    p.w.rig.Step(3);
    auto leaveNotice = [] {
        NotificationUI* notice = PlayScene::Current()->_leaveNotificationUI.get();
        return notice->gameObject()->activeSelf() ? notice : nullptr;
    };
    p.w.In(B, [&] {
        NotificationUI* notice = leaveNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(Bubble(p.Copy(B, A)), nullptr);
    });
    p.w.In(A, [&] {
        EXPECT_EQ(leaveNotice(), nullptr);
        EXPECT_EQ(Bubble(p.Copy(A, A)), nullptr);
    });
}

// The human display follows the player: items taken, the heal preview when
// a hit lands during a heal, and a new life after a coin revive.
TEST(MatchPanels, TheDisplayFollowsTheInventoryADamageDuringAHealAndARevive) {
    Panels<2> p;
    ASSERT_TRUE(p.Start());
    p.w.In(B, [] {
        IngameUI* hud = IngameUI::Current();
        ASSERT_TRUE(hud->gameObject()->activeSelf());
        ObjectManager::AddInventory(INVENTORY::HEAL, 2);
        EXPECT_EQ(hud->_healText->text(), "2");
        // A heal cast at 90 of 100 would restore the 10 missing.
        ObjectManager::GetPlayer()->SetCurrentHP(90.0f);
        hud->UseItem(INVENTORY::HEAL);
        ASSERT_TRUE(hud->IsItemCasting());
        ASSERT_NE(PlayerHPBarUI::Current(), nullptr);
        EXPECT_TRUE(PlayerHPBarUI::Current()->gameObject()->activeInHierarchy());
        EXPECT_FLOAT_EQ(PlayerHPBarUI::Current()->GetWaitHpRecovery(), 10.0f);
    });
    p.w.rig.Step(3);
    p.w.In(A, [&] {
        const WeaponData* weapon = ObjectManager::GetPlayer()->GetMountedWeapon()->_data;
        NetworkManager::SendHit(ObjectManager::FindPlayer(p.actors[B]), weapon->_power, false,
                                p.actors[A], weapon->_id);
    });
    p.w.rig.Step(3);
    p.w.In(B, [] {
        const float hp = ObjectManager::GetPlayer()->GetCurrentHP();
        ASSERT_LT(hp, 90.0f);
        ASSERT_TRUE(IngameUI::Current()->IsItemCasting());
        // Half the maximum at most, and never past it.
        EXPECT_FLOAT_EQ(PlayerHPBarUI::Current()->GetWaitHpRecovery(),
                        std::min(100.0f - hp, 50.0f));
    });

    // A life ended in single-shot mode comes back in automatic mode, with
    // the display up again.
    p.w.In(B, [] {
        IngameUI::Current()->SingleShot();
        UserManager::SetFood(1000);
    });
    p.Kill(A, B);
    ASSERT_TRUE(p.w.rig.StepUntil(
        [&] { return p.w.In(B, [] { return PlayScene::Current()->ResultUIActive(); }); }, 180));
    p.w.rig.Step(2);
    p.w.In(B, [] {
        EXPECT_FALSE(IngameUI::Current()->gameObject()->activeSelf());
        TapOn(PlayScene::GetResultUI()->_rebirth.get());
    });
    // He comes back through the start prompt, as at the start.
    ASSERT_TRUE(p.w.rig.StepUntil(
        [&] {
            return p.w.In(B, [] {
                StartPositionUI* prompt = PlayScene::Current()->_startPositionUI.get();
                return ObjectManager::GetPlayer()->IsLive() && prompt->gameObject()->activeSelf();
            });
        },
        30));
    p.w.In(B, [] { PlayScene::Current()->_startPositionUI->OnClickOK(); });
    p.w.rig.Step(3);
    p.w.In(B, [] {
        EXPECT_FALSE(PlayScene::Current()->ResultUIActive());
        IngameUI* hud = IngameUI::Current();
        EXPECT_TRUE(hud->gameObject()->activeSelf());
        EXPECT_TRUE(hud->IsAutoShot());
        EXPECT_TRUE(hud->_autoShotOn->activeSelf());
    });
}

// A life ended by another player: the result screen opens once, commits the
// match once, tells who killed and what the league did, takes the killer's
// and the player's own emoticons, and closes to the lobby.
TEST(MatchPanels, ALifeEndsInTheResultScreenWhichCommitsOnceAndGoesToTheLobby) {
    Panels<2> p;
    ASSERT_TRUE(p.Start());
    auto profile = [&] {
        return p.w.In(B, [] {
            return std::array<int64_t, 4>{UserManager::GetPlayCount(), UserManager::GetKillCount(),
                                          UserManager::GetExp(MAIN_MODE::SOLO),
                                          UserManager::GetFood()};
        });
    };
    p.w.In(B, [] {
        ObjectManager::GetPlayer()->AddKillPlayerCount(2);
        PlayManager::AddFood(30);
    });
    const std::array<int64_t, 4> before = profile();
    const std::string nameA = p.w.In(A, [] { return ObjectManager::GetPlayer()->GetNickName(); });
    p.Kill(A, B);
    auto resultOpen = [&] {
        return p.w.In(B, [] { return PlayScene::Current()->ResultUIActive(); });
    };
    ASSERT_TRUE(p.w.rig.StepUntil(resultOpen, 180));
    ResultUI* screen = p.w.In(B, [] { return PlayScene::GetResultUI(); });
    ASSERT_TRUE(p.w.In(B, [&] { return screen->gameObject()->activeSelf(); }));

    const std::array<int64_t, 4> committed = profile();
    EXPECT_EQ(committed[0], before[0] + 1);
    EXPECT_EQ(committed[1], before[1] + 2);
    const int added = p.w.In(B, [&] { return screen->GetAddedLeaguePoint(); });
    EXPECT_EQ(committed[2], before[2] + added);
    EXPECT_GE(committed[3], before[3] + 30);
    p.w.In(B, [&] {
        std::string title = StringManager::GetString("result_title");
        ReplacePlaceholder(title, "[a]", nameA);
        EXPECT_EQ(screen->_deathCertificateUI->_title->text(), title);
        EXPECT_EQ(screen->_deathCertificateUI->_info->text(),
                  StringManager::GetString("died_player"));
        EXPECT_EQ(screen->_leagueChangeUI->_leaguePoint->text(),
                  Util::IntToCommaString(UserManager::GetExp(MAIN_MODE::SOLO)));
        EXPECT_EQ(screen->_leagueChangeUI->_addLeaguePoint->text(),
                  added == 0 ? "" : std::to_string(added < 0 ? -added : added));
    });

    // The killer's emoticon and B's own reach their slots on B's screen.
    p.w.In(A, [] { NetworkManager::SendEmoticon(2); });
    p.w.In(B, [] { NetworkManager::SendEmoticon(3); });
    p.w.rig.Step(3);
    p.w.In(B, [&] {
        ASSERT_TRUE(screen->_enemyEmoji->gameObject()->activeSelf());
        EXPECT_EQ(screen->_enemyEmoji->GetData()->_id, 2);
        ASSERT_TRUE(screen->_playerEmoji->gameObject()->activeSelf());
        EXPECT_EQ(screen->_playerEmoji->GetData()->_id, 3);
    });

    // Frames later nothing is committed again; the close opens after its wait.
    ASSERT_TRUE(
        p.w.rig.StepUntil([&] { return p.w.In(B, [&] { return screen->_close->interactable(); }); },
                          static_cast<int>(ResultUI::CLOSE_WAIT * 60) + 10));
    EXPECT_EQ(profile(), committed);
    p.w.In(B, [&] { TapOn(screen->_close->gameObject()); });
    ASSERT_TRUE(p.w.rig.StepUntil([&] { return p.w.SceneName(B) == "LobbyScene"; }, 30));
    EXPECT_EQ(profile(), committed);
}

}  // namespace
}  // namespace playtest
