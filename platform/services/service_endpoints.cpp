#include "platform/services/service_endpoints.h"

#include "platform/core/static_reset.h"

namespace services {
namespace {
ServiceEndpoints& Current() {
    static ServiceEndpoints e;
    return e;
}
void Reset() {
    Current() = ServiceEndpoints{};
}
}  // namespace

const ServiceEndpoints& ServiceEndpoints::Get() {
    return Current();
}

void ServiceEndpoints::Set(ServiceEndpoints endpoints) {
    engine::StaticReset::Register(&Reset);
    Current() = std::move(endpoints);
}

}  // namespace services
