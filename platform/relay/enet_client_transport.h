#pragma once
// The client's transport over ENet: one host with one peer, polled with a
// zero timeout from Client::Service().

#include "platform/relay/client.h"
#include "platform/relay/client_transport.h"

#include <memory>

namespace relay {

std::unique_ptr<ClientTransport> MakeEnetTransport(const ClientSettings& settings);

// A client over ENet with the given settings.
std::unique_ptr<Client> MakeEnetClient(const ClientSettings& settings);

}  // namespace relay
