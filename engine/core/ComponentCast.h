// Casts from a component to a class or interface it may implement, remembered by the component's dynamic type.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace vk {

namespace detail {

// A value per most-derived class, found by the address of its type_info: an open-addressed table that stays at
// most half full, so a probe ends soon at an empty slot.
template <class Value>
class TypeTable {
public:
    // The value recorded for `type`, or nullptr when there is none yet.
    const Value* Find(const std::type_info* type) const {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            if (slots_[i].type == type) return &slots_[i].value;
            if (!slots_[i].type) return nullptr;
        }
    }
    void Insert(const std::type_info* type, const Value& value) {
        if ((used_ + 1) * 2 > slots_.size()) {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
            used_ = 0;
            for (const Slot& s : old)
                if (s.type) Insert(s.type, s.value);
        }
        const size_t mask = slots_.size() - 1;
        size_t i = Hash(type) & mask;
        while (slots_[i].type) i = (i + 1) & mask;
        slots_[i] = {type, value};
        ++used_;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        Value value{};
    };
    static size_t Hash(const std::type_info* type) {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 20);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// Where the part of class T lies in an object, from its Component part, or kNotA when the object is no T.
// A dynamic_cast walks the class tree comparing type names as strings, which made the by-type lookups of
// every frame (layout, drawing, canvas groups) cost more than the work they lead to; the offset is the
// same for every object of one most-derived type, so it is worked out once per type.
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

template <class T>
std::ptrdiff_t OffsetOf(Component* c) {
    T* t = dynamic_cast<T*>(c);
    return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
}

template <class T>
T* AtOffset(Component* c, std::ptrdiff_t offset) {
    return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace detail

// dynamic_cast<T*>(c), with the answer for c's dynamic type looked up after the first time.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        // One table per thread, so a lookup never waits on a lock.
        thread_local detail::TypeTable<std::ptrdiff_t> table;
        const std::type_info* type = &typeid(*c);
        if (const std::ptrdiff_t* offset = table.Find(type)) return detail::AtOffset<T>(c, *offset);
        const std::ptrdiff_t offset = detail::OffsetOf<T>(c);
        table.Insert(type, offset);
        return detail::AtOffset<T>(c, offset);
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace vk
