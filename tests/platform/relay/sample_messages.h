#pragma once
// One filled-in example of every relay message, for round-trip tests and as
// seeds for the fuzz test.

#include "platform/relay/messages.h"

#include <vector>

namespace relaytest {

std::vector<relay::ClientMessage> SampleClientMessages();
std::vector<relay::ServerMessage> SampleServerMessages();

}  // namespace relaytest
