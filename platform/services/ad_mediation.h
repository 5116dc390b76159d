#pragma once
// Stand-in for the ad-mediation client: rewarded videos by placement and
// interstitials, with the client's events. Nothing is shown; a "video" plays
// for a set time of real time and then reports, as a real client does, on the
// main thread. Fill and failures are settable, so every road can be tried.

#include <functional>
#include <string>

namespace services {

struct AdEvents {
    std::function<void()> rewardedOpened, rewardedClosed, rewardedStarted, rewardedEnded;
    std::function<void(bool available)> rewardedAvailabilityChanged;
    std::function<void(const std::string&placement)> rewardedClicked, rewarded;
    std::function<void(const std::string& error)> rewardedShowFailed;
    std::function<void()> interstitialClosed;
};

struct AdSettings {
    bool rewardedFill = true;      // a rewarded video becomes available after start
    bool interstitialFill = true;  // a requested interstitial loads
    bool showFails = false;        // showing a rewarded video fails
    float videoSeconds = 1.0f;     // how long a video "plays" (real time)
    float loadSeconds = 0.5f;      // how long a load takes (real time)
};

class AdMediation {
public:
    // The current engine's client, made on first use; it goes with the engine.
    static AdMediation& Get();
    ~AdMediation();

    AdSettings& settings() { return settings_; }
    // Starts the client; availability follows after the load time.
    void Init(const std::string& appKey, AdEvents events);
    bool started() const { return started_; }
    bool IsRewardedVideoAvailable() const { return rewardedReady_; }
    // "" is the default placement.
    void ShowRewardedVideo(const std::string& placement);
    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady_; }
    void ShowInterstitial();
    void SetPaused(bool paused) { paused_ = paused; }

    // What was shown, for tests.
    int rewardedShown() const { return rewardedShown_; }
    int interstitialsShown() const { return interstitialsShown_; }
    const std::string& lastPlacement() const { return lastPlacement_; }

private:
    AdMediation();
    void Tick();

    AdSettings settings_;
    AdEvents events_;
    bool started_ = false;
    bool paused_ = false;
    bool rewardedReady_ = false;
    bool interstitialReady_ = false;
    double rewardedReadyAt_ = -1, interstitialReadyAt_ = -1;
    double videoEndsAt_ = -1, interstitialEndsAt_ = -1;
    bool videoFails_ = false;
    std::string playing_;
    std::string lastPlacement_;
    int rewardedShown_ = 0, interstitialsShown_ = 0;
    int hook_ = 0;
};

}  // namespace services
