/*
 * Turns the relay's arguments into Options, or into the first error met. ParseOptions walks the
 * list once, cuts "--flag=value" in two, and takeValue fetches a value from that cut or from the
 * next argument. A failure leaves the options empty, so the caller tests them before reading.
 */
#include "app/relay/relay_options.h"

namespace relayapp {

const char* Usage() {
    return "usage: ashfallow-relay [--listen HOST:PORT] [--settings FILE] [--help]\n"
           "  --listen HOST:PORT  address to serve on (default 127.0.0.1:5055; port 0 picks a free "
           "one)\n"
           "  --settings FILE     JSON settings: relay_ticket_key and limits (see "
           "docs/running-relay.md)\n"
           "The ticket key can also be given in ASHFALLOW_RELAY_TICKET_KEY.\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // Declared inside the loop, so no value is carried over from an earlier flag.
        std::string arg = args[i], value;
        bool inlineValue = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            // Moves the loop's index past the value, so it isn't parsed as a flag next.
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            if (inlineValue) return {std::nullopt, "--help takes no value"};
            o.help = true;
        } else if (arg == "--listen") {
            if (!takeValue()) return {std::nullopt, "--listen needs HOST:PORT"};
            auto ep = relay::ParseEndpoint(value);
            if (!ep) return {std::nullopt, "--listen: not HOST:PORT: " + value};
            o.listen = *ep;
        } else if (arg == "--settings") {
            if (!takeValue() || value.empty()) return {std::nullopt, "--settings needs a file"};
            o.settingsFile = value;
        } else {
            // Shows the argument as typed, since arg may have lost its "=value" part.
            return {std::nullopt, "unknown argument: " + args[i]};
        }
    }
    return {o, ""};
}

}  // namespace relayapp
