#pragma once
// The state stream of network objects. The client that controls an object
// sends its observed component's state at a fixed rate (and once more as
// soon as it comes to rest); every other client's copy takes the states
// in and shows where the object was one interval ago, interpolated between
// the two states around that moment. The stream is unreliable and
// sequenced: a state older than the newest one taken is dropped.
//
// Times are each sender's own game clock. A copy learns the offset to its
// clock from the states themselves (the smallest gap seen), so no shared
// clock is needed and a fixed-step run is exactly repeatable.

#include <deque>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/relay/value.h"

// A component whose state a network view streams. The view's object has at
// most one.
class NetworkObserved {
public:
    virtual ~NetworkObserved() = default;
    // The controlling client: this frame's state.
    virtual void OnStreamWrite(relay::ValueArray& out) = 0;
    // A copy: the controller's state, stamped with the controller's clock.
    virtual void OnStreamRead(const relay::ValueArray& in, double sentAt) = 0;
    // The controlling client: the state has come to rest and differs from
    // what was last sent, so it goes out now rather than at the next tick.
    virtual bool HasStreamChange() const { return false; }
};

struct StreamPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Current and maximum hit points; below 0 when the state carries none.
    // Not interpolated: a sample shows those of the state at or before it.
    float hp = -1.0f;
    float maxHp = -1.0f;
};

// A copy's follower of a streamed position and rotation.
class StreamFollower {
public:
    // How far behind the stream a copy shows the object: one send interval.
    explicit StreamFollower(double delay);

    // A state sent at `sentAt` (sender's clock) taken in at `receivedAt`
    // (this client's clock). Older or repeated states are dropped.
    void Push(double sentAt, double receivedAt, const StreamPose& pose);
    // The pose to show at `now`; none before the first state.
    std::optional<StreamPose> Sample(double now) const;
    // Forgets every state and the clock offset (a new controller).
    void Clear();
    bool Empty() const { return states_.empty(); }

private:
    struct State {
        double time = 0.0;  // sender's clock
        StreamPose pose;
    };

    double delay_;
    std::deque<State> states_;
    double offset_ = 0.0;  // this client's clock minus the sender's, smallest seen
    bool hasOffset_ = false;
};
