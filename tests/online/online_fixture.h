#pragma once
// A game client with the shipped data and its managers, logged in to nothing
// yet, against a real backend on loopback (behind a proxy that can refuse
// chosen requests). Requests are answered by the backend's worker threads,
// so the helpers step frames until a condition holds or real time runs out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "online/backend_manager.h"
#include "platform/services/service_endpoints.h"
#include "profile/user_manager.h"
#include "scenes/game_start.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_backend.h"

namespace onlinetest {

using nlohmann::json;

inline testsupport::HarnessOptions ShippedData() {
    testsupport::HarnessOptions o;
    o.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    return o;
}

// One client and its backend.
class World {
public:
    World() : h(ShippedData()) {}

    // The shipped data, the managers and a new player.
    void Start() {
        services::ServiceEndpoints ep;
        ep.backendUrl = server.url();
        services::ServiceEndpoints::Set(ep);
        std::string error;
        ASSERT_TRUE(LoadGame(&error)) << error;
        StartManagers();
        UserManager::Clear();  // a new player with a fresh login id
    }

    // Steps frames until cond holds, for at most `seconds` of real time.
    bool Until(const std::function<bool()>& cond, double seconds = 10.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            h.Step();
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Steps for a while of real time, letting answers that would come arrive.
    void Settle(double seconds = 0.3) {
        Until([] { return false; }, seconds);
    }

    void LogIn() {
        bool done = false, ok = false;
        BackendManager::Login([&](bool success) {
            done = true;
            ok = success;
        });
        ASSERT_TRUE(Until([&] { return done; }));
        ASSERT_TRUE(ok);
    }

    // Another device of the same account (same custom login id), talking to
    // the server directly: logs in and answers the session token.
    std::string OtherDeviceToken(const std::string& customId) {
        json r = Call("POST", "/v1/login/custom",
                      json{{"title_id", "ashfallow"}, {"custom_id", customId}, {"create", true}});
        return r.value("session_token", "");
    }
    json Call(const std::string& method, const std::string& path, const json& body = nullptr,
              const std::string& token = "") {
        httplib::Client c(server.serverUrl());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result r = method == "GET"
                                ? c.Get(path, headers)
                                : c.Post(path, headers, body.dump(), "application/json");
        if (!r) return json();
        json out = json::parse(r->body, nullptr, false);
        out["_status"] = r->status;
        return out;
    }
    json Record(const std::string& token) {
        return Call("GET", "/v1/record", nullptr, token)["data"];
    }

    testsupport::TestBackend server;  // outlives the client's engine
    testsupport::EngineHarness h;
};

class OnlineTest : public ::testing::Test, public World {
protected:
    void SetUp() override { Start(); }
};

}  // namespace onlinetest
