#pragma once
// The in-match displays on a headless engine with the shipped design data,
// a new profile, the match counters of a solo match, an event system for
// injected touches and a fake local player in a fake match.

#include <gtest/gtest.h>

#include <string>

#include "foundation/data/load_game_data.h"
#include "foundation/options/option_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_templates.h"
#include "hud/hud_templates.h"
#include "match/play_manager.h"
#include "platform/core/resources.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"
#include "tests/hud/hud_fakes.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/engine_harness.h"

namespace hudtest {

// Calls a function every frame, as the play scene's controller does.
class FrameDriver : public engine::Behaviour {
public:
    std::function<void()> each;
    void Update() override {
        if (each) each();
    }
};

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadGameData(&error)) << error;
        RegisterPopupTemplates();
        RegisterHudTemplates();
        profiletest::StartManagers();
        OptionManager::Initialize();
        UserManager::Initialize(false);
        UserManager::Clear();
        PlayManager::Initialize();
        PlayManager::SetMode(PLAY_MODE::DEFAULT);
        PlayManager::SetPlayType(PLAY_TYPE::HUMAN);
        PlayManager::New();
        driver = engine::GameObject::Create("Scene")->AddComponent<FrameDriver>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        player.object = engine::GameObject::Create("Player");
        match.player = &player;
    }

    // An instance of a "UI/…" template, switched on.
    engine::GameObject* Spawn(const std::string& path) {
        auto* t = engine::Resources::Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        engine::GameObject* go = engine::Instantiate(t);
        if (go && !go->activeSelf()) go->SetActive(true);
        return go;
    }

    template <typename T>
    T* Find(engine::GameObject* root, const std::string& name) {
        engine::Transform* t = root->transform()->FindDeep(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    static glm::vec2 ScreenCentre(const engine::GameObject* go) {
        return go->GetComponent<engine::RectTransform>()->screenRect().center();
    }

    // A tap on an element's centre: down one frame, up the next.
    void Tap(const engine::GameObject* go, int finger = 0) {
        engine::Input::InjectTap(ScreenCentre(go), finger);
        h.Step(2);
    }

    static void MountBomb(const char* name) {
        const WeaponData* w = DataManager::GetWeaponData(name);
        ASSERT_NE(w, nullptr) << name;
        WeaponManager::Mount(w->_id);
    }

    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    FakeMatch match;
    FakePlayer player;
    FrameDriver* driver = nullptr;
};

}  // namespace hudtest
