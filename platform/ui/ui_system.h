#pragma once
// The interface's place in the frame (internal to platform/ui).
//
// Input phase: input is polled, canvases are placed and laid out, then the
// event system delivers pointer events and typed text.
// Render phase: canvases are placed and laid out again, so what Update and
// LateUpdate changed is in place before end-of-frame work and drawing.
//
// The hooks are added to the running engine the first time any part of the
// interface or the input is used, and go with that engine.

#include <vector>

namespace engine {

class Canvas;
class EventSystem;

namespace ui_detail {

// Makes sure the current engine runs the interface's frame hooks.
void EnsureFrameHooks();

// Live canvases and event systems, in creation order.
std::vector<Canvas*>& Canvases();
std::vector<EventSystem*>& EventSystems();

// Places root canvases on the screen, then lays out every active canvas.
void UpdateCanvases();

}  // namespace ui_detail
}  // namespace engine
