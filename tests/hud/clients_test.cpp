// The displays of two game clients in one process stay each their own.

#include <gtest/gtest.h>

#include "hud/hud_match.h"
#include "hud/ingame_ui.h"
#include "hud/message_ui.h"
#include "hud/pad_ui.h"
#include "platform/core/resources.h"
#include "tests/hud/hud_fakes.h"
#include "tests/support/game_client.h"

namespace {

// Acts on whichever client is current, so it is called only inside a client's Do.
engine::GameObject* Spawn(const char* path) {
    return engine::Instantiate(engine::Resources::Load<engine::Template>(path));
}

TEST(HudClients, EachClientHasItsOwnDisplaysAndItsOwnMatch) {
    testsupport::GameClient a({.nickname = "A"});
    testsupport::GameClient b({.nickname = "B"});
    hudtest::FakePlayer playerA, playerB;
    // The match is created inside Do because its constructor registers it as the current client's
    // match. It keeps a bare pointer to a player on the test's stack, which therefore has to
    // outlive it.
    hudtest::FakeMatch* matchA = a.Do([&] {
        playerA.object = engine::GameObject::Create("Player");
        Spawn("UI/IngameUI");
        Spawn("UI/MessageUI");
        Spawn("UI/PadUI");
        auto* m = new hudtest::FakeMatch;
        m->player = &playerA;
        return m;
    });
    hudtest::FakeMatch* matchB = b.Do([&] {
        playerB.object = engine::GameObject::Create("Player");
        Spawn("UI/IngameUI");
        auto* m = new hudtest::FakeMatch;
        m->player = &playerB;
        return m;
    });
    a.Step();
    b.Step();

    a.Do([&] {
        EXPECT_EQ(HudMatch::Player(), &playerA);
        MessageUI::AddKillMessage(1, "Default_Pistol", 2);
        EXPECT_EQ(MessageUI::Current()->Cells().size(), 1u);
        // This turns automatic fire off for A alone; B must still report it as on, which would
        // fail if the two displays shared state.
        IngameUI::Current()->SingleShot();
    });
    b.Do([&] {
        EXPECT_EQ(HudMatch::Player(), &playerB);
        EXPECT_EQ(MessageUI::Current(), nullptr);  // B has no log
        EXPECT_EQ(PadUI::Current(), nullptr);
        EXPECT_TRUE(IngameUI::Current()->IsAutoShot());
    });
    a.Do([&] { EXPECT_FALSE(IngameUI::Current()->IsAutoShot()); });
    // The destructor unregisters the match only if it is the one currently registered, so each is
    // deleted inside the client that created it.
    a.Do([&] { delete matchA; });
    b.Do([&] { delete matchB; });
}

}  // namespace
