// Describing objects and components as JSON: self-described components, registered describers, plain names.
#include "src/scripting/StateDump.h"
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKMonitor.h"

namespace {

// Turns a live object into JSON: Describe writes the object's own fields, then has
// DescribeComponent fill in each component, which either describes itself or is looked up by its
// exact type. The lookup table is a single map for the whole program, built with its standard
// entries on first use and extended or overridden through Register. TypeName reads the same map,
// so a registered name is also the component's key in the dump. A type with no entry still
// appears, under its class name and with its `enabled` flag.
struct Entry {
    std::string name;
    StateDump::Describer describe;
};

std::map<std::type_index, Entry>& Registry();

vk::JsonValue Vec(const vk::Vector3& v) { return vk::Json::ToJson(v); }

// Engine widgets whose state scripts read most.
void RegisterEngineTypes(std::map<std::type_index, Entry>& r) {
    // Entries are keyed by exact type, so a class derived from vk::Button does not find the Button
    // entry. The same rule makes the unchecked static_casts in the describers valid: each is
    // called only for the type it was stored under.
    auto add = [&r](std::type_index t, std::string n, StateDump::Describer d) { r[t] = {std::move(n), std::move(d)}; };
    add(typeid(vk::Text), "Text", [](const vk::Component& c, vk::JsonValue& out) {
        auto& t = static_cast<const vk::Text&>(c);
        out.Set("text", t.text);
        out.Set("fontSize", vk::Json::ToJson(t.fontSize));
    });
    add(typeid(vk::InputField), "InputField", [](const vk::Component& c, vk::JsonValue& out) {
        auto& f = static_cast<const vk::InputField&>(c);
        out.Set("text", f.text());
        out.Set("interactable", f.IsInteractable());
        out.Set("focused", f.isFocused());
    });
    add(typeid(vk::Button), "Button", [](const vk::Component& c, vk::JsonValue& out) {
        out.Set("interactable", static_cast<const vk::Button&>(c).IsInteractable());
    });
    add(typeid(vk::Toggle), "Toggle", [](const vk::Component& c, vk::JsonValue& out) {
        auto& t = static_cast<const vk::Toggle&>(c);
        out.Set("isOn", t.isOn());
        out.Set("interactable", t.IsInteractable());
    });
    add(typeid(vk::Slider), "Slider", [](const vk::Component& c, vk::JsonValue& out) {
        auto& s = static_cast<const vk::Slider&>(c);
        out.Set("value", vk::Json::ToJson(s.value()));
        out.Set("minValue", vk::Json::ToJson(s.minValue()));
        out.Set("maxValue", vk::Json::ToJson(s.maxValue()));
        out.Set("interactable", s.IsInteractable());
    });
}

// Gives the name of the object that holds the referenced component. An unset reference gives a
// default JsonValue, so the field stays in the dump and shows that the wiring is absent.
template <class T>
vk::JsonValue NameOf(const vk::Ref<T>& ref) {
    return ref ? vk::JsonValue(ref->gameObject()->name()) : vk::JsonValue();
}

// The wiring of the vessel's companions, for the classes that do not describe themselves.
void RegisterGameTypes(std::map<std::type_index, Entry>& r) {
    auto add = [&r](std::type_index t, std::string n, StateDump::Describer d) { r[t] = {std::move(n), std::move(d)}; };
    add(typeid(VORNAKAstroBody), "VORNAKAstroBody", [](const vk::Component& c, vk::JsonValue& out) {
        auto& t = static_cast<const VORNAKAstroBody&>(c);
        out.Set("vornak", NameOf(t.vornak));
        out.Set("localSpaceBody", t.localSpaceBody ? vk::JsonValue(t.localSpaceBody->name()) : vk::JsonValue());
    });
    add(typeid(CameraComponentsGroup), "CameraComponentsGroup", [](const vk::Component& c, vk::JsonValue& out) {
        auto& g = static_cast<const CameraComponentsGroup&>(c);
        out.Set("camera", NameOf(g.camera));
        out.Set("GroupEnabled", g.GroupEnabled());
    });
}

std::map<std::type_index, Entry>& Registry() {
    // Built on the first call, so Register works even from another file's static initialiser and
    // finds the standard entries already there to replace. The helpers get the map as a parameter
    // because calling Registry() during this initialisation would re-enter it, which is undefined.
    static std::map<std::type_index, Entry> r = [] {
        std::map<std::type_index, Entry> m;
        RegisterEngineTypes(m);
        RegisterGameTypes(m);
        return m;
    }();
    return r;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name is used, so the result is still a usable key.
    std::string name = status == 0 && p ? p.get() : mangled;
    // Only a leading vk:: is cut: vk::Image becomes Image, while other namespaces stay in the
    // name.
    if (name.rfind("vk::", 0) == 0) name = name.substr(4);
    return name;
}

}  // namespace

void StateDump::Register(std::type_index type, std::string typeName, Describer describe) {
    Registry()[type] = {std::move(typeName), std::move(describe)};
}

std::string StateDump::TypeName(const vk::Component& c) {
    // typeid on a reference to a polymorphic object gives its runtime type, not vk::Component.
    auto it = Registry().find(typeid(c));
    return it != Registry().end() ? it->second.name : Demangle(typeid(c).name());
}

vk::JsonValue StateDump::DescribeComponent(const vk::Component& c) {
    vk::JsonValue out = vk::JsonValue::MakeObject();
    out.Set("enabled", c.enabled());
    // Self-description comes first: for such a component a registered describer is not called,
    // though a registered name still counts in TypeName. The cast goes sideways, from one base
    // class to another, so it has to be dynamic.
    if (auto* self = dynamic_cast<const IDescribeState*>(&c)) {
        self->DescribeState(out);
    } else {
        auto it = Registry().find(typeid(c));
        if (it != Registry().end()) it->second.describe(c, out);
    }
    return out;
}

std::string StateDump::PathOf(const vk::GameObject& go) {
    std::string path = go.name();
    // Climbs from the object to the root, putting each parent in front: "playButton", then
    // "Panel/playButton", then "Canvas/Panel/playButton".
    for (vk::Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

vk::JsonValue StateDump::Describe(const vk::GameObject& go) {
    vk::JsonValue out = vk::JsonValue::MakeObject();
    out.Set("name", go.name());
    out.Set("path", PathOf(go));
    out.Set("activeSelf", go.activeSelf());
    out.Set("activeInHierarchy", go.activeInHierarchy());
    out.Set("tag", go.tag());
    out.Set("layer", go.layer());
    vk::Transform* t = go.transform();
    out.Set("position", Vec(t->position()));
    out.Set("localPosition", Vec(t->localPosition()));
    out.Set("eulerAngles", Vec(t->eulerAngles()));
    out.Set("localScale", Vec(t->localScale()));
    vk::JsonValue components = vk::JsonValue::MakeObject();
    for (auto& c : go.components()) {
        // The transform's values are already written above as fields of the object.
        if (dynamic_cast<vk::Transform*>(c.get())) continue;
        std::string name = TypeName(*c);
        // Two components of one type on one object: number the later ones.
        std::string key = name;
        // Tries the plain name first, then counts from 2 until a key is free: three Buttons become
        // "Button", "Button#2" and "Button#3". Without this a later one would clash with the first
        // one's key.
        for (int n = 2; components.Find(key); ++n) key = name + "#" + std::to_string(n);
        components.Set(key, DescribeComponent(*c));
    }
    out.Set("components", std::move(components));
    vk::JsonValue children = vk::JsonValue::MakeArray();
    // Names only, with no descent: a child's state takes a dump of its own. An array keeps
    // children that share a name apart.
    for (vk::Transform* child : t->children()) children.Push(child->gameObject()->name());
    out.Set("children", std::move(children));
    return out;
}
