#include "match/network_stream.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace {

// Enough states to cover the delay at any sane rate.
constexpr size_t kKeptStates = 8;
// The share of the way between two states, in steps of 1/4096. Clocks that
// started at different moments round the same moment differently in the
// last bits; in whole steps the copy stands in the same place either way
// (on a state itself at either end).
constexpr double kShareSteps = 4096.0;

}  // namespace

StreamFollower::StreamFollower(double delay) : delay_(delay) {}

void StreamFollower::Push(double sentAt, double receivedAt, const StreamPose& pose) {
    if (!states_.empty() && sentAt <= states_.back().time) return;
    const double offset = receivedAt - sentAt;
    if (!hasOffset_ || offset < offset_) {
        offset_ = offset;
        hasOffset_ = true;
    }
    states_.push_back({sentAt, pose});
    while (states_.size() > kKeptStates) states_.pop_front();
}

std::optional<StreamPose> StreamFollower::Sample(double now) const {
    if (states_.empty()) return std::nullopt;
    const double at = now - offset_ - delay_;
    if (at <= states_.front().time) return states_.front().pose;
    for (size_t i = 1; i < states_.size(); ++i) {
        const State& b = states_[i];
        if (at > b.time) continue;
        const State& a = states_[i - 1];
        const double share =
            std::round((at - a.time) / (b.time - a.time) * kShareSteps) / kShareSteps;
        // At either end the state itself: an interpolation at 0 or 1 need
        // not give its end exactly.
        if (share <= 0.0) return a.pose;
        if (share >= 1.0) return b.pose;
        const auto t = static_cast<float>(share);
        return StreamPose{glm::mix(a.pose.position, b.pose.position, t),
                          glm::slerp(a.pose.rotation, b.pose.rotation, t), a.pose.hp, a.pose.maxHp};
    }
    return states_.back().pose;
}

void StreamFollower::Clear() {
    states_.clear();
    hasOffset_ = false;
    offset_ = 0.0;
}
