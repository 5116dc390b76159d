/*
 * Stands in for an ad service by running timers and firing the events a game expects, without
 * loading or showing anything. The Show and Load calls only record deadlines; Tick, hooked into
 * the input phase of each frame, compares them with the clock, flips the ready flags and reports
 * endings. A negative deadline means that nothing is pending. Init has to come first, because Tick
 * does nothing until then.
 */
#include "platform/services/ad_mediation.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace services {
namespace {

struct AdSlot {
    std::unique_ptr<AdMediation> client;
};

// One ad client per engine (per game client).
std::unique_ptr<AdMediation>& Slot() {
    return engine::Engine::Current().State<AdSlot>().client;
}

double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

// Skips an event that has no handler, so a game may set only those it needs.
template <typename F, typename... A>
void Fire(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

}  // namespace

// Creates the client on first use in the current engine, which also starts its frame hook.
AdMediation& AdMediation::Get() {
    if (!Slot()) Slot().reset(new AdMediation());
    return *Slot();
}

AdMediation::AdMediation() {
    // The hook captures this, so the destructor must remove it before the object goes.
    hook_ = engine::Engine::Current().AddHook(engine::FramePhase::Input, [this] { Tick(); });
}

AdMediation::~AdMediation() {
    // The engine may already be gone at this point, and then there is no hook to remove.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveHook(hook_);
}

void AdMediation::Init(const std::string& appKey, AdEvents events) {
    // The key is a setting of the build, not a secret, but there is no need to print it.
    engine::Log::Debugf("ad client started ({} character key)", appKey.size());
    events_ = std::move(events);
    started_ = true;
    if (settings_.rewardedFill) rewardedReadyAt_ = Now() + settings_.loadSeconds;
}

// Without a ready video the call is ignored and no event fires.
void AdMediation::ShowRewardedVideo(const std::string& placement) {
    if (!rewardedReady_) return;
    ++rewardedShown_;
    lastPlacement_ = placement.empty() ? "DefaultRewardedVideo" : placement;
    playing_ = lastPlacement_;
    // Cleared before the event, so a handler that asks for another video at once is turned away.
    rewardedReady_ = false;
    Fire(events_.rewardedAvailabilityChanged, false);
    // Copied at the start, so changing the setting midway does not alter this video's outcome. A
    // failure is due at once but is still reported by a Tick, not inside this call.
    videoFails_ = settings_.showFails;
    videoEndsAt_ = Now() + (videoFails_ ? 0.0 : settings_.videoSeconds);
    if (!videoFails_) {
        Fire(events_.rewardedOpened);
        Fire(events_.rewardedStarted);
    }
}

// A repeated call while loading starts the wait again; once one is ready, it does nothing.
void AdMediation::LoadInterstitial() {
    if (started_ && settings_.interstitialFill && !interstitialReady_)
        interstitialReadyAt_ = Now() + settings_.loadSeconds;
}

// Unlike rewarded videos, the next interstitial is not loaded by itself; LoadInterstitial must be
// called again.
void AdMediation::ShowInterstitial() {
    if (!interstitialReady_) return;
    ++interstitialsShown_;
    interstitialReady_ = false;
    interstitialEndsAt_ = Now() + settings_.videoSeconds;
}

// Pausing does not move the deadlines, so whatever fell due meanwhile fires in the first Tick
// afterwards.
void AdMediation::Tick() {
    if (!started_ || paused_) return;
    double now = Now();
    if (rewardedReadyAt_ >= 0 && now >= rewardedReadyAt_) {
        rewardedReadyAt_ = -1;
        rewardedReady_ = true;
        Fire(events_.rewardedAvailabilityChanged, true);
    }
    if (interstitialReadyAt_ >= 0 && now >= interstitialReadyAt_) {
        interstitialReadyAt_ = -1;
        interstitialReady_ = true;
    }
    if (videoEndsAt_ >= 0 && now >= videoEndsAt_) {
        // Cleared before the events so that each ending is reported once. With 5 seconds of video
        // and 2 of loading, a video shown at 10 ends at 15 and the next is ready at 17, give or
        // take a frame.
        videoEndsAt_ = -1;
        std::string placement = std::move(playing_);
        if (videoFails_) {
            Fire(events_.rewardedShowFailed, std::string("no video could be shown"));
        } else {
            Fire(events_.rewardedEnded);
            Fire(events_.rewarded, placement);
            Fire(events_.rewardedClosed);
        }
        // The next video loads while this one is closed.
        if (settings_.rewardedFill) rewardedReadyAt_ = now + settings_.loadSeconds;
    }
    if (interstitialEndsAt_ >= 0 && now >= interstitialEndsAt_) {
        interstitialEndsAt_ = -1;
        Fire(events_.interstitialClosed);
    }
}

}  // namespace services
