#pragma once
// Whole game clients started the way the program starts them, from
// "LogoScene" on their own fresh save folders, against one real backend on
// loopback and one in-process relay that checks the backend's tickets.
// Clients are stepped round-robin, each inside its engine's scope; the
// backend answers on its own threads, so the helpers run on real time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "match/network_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/relay/in_process_network.h"
#include "platform/services/service_endpoints.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "scenes/game_start.h"
#include "scenes/scenes.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_backend.h"

namespace scenetest {

class Device {
public:
    template <typename F>
    decltype(auto) Do(F&& f) {
        engine::EngineScope scope(h->engine());
        return std::forward<F>(f)();
    }

    Device(const std::string& backendUrl, relay::InProcessNetwork& net) {
        testsupport::HarnessOptions o;
        o.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
        h = std::make_unique<testsupport::EngineHarness>(o);
        Do([&] {
            services::ServiceEndpoints ep;
            ep.relay = relay::Endpoint{"in-process", 1};
            ep.backendUrl = backendUrl;
            services::ServiceEndpoints::Set(ep);
            std::string error;
            ASSERT_TRUE(LoadGame(&error)) << error;
            RegisterScenes();
            NetworkManager::SetTransportFactory(
                [&net](const relay::ClientSettings&) { return net.NewTransport(); });
        });
    }

    void Launch() {
        Do([] { engine::SceneManager::LoadScene(kFirstScene); });
    }
    std::string SceneName() {
        return Do([] {
            const engine::Scene* s = engine::Engine::Current().world().activeScene();
            return s ? s->name() : std::string();
        });
    }
    // A tap on the centre of the named object, as a finger would.
    bool Tap(const std::string& name) {
        return Do([&] {
            engine::GameObject* go = engine::GameObject::Find(name);
            if (!go) return false;
            auto corners = engine::RectTransform::Of(*go)->GetWorldCorners();
            engine::Input::InjectTap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
            return true;
        });
    }
    const std::filesystem::path& saveDir() const { return h->saveDir(); }

    std::unique_ptr<testsupport::EngineHarness> h;
};

class SceneWorld : public ::testing::Test {
protected:
    SceneWorld() : net(RelayConfig(server.key())) {}

    static relay::ServerConfig RelayConfig(const ticket::Key& key) {
        relay::ServerConfig config;
        config.ticketKey = key;
        config.limits.lobbyUpdateIntervalMs = 0;
        config.limits.peerTimeoutMs = 60000;
        return config;
    }

    Device& NewDevice() {
        devices.push_back(std::make_unique<Device>(server.url(), net));
        return *devices.back();
    }

    // Steps every device until cond holds, for at most `seconds` of real time.
    bool Until(const std::function<bool()>& cond, double seconds = 15.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (auto& d : devices) d->h->Step();
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Settle(double seconds = 0.3) {
        Until([] { return false; }, seconds);
    }

    testsupport::TestBackend server;
    relay::InProcessNetwork net;
    std::vector<std::unique_ptr<Device>> devices;
};

}  // namespace scenetest
