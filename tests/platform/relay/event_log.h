/*
 * Turns client callbacks into text, appended in arrival order to one vector that Take drains and
 * Has searches. RPCs are also kept whole, so a test can inspect arguments that the text leaves
 * out. Optional hooks run after their event is logged, which lets a check inside a callback see
 * the log up to and including that event.
 */
#pragma once
// A listener that writes every relay event as a short line, so tests compare
// whole sequences ("player- 1", "master 2", "destroyed 1001" ...).

#include "platform/relay/client.h"

#include <functional>
#include <string>
#include <vector>

namespace relaytest {

class EventLog : public relay::ClientListener {
public:
    explicit EventLog(relay::Client* client = nullptr) : client_(client) {}

    std::vector<std::string> lines;
    // Take leaves this alone, so calls pile up over the life of the log unless a test clears it.
    std::vector<relay::RpcCall> calls;
    // Extra checks run inside a callback, e.g. what is readable at that moment.
    std::function<void(const relay::Player&)> onPlayerLeft;
    // An unset hook is skipped, so tests assign just the ones they need.
    std::function<void(const relay::RpcCall&)> onRpc;
    std::function<void()> onRoomJoined;

    std::vector<std::string> Take() {
        // A moved-from vector has an unspecified state, so the clear is what guarantees that the
        // next sequence starts empty.
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
    // Compares whole lines: "player- 1" does not match "player- 12". Lines already taken are no
    // longer found.
    bool Has(const std::string& line) const;

    void OnConnected() override { lines.push_back("connected"); }
    void OnConnectFailed(relay::DisconnectCause c) override {
        lines.push_back("connect failed: " + std::string(relay::CauseName(c)));
    }
    void OnConnectionLost(relay::DisconnectCause c) override {
        lines.push_back("lost: " + std::string(relay::CauseName(c)));
    }
    void OnDisconnected() override { lines.push_back("disconnected"); }
    void OnLobbyJoined() override { lines.push_back("lobby"); }
    // Records just the count, so two updates with different rooms but equal size give the same
    // line.
    void OnRoomListUpdated(const std::vector<relay::RoomInfo>& rooms) override {
        lines.push_back("rooms " + std::to_string(rooms.size()));
    }
    void OnRoomCreated() override { lines.push_back("created"); }
    void OnRoomJoined() override {
        lines.push_back("joined");
        if (onRoomJoined) onRoomJoined();
    }
    void OnCreateRoomFailed(int code) override {
        lines.push_back("create failed " + std::to_string(code));
    }
    void OnJoinRoomFailed(int code) override {
        lines.push_back("join failed " + std::to_string(code));
    }
    void OnJoinRandomFailed(int code) override {
        lines.push_back("random failed " + std::to_string(code));
    }
    void OnLeftRoom() override { lines.push_back("left room"); }
    void OnFriendListUpdated(const std::vector<relay::FriendInfo>& f) override {
        lines.push_back("friends " + std::to_string(f.size()));
    }
    void OnPlayerEntered(const relay::Player& p) override {
        lines.push_back("player+ " + std::to_string(p.actor));
    }
    void OnPlayerLeft(const relay::Player& p) override {
        lines.push_back("player- " + std::to_string(p.actor));
        if (onPlayerLeft) onPlayerLeft(p);
    }
    void OnMasterSwitched(const relay::Player& p) override {
        lines.push_back("master " + std::to_string(p.actor));
    }
    void OnRoomPropertiesChanged(const relay::Properties& d) override {
        lines.push_back("room props " + relay::Describe(d));
    }
    void OnPlayerPropertiesChanged(const relay::Player& p, const relay::Properties& d) override {
        lines.push_back("player props " + std::to_string(p.actor) + " " + relay::Describe(d));
    }
    void OnObjectCreated(const relay::NetworkObject& o) override;
    void OnObjectDestroyed(const relay::NetworkObject& o) override {
        lines.push_back("destroyed " + std::to_string(o.viewId));
    }
    // Previous owner first, then the new one: object 1001 passing from 1 to 2 gives "owner 1001
    // 1->2".
    void OnOwnershipChanged(const relay::NetworkObject& o, int32_t previous) override {
        lines.push_back("owner " + std::to_string(o.viewId) + " " + std::to_string(previous) +
                        "->" + std::to_string(o.owner));
    }
    void OnRpc(const relay::RpcCall& c) override;
    void OnStream(const relay::NetworkObject& o, const relay::ValueArray& payload,
                  int32_t sender) override {
        // The payload is wrapped in a Value so that it prints in the same form as the stream part
        // of an "object" line.
        lines.push_back("stream " + std::to_string(o.viewId) + " from " + std::to_string(sender) +
                        " " + relay::Describe(relay::Value(payload)));
    }

private:
    relay::Client* client_;
};

}  // namespace relaytest
