#include "match/network_stream.h"

#include <gtest/gtest.h>

#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/relay_events.h"
#include "platform/core/game_object.h"
#include "platform/relay/client_types.h"
#include "tests/support/engine_harness.h"
#include "tests/support/vector_expect.h"

namespace {

StreamPose At(float x) {
    return StreamPose{{x, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0)};
}

TEST(StreamFollower, ShowsTheOwnerOneIntervalBehind) {
    StreamFollower f(0.1);
    EXPECT_FALSE(f.Sample(0.0));
    // The sender's clock runs 100 s ahead of ours; the first state came at once.
    f.Push(100.0, 0.0, At(0));
    f.Push(100.1, 0.1, At(1));
    f.Push(100.2, 0.2, At(2));
    struct Case {
        double now;
        float x;
    };
    const Case cases[] = {
        {0.05, 0.0f},               // before the first state: held there
        {0.15, 0.5f},               // half way between the first two
        {0.25, 1.5f}, {0.3, 2.0f},  // at the newest state
        {5.0, 2.0f},                // and held there, never beyond
    };
    for (const Case& c : cases)
        testsupport::ExpectNear(f.Sample(c.now)->position, At(c.x).position);

    // A late state learns nothing; the smallest gap is the offset.
    f.Push(100.3, 0.35, At(3));
    testsupport::ExpectNear(f.Sample(0.35)->position, At(2.5f).position);
}

TEST(StreamFollower, DropsOldOrRepeatedStatesAndForgetsOnClear) {
    StreamFollower f(0.0);
    f.Push(1.0, 1.0, At(1));
    f.Push(2.0, 2.0, At(2));
    f.Push(1.5, 2.1, At(99));  // out of order
    f.Push(2.0, 2.2, At(98));  // a repeat
    testsupport::ExpectNear(f.Sample(10.0)->position, At(2).position);
    testsupport::ExpectNear(f.Sample(1.5)->position, At(1.5f).position);
    f.Clear();
    EXPECT_TRUE(f.Empty());
    // A new sender with another clock starts afresh.
    f.Push(500.0, 3.0, At(7));
    testsupport::ExpectNear(f.Sample(3.0)->position, At(7).position);
}

// A component that streams one number and counts what it is given.
class Counter : public engine::Behaviour, public NetworkObserved {
public:
    float value = 0.0f;
    bool resting = false;
    std::vector<std::pair<float, double>> got;
    void OnStreamWrite(relay::ValueArray& out) override { out.emplace_back(value); }
    void OnStreamRead(const relay::ValueArray& in, double sentAt) override {
        if (!in.empty() && in[0].IsFloat()) got.emplace_back(in[0].AsFloat(), sentAt);
    }
    bool HasStreamChange() const override { return resting; }
};

TEST(NetworkView, StreamsAtItsRateAndOnceMoreOnComingToRest) {
    testsupport::EngineHarness h;
    auto* o = engine::GameObject::Create("Streamed");
    auto* view = o->AddComponent<NetworkView>();
    relay::NetworkObject object;
    object.viewId = 1001;
    view->Bind(object);
    auto* c = o->AddComponent<Counter>();
    view->SetObserved(c);

    relay::ValueArray out;
    const double interval = 0.25;
    auto sends = [&](double from, double to) {
        std::vector<double> at;
        for (double t = from; t < to - 1e-9; t += 0.05)
            if (view->TakeStreamState(t, interval, out)) at.push_back(t);
        return at;
    };
    const std::vector<double> steady = sends(0.0, 1.0);
    ASSERT_EQ(steady.size(), 4u);
    EXPECT_NEAR(steady[1], 0.25, 1e-9);
    // Coming to rest sends at once and keeps the ticks where they were.
    c->resting = true;
    EXPECT_TRUE(view->TakeStreamState(0.97, interval, out));
    c->resting = false;
    EXPECT_FALSE(view->TakeStreamState(0.98, interval, out));
    EXPECT_TRUE(view->TakeStreamState(1.0 + 1e-9, interval, out));
    // After a long pause the next tick counts from now, not a burst.
    EXPECT_TRUE(view->TakeStreamState(10.0, interval, out));
    EXPECT_FALSE(view->TakeStreamState(10.1, interval, out));

    // What comes out is the sender's clock, then the component's values;
    // a copy passes exactly that on.
    c->value = 4.5f;
    ASSERT_TRUE(view->TakeStreamState(20.0, interval, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], relay::Value(20.0));
    view->ReceiveStream(out);
    ASSERT_EQ(c->got.size(), 1u);
    EXPECT_EQ(c->got[0], (std::pair<float, double>{4.5f, 20.0}));
    // A payload without the clock is not a state.
    view->ReceiveStream({relay::Value(1.0f)});
    view->ReceiveStream({});
    EXPECT_EQ(c->got.size(), 1u);
}

// Told when the view's owner changes.
class OwnerWatch : public engine::Behaviour, public NetworkOwnershipListener {
public:
    std::vector<std::pair<int32_t, int32_t>> changes;
    void OnOwnershipChanged(int32_t owner, int32_t previous) override {
        changes.emplace_back(owner, previous);
    }
};

TEST(NetworkView, OwnershipChangesReachEveryListenerOfTheObject) {
    testsupport::EngineHarness h;
    auto* o = engine::GameObject::Create("RoomObject");
    auto* view = o->AddComponent<NetworkView>();
    view->Bind(relay::NetworkObject{});
    auto* a = o->AddComponent<OwnerWatch>();
    auto* b = o->AddComponent<OwnerWatch>();
    view->ChangeOwner(3);
    view->ChangeOwner(3);  // no change, no event
    view->ChangeOwner(0);
    const std::vector<std::pair<int32_t, int32_t>> expected{{3, 0}, {0, 3}};
    EXPECT_EQ(a->changes, expected);
    EXPECT_EQ(b->changes, expected);
    EXPECT_EQ(view->GetOwnerID(), 0);
}

TEST(ServerTime, ElapsedSecondsCarryTheWrapOfTheRelayClock) {
    struct Case {
        uint32_t nowMs;
        double then;
        double elapsed;
    };
    const Case cases[] = {
        {5000, 2.0, 3.0},
        {500, 4294967.0, 0.796},  // the clock wrapped since
        {0, 4294967.295, 0.001},
        {4294967295u, 0.0, 4294967.295},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NetworkManager::ServerSecondsBetween(c.nowMs, c.then), c.elapsed, 1e-6)
            << c.nowMs << " " << c.then;
}

TEST(RelayEvents, EveryLiveSubscriberHearsAndSubscriptionsEndWithTheirOwner) {
    testsupport::EngineHarness h;
    auto* scene = engine::GameObject::Create("Scene");
    auto* mine = engine::GameObject::Create("Mine");
    std::vector<std::string> heard;
    RelayEvents::SubscribePlayerLeft(scene, [&](const relay::Player& p) {
        heard.push_back("scene " + p.nickname);
        // Subscribing while an event runs counts from the next event.
        RelayEvents::SubscribePlayerLeft(scene,
                                         [&](const relay::Player&) { heard.push_back("late"); });
    });
    RelayEvents::SubscribePlayerLeft(
        mine, [&](const relay::Player& p) { heard.push_back("mine " + p.nickname); });
    RelayEvents::SubscribeDisconnected(mine, [&] { heard.push_back("gone"); });
    RelayEvents::SubscribePlayerLeft(nullptr,
                                     [&](const relay::Player&) { heard.push_back("nobody"); });

    relay::Player ann;
    ann.nickname = "Ann";
    RelayEvents::PlayerLeft(ann);
    EXPECT_EQ(heard, (std::vector<std::string>{"scene Ann", "mine Ann"}));

    engine::Destroy(mine);
    h.Step();
    heard.clear();
    RelayEvents::PlayerLeft(ann);
    RelayEvents::Disconnected();
    EXPECT_EQ(heard, (std::vector<std::string>{"scene Ann", "late"}));
}

}  // namespace
