#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;

class Weapon : public engine::Behaviour {};
class Rifle : public Weapon {};
class Shotgun final : public Rifle {};

// A second base, placed after and before the component part so that the
// cast from Component moves the pointer both ways.
class Aimable {
public:
    virtual ~Aimable() = default;
    int aim = 7;
};
class Turret : public engine::Behaviour, public Aimable {};
class Sight : public Aimable, public engine::Behaviour {};

// Lookups answer as dynamic_cast does, the first time and once the answer
// for the class is remembered, whichever class is asked about first.
TEST(ComponentLookup, FindsTheSameAsDynamicCastEveryTime) {
    testsupport::EngineHarness h;
    GameObject* a = GameObject::Create("a");
    Rifle* rifle = a->AddComponent<Rifle>();
    Turret* turret = a->AddComponent<Turret>();
    GameObject* b = GameObject::Create("b");
    Sight* sight = b->AddComponent<Sight>();
    Shotgun* shotgun = b->AddComponent<Shotgun>();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<Weapon>(), rifle);
        EXPECT_EQ(a->GetComponent<Rifle>(), rifle);
        EXPECT_EQ(a->GetComponent<Shotgun>(), nullptr);
        EXPECT_EQ(b->GetComponent<Weapon>(), shotgun);
        EXPECT_EQ(b->GetComponent<Rifle>(), shotgun);
        EXPECT_EQ(b->GetComponent<Shotgun>(), shotgun);

        Aimable* aimed = a->GetComponent<Aimable>();
        EXPECT_EQ(aimed, static_cast<Aimable*>(turret));
        ASSERT_NE(aimed, nullptr);
        EXPECT_EQ(aimed->aim, 7);
        EXPECT_EQ(b->GetComponent<Aimable>(), static_cast<Aimable*>(sight));
        EXPECT_EQ(b->GetComponent<Turret>(), nullptr);
        EXPECT_EQ(b->GetComponent<engine::Behaviour>(), static_cast<engine::Behaviour*>(sight));
        EXPECT_EQ(a->GetComponent<engine::Transform>(), a->transform());
        EXPECT_EQ(a->GetComponent<engine::Component>(), a->transform());

        EXPECT_EQ(a->GetComponents<Weapon>(), std::vector<Weapon*>{rifle});
        EXPECT_EQ(b->GetComponents<Aimable>(), std::vector<Aimable*>{sight});
        EXPECT_EQ(b->GetComponents<engine::Behaviour>().size(), 2u);
        EXPECT_EQ(sight->GetComponent<Weapon>(), shotgun);
    }
}

// Removed components are not found again through a remembered answer.
TEST(ComponentLookup, DestroyedComponentIsGone) {
    testsupport::EngineHarness h;
    GameObject* a = GameObject::Create("a");
    Rifle* rifle = a->AddComponent<Rifle>();
    EXPECT_EQ(a->GetComponent<Weapon>(), rifle);
    engine::Destroy(rifle);
    h.Step();
    EXPECT_EQ(a->GetComponent<Weapon>(), nullptr);
    Shotgun* shotgun = a->AddComponent<Shotgun>();
    EXPECT_EQ(a->GetComponent<Weapon>(), shotgun);
}

}  // namespace
