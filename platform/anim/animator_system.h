#pragma once
// The live animators of the running engine, advanced once per frame in the
// animation phase. Internal to the animation layer.

namespace engine {

class Animator;

class AnimatorSystem {
public:
    static void Add(Animator& a);
    static void Remove(Animator& a);
};

}  // namespace engine
