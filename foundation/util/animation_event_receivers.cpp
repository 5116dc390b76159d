/*
 * Binds the animation event names "Hit" and "OnCallback" to the component methods that handle
 * them. Each component calls its own registration from Awake, and only "OnCallback" passes on
 * data, the event's string parameter.
 */
#include "foundation/util/animation_callback.h"
#include "foundation/util/event_receiver.h"
#include "platform/anim/animation_events.h"

void EventReceiver::RegisterAnimationEvents() {
    engine::AnimationEvents::Register<EventReceiver>(
        "Hit", [](EventReceiver& receiver, const engine::AnimationEvent&) { receiver.Hit(); });
}

void AnimationCallback::RegisterAnimationEvents() {
    engine::AnimationEvents::Register<AnimationCallback>(
        "OnCallback", [](AnimationCallback& c, const engine::AnimationEvent& e) {
            c.OnCallback(e.stringParameter);
        });
}
