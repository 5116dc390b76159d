#pragma once
// Whole game clients in the real match scenes: each joins a room the way
// the lobby does and loads "PlayScene" (or "TeamPlayScene"), built from the
// shipped map by the real builder. Zombies, bots, item boxes and crates are
// small stand-ins until their own templates exist: a network view with the
// component the registry files. A client's link to the relay can be cut as
// a lost connection would cut it.

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/combat_templates.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/data/records/zombie_data.h"
#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/strings/string_manager.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/relay/client_transport.h"
#include "platform/relay/in_process_network.h"
#include "scenes/play_scene.h"
#include "scenes/play_scene_builder.h"
#include "tests/support/match_rig.h"
#include "world/ai_player.h"
#include "world/drop_box.h"
#include "world/item_box.h"
#include "world/zombie.h"

namespace playtest {

// The relay link of one client, which the test can cut: the relay sees the
// client go at once and the client hears that its connection timed out.
class CuttableLink : public relay::ClientTransport {
public:
    explicit CuttableLink(std::unique_ptr<relay::ClientTransport> inner)
        : inner_(std::move(inner)) {}

    void Cut() {
        inner_->Reset();
        up_ = false;
        lost_.push_back({EventKind::Disconnected,
                         relay::Channel::Reliable,
                         {},
                         relay::DisconnectCause::Timeout});
    }

    bool Connect(const std::string& host, uint16_t port) override {
        up_ = inner_->Connect(host, port);
        return up_;
    }
    bool Send(relay::Channel channel, std::span<const uint8_t> bytes) override {
        return up_ && inner_->Send(channel, bytes);
    }
    void Disconnect() override { inner_->Disconnect(); }
    void Reset() override {
        up_ = false;
        inner_->Reset();
    }
    void Poll(std::vector<Event>& out) override {
        if (up_) inner_->Poll(out);
        while (!lost_.empty()) {
            out.push_back(std::move(lost_.front()));
            lost_.pop_front();
        }
    }
    void Flush() override { inner_->Flush(); }

private:
    std::unique_ptr<relay::ClientTransport> inner_;
    bool up_ = false;
    std::deque<Event> lost_;
};

// Stand-ins for the templates the zombie, bot and field-object work will
// register: what the registry and the spawner need of them.
inline void RegisterStandIns() {
    using engine::GameObject;
    using engine::Resources;
    auto zombie = [](GameObject& r) {
        r.AddComponent<NetworkView>();
        r.AddComponent<Zombie>();
    };
    Resources::RegisterTemplate("Prefab/Zombie", zombie);
    Resources::RegisterTemplate("Prefab/Zombie_Treasure", zombie);
    for (int id = 1; id <= 1000; ++id)
        if (const ZombieData* z = DataManager::GetZombieData(id))
            Resources::RegisterTemplate("Prefab/Zombie_Special_" + std::to_string(z->_id), zombie);
    Resources::RegisterTemplate("Prefab/AIPlayer", [](GameObject& r) {
        BuildCharacter(r, [](GameObject& o) { return o.AddComponent<AIPlayer>(); });
    });
    for (int id = 1; id <= DataManager::GetItemCount(); ++id) {
        const ItemData* item = DataManager::GetItemData(id);
        if (!item) continue;
        Resources::RegisterTemplate("Prefab/Items/" + item->_name, [](GameObject& r) {
            r.AddComponent<NetworkView>();
            r.AddComponent<ItemBox>();
        });
    }
    for (auto [path, type] : {std::pair{"Prefab/Items/DropBox", DROPBOX_TYPE::NONE},
                              std::pair{"Prefab/Items/ChickenBox", DROPBOX_TYPE::CHICKEN}}) {
        const DROPBOX_TYPE kind = type;
        Resources::RegisterTemplate(
            path, [kind](GameObject& r) { r.AddComponent<DropBox>()->_type = kind; });
    }
}

template <size_t N>
class PlayWorld {
public:
    // Without stand-ins the match has only the templates the game registers.
    explicit PlayWorld(PLAY_MODE mode, testsupport::MatchRigOptions options = {},
                       bool standIns = true)
        : rig(WithClients(options)), mode_(mode) {
        for (size_t i = 0; i < N; ++i) {
            relay::InProcessNetwork* net = &rig.relay();
            In(i, [&] {
                PlayManager::SetMode(mode);
                RegisterPlayScenes();
                if (standIns) RegisterStandIns();
                engine::SceneManager::RegisterScene("LobbyScene",
                                                    [] { engine::GameObject::Create("Lobby"); });
                NetworkManager::SetTransportFactory([this, i, net](const relay::ClientSettings&) {
                    auto link = std::make_unique<CuttableLink>(net->NewTransport());
                    links[i] = link.get();
                    return link;
                });
            });
        }
    }

    const char* SceneOfMode() const {
        return mode_ == PLAY_MODE::TEAM_POINT ? "TeamPlayScene" : "PlayScene";
    }

    // Client i joins (or makes) a room as the lobby does and loads the match.
    void Enter(size_t i) {
        In(i, [&] {
            NetworkManager::JoinRoom(0, 0, [this, i](bool ok, int) {
                if (!ok) return;
                joined[i] = true;
                engine::SceneManager::LoadScene(SceneOfMode());
            });
        });
    }
    // Client i plays: in the match scene with its own character.
    bool Playing(size_t i) {
        return In(i, [] { return PlayScene::Current() && ObjectManager::GetPlayer(); });
    }
    bool EnterAll() {
        Enter(0);
        if (!rig.StepUntil([&] { return Playing(0); })) return false;
        for (size_t i = 1; i < N; ++i) Enter(i);
        return rig.StepUntil([&] {
            for (size_t i = 0; i < N; ++i)
                if (!Playing(i)) return false;
            return true;
        });
    }

    std::string SceneName(size_t i) {
        return In(i, [] {
            const engine::Scene* s = engine::Engine::Current().world().activeScene();
            return s ? s->name() : std::string();
        });
    }
    Player* Me(size_t i) {
        return In(i, [] { return ObjectManager::GetPlayer(); });
    }
    int32_t Actor(size_t i) {
        return In(i, [] { return NetworkManager::GetLocalActor(); });
    }
    // Network objects client i has whose template path starts so.
    size_t Objects(size_t i, const std::string& prefix) {
        return In(i, [&] {
            size_t n = 0;
            relay::Client* c = NetworkManager::GetClient();
            if (!c) return n;
            for (const relay::NetworkObject* o : c->Objects())
                if (o->path.rfind(prefix, 0) == 0) ++n;
            return n;
        });
    }
    // The newest shown message popup with that text id, in client i.
    OkCancelUI* Message(size_t i, const char* textId) {
        return In(i, [&]() -> OkCancelUI* {
            const std::string text = StringManager::GetString(textId);
            OkCancelUI* found = nullptr;
            for (OkCancelUI* ui : engine::FindObjectsOfType<OkCancelUI>())
                if (ui->gameObject()->activeInHierarchy() && ui->_msgText &&
                    ui->_msgText->text() == text)
                    found = ui;
            return found;
        });
    }

    template <typename F>
    auto In(size_t i, F&& f) {
        return rig[i].Do(std::forward<F>(f));
    }

    testsupport::MatchRig rig;
    std::array<bool, N> joined{};
    std::array<CuttableLink*, N> links{};

private:
    static testsupport::MatchRigOptions WithClients(testsupport::MatchRigOptions o) {
        o.clients = N;
        // Game time runs far ahead of the real clock here, so a per-second
        // message cap of the real clock would cut a busy match off.
        o.limits.maxMessagesPerSecond = 1000000;
        return o;
    }
    PLAY_MODE mode_;
};

}  // namespace playtest
