// The character frame: one local player walking and turning under the
// stick, with the follow camera, plus N copies of other players following
// their owners' streams (a state every fourth frame, as the 15 Hz stream
// arrives at 60 frames a second). Reported as CPU time per character per
// frame, the whole engine frame included (physics, animators, sequences).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "combat/combat_templates.h"
#include "combat/main_camera.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/load_game_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

namespace {

engine::EngineConfig BenchConfig() {
    engine::Log::SetDebugEnabled(false);
    engine::EngineConfig c;
    c.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    c.device.dataFolder = std::filesystem::temp_directory_path();
    // Each Step covers the same 1/60 s of game time however fast the CPU is, so runs stay
    // comparable.
    c.fixedStep = 1.0 / 60.0;
    return c;
}

engine::Template* PlayerTemplate() {
    return engine::Resources::Load<engine::Template>("Prefab/Player");
}

// A state as the owner's client would stream it, stamped with its clock.
relay::ValueArray State(double at, const glm::vec3& position, float yaw) {
    // The order is the stream's layout: time, position, rotation. The yaw is in radians about the
    // y axis.
    return {relay::Value(at), relay::Value(position),
            relay::Value(glm::angleAxis(yaw, glm::vec3(0, 1, 0)))};
}

// Builds the ground, camera, local player and copies once, outside the timed loop; each iteration
// then feeds the copies their states, moves the local player and steps the engine once.
void BM_CharacterFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    engine::Engine eng(BenchConfig());
    std::string error;
    if (!LoadGameData(&error)) {
        state.SkipWithError(error.c_str());
        // Returns before the timed loop, because nothing below can run without the game data.
        return;
    }
    ResourceManager::Initialize();
    SoundManager::Initialize();
    RegisterCombatTemplates();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::kGround);
    // A box one unit high centred at -0.5 has its top at height 0, where the copies are placed.
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    auto* registry = engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    registry->_camera =
        engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/MainCamera"))
            ->GetComponent<MainCamera>();

    Player* local = engine::Instantiate(PlayerTemplate())->GetComponent<Player>();
    ObjectManager::AdoptLocalPlayer(local);
    std::vector<NetworkView*> views;
    for (int i = 0; i < copies; ++i) {
        // Rows of ten, four units apart: copy 13 is in column 3 of row 1, so it stands at x 12, z
        // 8.
        const glm::vec3 at{static_cast<float>(i % 10) * 4.0f, 0.0f,
                           static_cast<float>(i / 10) * 4.0f + 4.0f};
        engine::GameObject* o = engine::Instantiate(PlayerTemplate(), at);
        relay::NetworkObject object;
        // Owners count from 2, so copy 0 has owner 2 and view id 2001, and copy 49 has owner 51
        // and view id 51001. The ids stay distinct.
        object.viewId = (i + 2) * 1000 + 1;
        object.owner = i + 2;
        object.path = "Prefab/Player";
        object.position = at;
        auto* view = o->GetComponent<NetworkView>();
        view->Bind(object);
        views.push_back(view);
    }
    // Keeps the one-off cost of the first frame out of the measured time.
    eng.Step();  // first frames

    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const double t = engine::Time::timeAsDouble();
        // The counter is raised first, so states go out on iterations 4, 8, 12 and so on: 60 / 4 =
        // 15 a second.
        if (frame % 4 == 0) {
            for (size_t i = 0; i < views.size(); ++i) {
                // Adding the index puts the copies at different points of their circles, so they
                // don't all move alike.
                const float phase = static_cast<float>(t) + static_cast<float>(i);
                // Must match the placement above, or a copy would be streamed to a spot far from
                // where it was created.
                const glm::vec3 base{static_cast<float>(i % 10) * 4.0f, 0.0f,
                                     static_cast<float>(i / 10) * 4.0f + 4.0f};
                views[i]->ReceiveStream(
                    State(t, base + glm::vec3(std::sin(phase), 0.0f, std::cos(phase)), phase));
            }
        }
        ObjectManager::PlayerMove({0.0f, 0.0f, 1.0f}, 1.0f);
        eng.Step();
    }
    // The rate and invert flags together give seconds of CPU time divided by character frames.
    // With 50 copies, 1000 iterations make 51000 character frames, so 0.51 s comes out as 10
    // microseconds each. The 1 added is the local player.
    state.counters["per_character"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (copies + 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Each Arg is a number of copies, so the runs hold 7, 21 and 51 characters.
BENCHMARK(BM_CharacterFrame)->Arg(6)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
