#pragma once
// Plays a controller definition on its object: parameters, one current state
// per layer advancing by the frame time (times speed), transitions taken
// when their conditions hold, and clip events calling methods on the
// object's components. Animators advance in the animation phase of the
// frame, after Update, so parameters set in Update act in the same frame.
//
// Enabling an animator (or showing its object) starts it afresh: default
// parameter values and every layer in its default state.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string layerName;
    std::string name;
    // Clip time over clip length: 0 at entry, 1 at the end of the clip; keeps
    // growing past 1 (a looping clip counts its loops in the whole part).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    float speed = 1.0f;
    bool loop = false;
    // "State" or "Layer.State".
    bool IsName(std::string_view n) const;
};

class Animator : public Behaviour {
public:
    ~Animator() override;

    // A definition that fails validation is refused (logged); false then.
    bool SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at normalizedTime; layer -1 picks the first layer that
    // has it. Unknown states are logged and ignored.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    int layerCount() const;
    bool HasState(int layer, std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // One step of dt seconds; the frame calls it for every live animator.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        double time = 0.0;  // seconds into the clip (double: frame steps add up exactly enough)
        bool fresh = true;  // events at time 0 still due
    };

    void Rewind();
    Value* Find(std::string_view name, AnimatorParameterType type, bool quiet = false);
    const Value* Find(std::string_view name) const;
    bool Holds(const AnimatorCondition& c) const;
    bool TryTransitions(size_t layer);
    void Enter(size_t layer, int state, double time);
    void CollectEvents(size_t layer, double from, double to,
                       std::vector<AnimationEvent>& out) const;
    int StateIndex(size_t layer, std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    float speed_ = 1.0f;
    std::set<std::string, std::less<>> reported_;  // names already logged as missing
};

}  // namespace engine
