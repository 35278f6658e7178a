// The JSON behind the tests' DumpValue, parsed and compared here once for every test that reads a dump.
#include "tests/src/DumpValue.h"
#include <nlohmann/json.hpp>
#include <ostream>

// Wraps parsed JSON in values that tests can index, compare and print. ParseDump makes the root,
// and each lookup copies the part it finds into a new node, so a result stays valid after its
// parent is gone.
struct DumpValue::Node {
    nlohmann::json value;
};

namespace {
DumpValue Wrap(nlohmann::json value) {
    return DumpValue(std::make_shared<const DumpValue::Node>(DumpValue::Node{std::move(value)}));
}
}  // namespace

// A missing key or a non-object gives null, so chained lookups never throw; only get does, on a
// type mismatch.
DumpValue DumpValue::operator[](const char* key) const {
    const nlohmann::json& v = node_->value;
    if (!v.is_object()) return Wrap(nullptr);
    auto it = v.find(key);
    return Wrap(it == v.end() ? nlohmann::json() : *it);
}

DumpValue DumpValue::operator[](std::size_t index) const {
    const nlohmann::json& v = node_->value;
    return Wrap(v.is_array() && index < v.size() ? v[index] : nlohmann::json());
}

// Null counts as 0 and a single number or string as 1.
std::size_t DumpValue::size() const { return node_->value.size(); }

// Anything but an array yields an empty list.
std::vector<DumpValue> DumpValue::Items() const {
    std::vector<DumpValue> items;
    if (node_->value.is_array())
        for (const auto& item : node_->value) items.push_back(Wrap(item));
    return items;
}

template <>
double DumpValue::get<double>() const { return node_->value.get<double>(); }
template <>
std::string DumpValue::get<std::string>() const { return node_->value.get<std::string>(); }

bool DumpValue::operator==(const DumpValue& other) const { return node_->value == other.node_->value; }
bool DumpValue::operator==(int value) const { return node_->value == value; }
// Numbers compare by value, so a stored 3 equals 3.0.
bool DumpValue::operator==(double value) const { return node_->value == value; }
bool DumpValue::operator==(bool value) const { return node_->value == value; }
bool DumpValue::operator==(const char* value) const { return node_->value == value; }

std::ostream& operator<<(std::ostream& out, const DumpValue& value) { return out << value.node_->value.dump(); }

// Malformed text throws.
DumpValue ParseDump(const std::string& text) { return Wrap(nlohmann::json::parse(text)); }
