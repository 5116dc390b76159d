#include "match/network_stream.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Enough states to cover the delay at any sane rate.
constexpr size_t kKeptStates = 8;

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
        const auto t = static_cast<float>((at - a.time) / (b.time - a.time));
        return StreamPose{glm::mix(a.pose.position, b.pose.position, t),
                          glm::slerp(a.pose.rotation, b.pose.rotation, t)};
    }
    return states_.back().pose;
}

void StreamFollower::Clear() {
    states_.clear();
    hasOffset_ = false;
    offset_ = 0.0;
}
