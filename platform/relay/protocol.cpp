/*
 * Maps each disconnect cause to a short fixed English phrase.
 */
#include "platform/relay/protocol.h"

namespace relay {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// cause added to the enum but not here. The returned views refer to string literals and stay valid
// for the life of the program.
std::string_view CauseName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "none";
        case DisconnectCause::ClientRequest:
            return "client request";
        case DisconnectCause::ServerUnreachable:
            return "server unreachable";
        case DisconnectCause::Timeout:
            return "timeout";
        case DisconnectCause::TicketInvalid:
            return "invalid ticket";
        case DisconnectCause::TicketExpired:
            return "expired ticket";
        case DisconnectCause::ProtocolMismatch:
            return "protocol mismatch";
        case DisconnectCause::BadMessages:
            return "bad messages";
        case DisconnectCause::MessageTooLarge:
            return "message too large";
        case DisconnectCause::RateLimit:
            return "message rate limit";
        case DisconnectCause::ObjectLimit:
            return "object limit";
        case DisconnectCause::Replaced:
            return "replaced by a newer connection";
        case DisconnectCause::ServerShutdown:
            return "server shutdown";
        case DisconnectCause::ServerFull:
            return "server full";
        case DisconnectCause::GuestsNotAllowed:
            return "guests not allowed";
        case DisconnectCause::TransportError:
            return "transport error";
        case DisconnectCause::PropertyLimit:
            return "property limit";
    }
    // Reached by a number outside the enum. The cause travels as a plain 32-bit integer in the
    // ENet disconnect data, so 99 cast to DisconnectCause ends here.
    return "unknown";
}

}  // namespace relay
