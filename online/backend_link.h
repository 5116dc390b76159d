#pragma once
// What BackendManager keeps per client besides its named fields: the
// backend client itself and the plumbing of the checked save and the relay
// tickets. Only the manager's own sources include this.

#include <memory>
#include <optional>
#include <vector>

#include "online/backend_manager.h"
#include "platform/backend/client.h"
#include "platform/backend/error_codes.h"
#include "platform/core/sequence.h"

#ifndef ASHFALLOW_BACKEND_TITLE_ID
#define ASHFALLOW_BACKEND_TITLE_ID "ashfallow"
#endif

struct BackendManager::Link {
    // The backend's title identifier, a setting of the build.
    static constexpr const char* kTitleId = ASHFALLOW_BACKEND_TITLE_ID;

    // Made on first use from the client's backend address; none without one.
    std::unique_ptr<backend::Client> client;
    // The checked save's retry, while one waits.
    engine::SequenceHandle checkRetry;
    // Raised by every checked save, so an answer for an older one is ignored.
    uint64_t checkGeneration = 0;

    std::optional<RelayTicket> ticket;
    bool ticketRequested = false;
    std::vector<TicketCallback> ticketWaiting;
};
