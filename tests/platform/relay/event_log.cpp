/*
 * Renders object and RPC events as text lines, adding stream values only when the object already
 * has some, and searches the log for a line.
 */
#include "tests/platform/relay/event_log.h"

#include <algorithm>

namespace relaytest {

bool EventLog::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void EventLog::OnObjectCreated(const relay::NetworkObject& o) {
    std::string line =
        "object " + std::to_string(o.viewId) + " " + o.path + " owner " + std::to_string(o.owner);
    if (o.hasStream) line += " stream " + relay::Describe(relay::Value(o.lastStream));
    lines.push_back(line);
}

void EventLog::OnRpc(const relay::RpcCall& c) {
    lines.push_back("rpc " + c.method + " via " + std::to_string(c.viewId) + " from " +
                    std::to_string(c.sender) + (c.senderWasMaster ? " (master)" : ""));
    calls.push_back(c);
    // Runs last, so the hook finds this call already in lines and calls.
    if (onRpc) onRpc(c);
}

}  // namespace relaytest
