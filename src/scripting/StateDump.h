// Readable state of live objects as JSON, for scenario scripts: components describe themselves or are described by type.
#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include "engine/core/Json.h"

namespace vk {
class Component;
class GameObject;
}  // namespace vk

// A game component that can say what state it is in implements this: fill `out` (an object) with
// fields a script or a bug report would want to read.
class IDescribeState {
public:
    virtual ~IDescribeState() = default;
    virtual void DescribeState(vk::JsonValue& out) const = 0;
};

struct StateDump {
    using Describer = std::function<void(const vk::Component&, vk::JsonValue& out)>;

    // Describes components of a type one cannot add IDescribeState to (engine widgets, say). A later
    // registration for the same type replaces the earlier one.
    static void Register(std::type_index type, std::string typeName, Describer describe);
    template <class T>
    static void Register(std::string typeName, std::function<void(const T&, vk::JsonValue&)> describe) {
        Register(typeid(T), std::move(typeName),
                 [describe = std::move(describe)](const vk::Component& c, vk::JsonValue& out) {
                     describe(static_cast<const T&>(c), out);
                 });
    }

    // The object: name, path, active flags, tag, layer, position, rotation (Euler), scale, every component
    // by type name with its description, and the names of its children.
    static vk::JsonValue Describe(const vk::GameObject& go);
    static vk::JsonValue DescribeComponent(const vk::Component& c);
    // The registered name, or the class name without its namespace.
    static std::string TypeName(const vk::Component& c);
    // "Canvas/Panel/playButton": the names from the root down.
    static std::string PathOf(const vk::GameObject& go);
};
