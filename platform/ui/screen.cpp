/*
 * Reads size and density from the device facts on each call, storing no copy.
 */
#include "platform/ui/screen.h"

#include "platform/core/device.h"

namespace engine {

int Screen::width() {
    return Device::facts().screenWidth;
}
int Screen::height() {
    return Device::facts().screenHeight;
}
float Screen::dpi() {
    return Device::facts().dpi;
}

}  // namespace engine
