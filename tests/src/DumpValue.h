// A value of a JSON file the game dumped or saved, read by tests without including the JSON library, which stays
// in DumpValue.cpp: a test compares and prints it like the JSON value it wraps.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// One value of a dumped JSON file: an object, array, string, number, boolean or null.
class DumpValue {
public:
    // The member `key` of an object, or null when it has none (so a missing field fails its comparison).
    DumpValue operator[](const char* key) const;
    DumpValue operator[](const std::string& key) const { return (*this)[key.c_str()]; }
    // The element `index` of an array, or null past its end.
    DumpValue operator[](std::size_t index) const;
    DumpValue operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }
    // Members of an object or elements of an array; 0 for a scalar or null.
    std::size_t size() const;
    // The elements of an array, in order.
    std::vector<DumpValue> Items() const;
    // The value as T (double or std::string); throws when it is of another type, as the JSON library does.
    template <class T>
    T get() const;
    operator std::string() const;

    // Equal when the JSON values are equal (numbers compare by value, so 3 == 3.0; a type mismatch is unequal).
    bool operator==(const DumpValue& other) const;
    bool operator==(int value) const;
    bool operator==(double value) const;
    bool operator==(bool value) const;
    bool operator==(const char* value) const;
    bool operator==(const std::string& value) const { return *this == value.c_str(); }

    friend std::ostream& operator<<(std::ostream& out, const DumpValue& value);

    struct Node;
    explicit DumpValue(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

private:
    std::shared_ptr<const Node> node_;
};

template <>
double DumpValue::get<double>() const;
template <>
std::string DumpValue::get<std::string>() const;
inline DumpValue::operator std::string() const { return get<std::string>(); }

// Parses `text` as JSON; throws, as the JSON library does, when it is not.
DumpValue ParseDump(const std::string& text);
