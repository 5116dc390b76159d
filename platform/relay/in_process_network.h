#pragma once
// A relay server core and any number of client transports in one process,
// without sockets: what a client sends reaches the core at once, what the
// core sends waits for the client's next poll. For tests of code that uses
// the relay client (deterministic, no ports). The network must outlive its
// transports.

#include "platform/relay/client_transport.h"
#include "platform/relay/server_core.h"

#include <deque>
#include <map>
#include <memory>

namespace relay {

class InProcessNetwork : public ServerOutput {
public:
    explicit InProcessNetwork(ServerConfig config, ServerClock clock = ServerClock::System());
    ~InProcessNetwork() override;

    std::unique_ptr<ClientTransport> NewTransport();
    ServerCore& core() { return core_; }

    // ServerOutput
    void Send(std::span<const ConnId> to, Channel channel, std::span<const uint8_t> bytes) override;
    void Close(ConnId conn, DisconnectCause cause) override;

    class Link;

private:
    friend class Link;
    ServerCore core_;
    ConnId next_ = 1;
    std::map<ConnId, Link*> links_;
};

}  // namespace relay
