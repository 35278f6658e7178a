// The animator: parameter-driven state switching, clip sampling and the blend out of the previous pose.
#include "engine/core/Animator.h"

#include <cmath>
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vk {

// Plays a controller's clips on a transform subtree, one state at a time. Advance takes at most
// one matching transition, moves the state and blend clocks, then has Pose sample the current clip
// and write the results to the transforms. Enter has to read the old pose before Pose overwrites
// it, and those saved values pair with the new clip's curves by index. A negative state_ means
// that no entry state has been chosen yet.
float ReadProperty(const Transform& t, AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::LocalPositionX: return t.localPosition().x;
        case AnimatedProperty::LocalPositionY: return t.localPosition().y;
        case AnimatedProperty::LocalPositionZ: return t.localPosition().z;
        case AnimatedProperty::LocalEulerX: return t.localEulerAngles().x;
        case AnimatedProperty::LocalEulerY: return t.localEulerAngles().y;
        case AnimatedProperty::LocalEulerZ: return t.localEulerAngles().z;
        case AnimatedProperty::LocalScaleX: return t.localScale().x;
        case AnimatedProperty::LocalScaleY: return t.localScale().y;
        case AnimatedProperty::LocalScaleZ: return t.localScale().z;
    }
    return 0;
}

// The transform is set by whole vectors, so the current one is read first and the other two axes
// are written back with it.
void WriteProperty(Transform& t, AnimatedProperty p, float value) {
    Vector3 v;
    switch (p) {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ:
            v = t.localPosition();
            (p == AnimatedProperty::LocalPositionX ? v.x : p == AnimatedProperty::LocalPositionY ? v.y : v.z) = value;
            t.SetLocalPosition(v);
            return;
        case AnimatedProperty::LocalEulerX:
        case AnimatedProperty::LocalEulerY:
        case AnimatedProperty::LocalEulerZ:
            v = t.localEulerAngles();
            (p == AnimatedProperty::LocalEulerX ? v.x : p == AnimatedProperty::LocalEulerY ? v.y : v.z) = value;
            t.SetLocalEulerAngles(v);
            return;
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ:
            v = t.localScale();
            (p == AnimatedProperty::LocalScaleX ? v.x : p == AnimatedProperty::LocalScaleY ? v.y : v.z) = value;
            t.SetLocalScale(v);
            return;
    }
}

namespace {
Transform* Target(Transform* root, const std::string& path) { return path.empty() ? root : root->Find(path); }
}  // namespace

// A name not yet in values_ is stored only if the controller declares it, so a value set before
// the controller is assigned is dropped.
void Animator::SetBool(const std::string& name, bool value) {
    auto it = values_.find(name);
    if (it != values_.end()) it->second = value;
    else if (controller && controller->parameters.count(name)) values_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

const std::string& Animator::currentStateName() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return none;
    return controller->states[static_cast<size_t>(state_)].name;
}

void Animator::Start() {
    if (!controller) return;
    // Values set before the first frame win over the controller's defaults.
    for (const auto& [name, value] : controller->parameters) values_.emplace(name, value);
    // Advance may already have called this, so a state that is playing is not rewound.
    if (state_ < 0 && !controller->states.empty()) {
        state_ = controller->entryState;
        time_ = 0;
    }
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Enter(int state) {
    // Remember where every curve of the new state stands, to blend from there.
    blendFrom_.clear();
    const auto& clip = controller->states[static_cast<size_t>(state)].clip;
    if (clip)
        for (const auto& c : clip->curves) {
            Transform* t = Target(transform(), c.path);
            // A missing target still gets an entry, which keeps the indexes in step with the
            // clip's curves; Pose skips that curve.
            blendFrom_.push_back(t ? ReadProperty(*t, c.property) : 0.0f);
        }
    state_ = state;
    time_ = 0;
    blendTime_ = 0;
}

void Animator::Advance(float dt) {
    if (!controller || controller->states.empty()) return;
    if (state_ < 0) Start();
    for (const auto& tr : controller->transitions) {
        if (tr.from != state_ || GetBool(tr.parameter) != tr.value) continue;
        // A transition to a state out of range is passed over, and later ones can still match.
        if (tr.to < 0 || tr.to >= static_cast<int>(controller->states.size())) continue;
        Enter(tr.to);
        blendSeconds_ = tr.duration;
        // The first match in list order wins. Without the break, the loop would go on from the new
        // state and could chain through several in one call.
        break;
    }
    const auto& state = controller->states[static_cast<size_t>(state_)];
    time_ += dt * state.speed;
    // Not scaled by the state's speed: at speed 2, a dt of 0.1 moves the clip by 0.2 s but the
    // blend by 0.1 s.
    blendTime_ += dt;
    Pose();
}

void Animator::Pose() {
    const auto& clip = controller->states[static_cast<size_t>(state_)].clip;
    if (!clip) return;
    float t = time_;
    // With length 2 and time 5, a looping clip samples at 1 and any other holds at 2. time_ itself
    // is not wrapped.
    if (clip->length > 0) t = clip->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
    // 0.1 s into a 0.25 s blend gives 0.4; a zero duration gives 1, the new pose at once.
    const float blend = blendSeconds_ > 0 ? std::min(blendTime_ / blendSeconds_, 1.0f) : 1.0f;
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        const auto& c = clip->curves[i];
        Transform* target = Target(transform(), c.path);
        if (!target) continue;
        float value = c.curve.Evaluate(t);
        // From 2 towards 7 at blend 0.4 gives 4.
        if (blend < 1 && i < blendFrom_.size()) value = blendFrom_[i] + (value - blendFrom_[i]) * blend;
        WriteProperty(*target, c.property, value);
    }
}

}  // namespace vk
