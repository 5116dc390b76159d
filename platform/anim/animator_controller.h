#pragma once
// An animator controller definition: the parameters, and per layer the
// states (each one clip with its length), the transitions between them and
// the clips' events. Templates build one, share it between their instances
// and hand it to each Animator.

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; the others compare a float or int with
// threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// At `time` seconds into its clip, calls the method `functionName` on the
// components of the animated object (see AnimationEvents).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of its clip at speed 1
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// From `from` (empty: from any state) to `to` when every condition holds
// and, with hasExitTime, the source has played exitTime (normalised) of its
// clip. Triggers it tests are used up. Transitions are instant.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Empty when the definition is sound; otherwise what is wrong with it.
    std::string Validate() const;
    const AnimatorParameter* FindParameter(const std::string& name) const;
};

}  // namespace engine
