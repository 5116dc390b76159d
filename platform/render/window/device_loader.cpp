#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/render/window/device.h"

namespace engine::render {

std::unique_ptr<Device> LoadDeviceModule(std::string* error) {
    // Only the folder of the program itself: never a search path, the
    // working folder or the environment, so nothing else can be loaded in.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        if (error) *error = "cannot find the program's folder: " + ec.message();
        return nullptr;
    }
    std::filesystem::path module = self.parent_path() / kDeviceModuleName;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        if (error) *error = std::string("cannot load ") + module.string() + ": " + (why ? why : "");
        return nullptr;
    }
    auto factory = reinterpret_cast<DeviceFactory>(dlsym(handle, kDeviceFactorySymbol));
    if (!factory) {
        if (error) *error = module.string() + " has no device";
        return nullptr;
    }
    Device* device = factory(kDeviceAbiVersion);
    if (!device) {
        if (error) *error = module.string() + " was built for another version of the game";
        return nullptr;
    }
    return std::unique_ptr<Device>(device);
}

}  // namespace engine::render
