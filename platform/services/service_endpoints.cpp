#include "platform/services/service_endpoints.h"

#include "platform/core/engine.h"

namespace services {
namespace {
struct EndpointsSlot {
    ServiceEndpoints endpoints;
};
// Each engine (each game client) knows its own servers.
ServiceEndpoints& Current() {
    return engine::Engine::Current().State<EndpointsSlot>().endpoints;
}
}  // namespace

const ServiceEndpoints& ServiceEndpoints::Get() {
    return Current();
}

void ServiceEndpoints::Set(ServiceEndpoints endpoints) {
    Current() = std::move(endpoints);
}

}  // namespace services
