/*
 * Joins relay clients to a ServerCore by direct calls, with no socket between them. A client's
 * connect, send or disconnect enters the core before the call returns; what the core sends or
 * closes comes back through the ServerOutput methods, which look up the Link by connection id in
 * links_ and append to its queue. Poll ticks the core and then empties that queue. While the
 * network lives, a nonzero id_ means the link is registered in links_.
 */
#include "platform/relay/in_process_network.h"

namespace relay {

class InProcessNetwork::Link : public ClientTransport {
public:
    explicit Link(InProcessNetwork& net) : net_(net) {}
    ~Link() override { Reset(); }

    bool Connect(const std::string&, uint16_t) override {
        Reset();
        id_ = net_.next_++;
        net_.links_[id_] = this;
        pending_.push_back({EventKind::Connected, Channel::Reliable, {}, DisconnectCause::None});
        // By now the link is registered and Connected is queued, so anything the core sends from
        // inside OnConnect finds this link and is polled after Connected.
        net_.core_.OnConnect(id_);
        return true;
    }
    bool Send(Channel channel, std::span<const uint8_t> bytes) override {
        if (id_ == 0) return false;
        ConnId id = id_;
        net_.core_.OnReceive(id, channel, bytes);
        return true;
    }
    void Disconnect() override {
        if (id_ == 0) return;
        ConnId id = id_;
        // Detached before the core is told, so nothing it sends while handling OnDisconnect
        // reaches this link; id keeps the number that Detach zeroes.
        Detach();
        net_.core_.OnDisconnect(id);
        pending_.push_back({EventKind::Disconnected, Channel::Reliable, {}, DisconnectCause::None});
    }
    void Reset() override {
        if (id_ == 0) {
            pending_.clear();
            return;
        }
        ConnId id = id_;
        Detach();
        pending_.clear();
        net_.core_.OnDisconnect(id);
    }
    void Poll(std::vector<Event>& out) override {
        net_.core_.Tick();
        while (!pending_.empty()) {
            out.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
    }
    void Flush() override {}

    void Deliver(Channel channel, std::span<const uint8_t> bytes) {
        pending_.push_back({EventKind::Received, channel, Bytes(bytes.begin(), bytes.end()),
                            DisconnectCause::None});
    }
    void ClosedByServer(DisconnectCause cause) {
        Detach();
        pending_.push_back({EventKind::Disconnected, Channel::Reliable, {}, cause});
    }
    void Orphan() { id_ = 0; }

private:
    void Detach() {
        net_.links_.erase(id_);
        id_ = 0;
    }
    InProcessNetwork& net_;
    ConnId id_ = 0;
    std::deque<Event> pending_;
};

InProcessNetwork::InProcessNetwork(ServerConfig config, ServerClock clock)
    : core_(std::move(config), *this, std::move(clock)) {}

InProcessNetwork::~InProcessNetwork() {
    // With id_ zero, a link destroyed later returns from Reset before it touches net_.
    for (auto& [id, link] : links_) link->Orphan();
}

std::unique_ptr<ClientTransport> InProcessNetwork::NewTransport() {
    return std::make_unique<Link>(*this);
}

void InProcessNetwork::Send(std::span<const ConnId> to, Channel channel,
                            std::span<const uint8_t> bytes) {
    for (ConnId id : to) {
        auto it = links_.find(id);
        if (it != links_.end()) it->second->Deliver(channel, bytes);
    }
}

void InProcessNetwork::Close(ConnId conn, DisconnectCause cause) {
    auto it = links_.find(conn);
    if (it != links_.end()) it->second->ClosedByServer(cause);
}

}  // namespace relay
