/*
 * Checks the timed sale offers: when one starts, how long it lasts, what ends it early and what
 * the state file e_s.dat keeps. CheckCurrentEvent drives it all from the play count, the wall
 * clock and a random draw, and the tests control each of these. An offer that starts opens a
 * window, which the templates registered in SetUp record by name. Most tests enter the lobby
 * first, then raise the play count, then check.
 */
#include "profile/event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/data_manager.h"
#include "foundation/ui_kit/ui_kit.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "tests/profile/profile_fixture.h"

namespace {

// Notes the name of the window it is on when that window opens.
struct ShownNote : engine::Behaviour {
    // Points at the test's list. The template's builder sets it, and the windows made from the
    // template report there.
    std::vector<std::string>* shown = nullptr;
    void Awake() override { shown->push_back(gameObject()->name()); }
};

using profiletest::ProfileTest;

// Offer 1 (starter): Richking and the AK with pack 11. Regular offers: 2
// (Goody, pack 12), 3 (a pack the shop lacks), 4 (a base weapon, always
// owned), 5 (no items).
constexpr const char* kEvents = R"(<events>
  <event id="1" shop_id="11" skin="package" starter="true"><item type="skin" value="2"/><item type="weapon" value="4101"/></event>
  <event id="2" shop_id="12" skin="package" starter="false"><item type="skin" value="29"/></event>
  <event id="3" shop_id="99" skin="package" starter="false"><item type="skin" value="20"/></event>
  <event id="4" shop_id="12" skin="package" starter="false"><item type="weapon" value="2101"/></event>
  <event id="5" shop_id="12" skin="more_coin" starter="false"/>
</events>)";

class SaleEvents : public ProfileTest {
protected:
    // Hands the fixture the offer table above as the one these tests run on.
    std::string Events() override { return kEvents; }
    void SetUp() override {
        ProfileTest::SetUp();
        // Stand-ins for the lobby's offer windows that note when one is shown.
        for (const char* path : {"UI/StarterEventUI", "UI/PurchaseEventUI"})
            engine::Resources::RegisterTemplate(path, [this](engine::GameObject& r) {
                uikit::MakeScreenCanvas(r);
                r.AddComponent<ShownNote>()->shown = &shown;
            });
    }
    // The lobby's object, through its first frame.
    void EnterLobby() {
        engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
        h.Step();
    }
    // Raises the play count to n rather than adding n, so Plays(4) followed by Plays(5) adds a
    // single play.
    void Plays(int n) {
        while (UserManager::GetPlayCount() < n) UserManager::AddPlayCount();
    }
    // Draws pick the offer at this position among those of the wanted kind.
    void DrawPosition(uint64_t position) {
        // Every draw gives the same number until the next call. The position is captured by value
        // because the function outlives this call.
        engine::Random::source().OverrideForTests([position] { return position; });
    }
    // Compared exactly with stored start times, which needs a clock that stands still unless a
    // test moves it.
    int64_t Now() { return Util::GetSystemTime(); }
    const PurchaseEventData* Offer(int id) { return DataManager::GetPurchaseEventData(id); }

    std::vector<std::string> shown;
};

TEST_F(SaleEvents, TheFirstLobbyWritesAnEmptyStateAndOffersNothing) {
    EnterLobby();
    // Time 0 lies so far back that no waiting time holds up the first offer, and without an id no
    // offer is current.
    EXPECT_EQ(StoredText("e_s.dat"), R"(<save><event time="0"/></save>)");
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaleEvents, TheFifthMatchStartsAStarterOffer) {
    EnterLobby();
    Plays(4);
    // Four plays are one too few for the starter offer.
    EXPECT_FALSE(EventManager::CheckCurrentEvent(true));
    Plays(5);
    EXPECT_FALSE(EventManager::CheckCurrentEvent(false));  // only on a return from a match
    ASSERT_TRUE(EventManager::CheckCurrentEvent(true));
    ASSERT_EQ(EventManager::GetCurrentData(), Offer(1));
    // Starting an offer also looks up its pack, skins and weapons, here pack 11, skin 2 and weapon
    // 4101 from the table above.
    EXPECT_EQ(EventManager::_shopData->_index, 11);
    ASSERT_EQ(EventManager::_skinData->size(), 1u);
    EXPECT_EQ(EventManager::_skinData[0]->_id, 2);
    ASSERT_EQ(EventManager::_weaponData->size(), 1u);
    EXPECT_EQ(EventManager::_weaponData[0]->_id, 4101);
    // The id is in the file while an offer is current. The time is its start, from which both the
    // hour and the twelve hours are counted.
    EXPECT_EQ(StoredText("e_s.dat"),
              "<save><event time=\"" + std::to_string(Now()) + "\" id=\"1\"/></save>");
    EXPECT_EQ(shown, (std::vector<std::string>{"StarterEventUI(Clone)"}));
    EXPECT_EQ(EventManager::GetGapTime(), 0);
}

TEST_F(SaleEvents, AnOfferLastsAnHourAndTheNextWaitsTwelve) {
    EnterLobby();
    Plays(5);
    ASSERT_TRUE(EventManager::CheckCurrentEvent(true));
    // At exactly 3600 seconds the offer still runs, and one second later it is gone.
    // CheckCurrentEvent returns false in both cases, since its result tells whether a new offer
    // started, not whether one is current.
    h.wallClock().AdvanceSeconds(3600);
    EXPECT_FALSE(EventManager::CheckCurrentEvent(true));
    EXPECT_EQ(EventManager::GetCurrentData(), Offer(1));
    h.wallClock().AdvanceSeconds(1);
    EXPECT_FALSE(EventManager::CheckCurrentEvent(true));
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
    // Brings the gap to 43199 seconds, one short of twelve hours. The wait is measured from the
    // start of the old offer, not from its end, so the next second lets a new one begin.
    h.wallClock().AdvanceSeconds(43200 - 3601 - 1);
    EXPECT_FALSE(EventManager::CheckCurrentEvent(true));
    h.wallClock().AdvanceSeconds(1);
    EXPECT_TRUE(EventManager::CheckCurrentEvent(true));
}

TEST_F(SaleEvents, AnOfferThatStartsInTheFutureHasExpired) {
    EnterLobby();
    Plays(5);
    ASSERT_TRUE(EventManager::CheckCurrentEvent(true));
    // The gap is now -600. Taken as merely less than an hour it would keep the offer alive, so a
    // negative gap has to count as expired.
    h.wallClock().AdvanceSeconds(-600);  // the device clock was set back
    EXPECT_FALSE(EventManager::CheckCurrentEvent(false));
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
}

TEST_F(SaleEvents, AnOfferIsCurrentOnlyWhileSellableAndUnowned) {
    // Pack not in the shop, item already owned, no items at all: each makes SetCurrentData end
    // with no offer and with both item lists empty.
    for (int id : {3, 4, 5}) {
        EventManager::SetCurrentData(Offer(id));
        EXPECT_EQ(EventManager::GetCurrentData(), nullptr) << id;
        EXPECT_TRUE(EventManager::_skinData->empty() && EventManager::_weaponData->empty()) << id;
    }
    EnterLobby();
    Plays(5);
    ASSERT_TRUE(EventManager::CheckCurrentEvent(true));
    // One owned item is enough to end the offer, although its weapon 4101 has not been collected.
    SkinManager::Collect(2);  // bought on the skin screen meanwhile
    EventManager::CheckCurrentEvent(false);
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
}

TEST_F(SaleEvents, ARegularOfferFromFifteenPlaysAndAFailedDrawTriesAgain) {
    EnterLobby();
    Plays(15);
    // The regular offers are 2, 3, 4 and 5, so position 1 picks 3 and position 0 picks 2. A failed
    // draw must not store a start time, or the next try would have to wait twelve hours.
    DrawPosition(1);  // offer 3: its pack is not in the shop
    EXPECT_FALSE(EventManager::CheckCurrentEvent(true));
    EXPECT_EQ(StoredText("e_s.dat"), R"(<save><event time="0"/></save>)");  // start time unchanged
    DrawPosition(0);                                                        // offer 2
    ASSERT_TRUE(EventManager::CheckCurrentEvent(true));
    EXPECT_EQ(EventManager::GetCurrentData(), Offer(2));
    EXPECT_EQ(shown, (std::vector<std::string>{"PurchaseEventUI(Clone)"}));
}

TEST_F(SaleEvents, BuyingTheOffersPackGrantsItsItems) {
    EnterLobby();
    Plays(5);
    ASSERT_TRUE(EventManager::CheckCurrentEvent(true));
    const std::string started = StoredText("e_s.dat");
    // Pack 1 is not the pack of the current offer, so the purchase returns null, the offer stays
    // and the file is untouched.
    EXPECT_EQ(EventManager::EventPurchase(DataManager::GetShopData(1)), nullptr);
    EXPECT_EQ(EventManager::GetCurrentData(), Offer(1));
    EXPECT_EQ(StoredText("e_s.dat"), started);

    EXPECT_EQ(EventManager::EventPurchase(DataManager::GetShopData(11)), Offer(1));
    EXPECT_TRUE(SkinManager::IsCollected(2));
    EXPECT_TRUE(WeaponManager::IsCollected(4101));
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
    // The id leaves the file but a time stays, so the wait for the next offer still has a start to
    // count from.
    EXPECT_EQ(StoredText("e_s.dat"),
              "<save><event time=\"" + std::to_string(Now()) + "\"/></save>");
    EXPECT_EQ(UserManager::_saveCount, 0);  // the profile is the caller's to save
}

TEST_F(SaleEvents, TheStateFileIsReadAllOrNothing) {
    // A stored offer whose items were bought meanwhile does not come back.
    ASSERT_TRUE(Util::WriteStringToFile(R"(<save><event time="5" id="1"/></save>)", "e_s.dat"));
    SkinManager::Collect(2);
    EXPECT_TRUE(EventManager::Load());
    EXPECT_EQ(EventManager::GetCurrentData(), nullptr);
    // Dropping the stored offer does not drop its time: 5 is kept and becomes the reference for
    // the checks below.
    EXPECT_EQ(EventManager::GetGapTime(), Now() - 5);

    // The time is readable but the id is no number, so neither may be taken over.
    ASSERT_TRUE(Util::WriteStringToFile(R"(<save><event time="77" id="x"/></save>)", "e_s.dat"));
    testsupport::LogCapture log;
    EXPECT_TRUE(EventManager::Load());
    EXPECT_EQ(EventManager::GetGapTime(), Now() - 5);  // the good time of the bad file is not taken
    EXPECT_TRUE(log.Contains("e_s.dat cannot be read"));

    // Text that is no XML, a document without an event element and the broken raw file below all
    // leave the time at 5, and Load still returns true.
    for (const char* bad : {"not xml", "<save/>"}) {
        ASSERT_TRUE(Util::WriteStringToFile(bad, "e_s.dat"));
        EXPECT_TRUE(EventManager::Load()) << bad;
    }
    ASSERT_TRUE(Util::WriteRawToFile("AF1:broken", "e_s.dat"));
    EXPECT_TRUE(EventManager::Load());
    EXPECT_EQ(EventManager::GetGapTime(), Now() - 5);
}

}  // namespace
