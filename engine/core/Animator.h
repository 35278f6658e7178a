// Authored animation: clips of keyframed transform curves, a controller of states switched by named bool
// parameters, and the Animator component that plays the controller on its object's subtree.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

namespace vk {

class Transform;

// What a curve drives on the transform it names.
enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
};

struct AnimationClip {
    struct Curve {
        // Path below the animated object ("Rotor/Crystal"); empty for the object itself.
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPositionY;
        AnimationCurve curve;
    };
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<Curve> curves;
};

// Reads and writes one animated property of a transform.
float ReadProperty(const Transform& t, AnimatedProperty p);
void WriteProperty(Transform& t, AnimatedProperty p, float value);

struct AnimatorController {
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
    };
    // Taken when the parameter holds the value; the pose blends into the new state over `duration` seconds.
    struct Transition {
        int from = 0;
        int to = 0;
        std::string parameter;
        bool value = true;
        float duration = 0.25f;
    };
    std::vector<State> states;
    std::vector<Transition> transitions;
    // The bool parameters and their values when an animator starts.
    std::map<std::string, bool> parameters;
    int entryState = 0;
};

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    // Scaled frame time by default; unscaled keeps animating while game time stands still.
    bool unscaledTime = false;

    // Unknown names are ignored (and read false).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state playing now, -1 without a controller.
    int currentState() const { return state_; }
    const std::string& currentStateName() const;
    float stateTime() const { return time_; }

    void Start() override;
    void Update() override;
    // Moves the clock by `dt` seconds: takes a transition if one applies, then poses the subtree.
    void Advance(float dt);

private:
    void Enter(int state);
    void Pose();
    std::map<std::string, bool> values_;
    int state_ = -1;
    float time_ = 0;
    // The pose at the moment of the last transition, blended out over `blendSeconds_`.
    std::vector<float> blendFrom_;
    float blendSeconds_ = 0;
    float blendTime_ = 0;
};

}  // namespace vk
