// Remembered component casts give what dynamic_cast gives, for every shape of class tree, first time and after.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ComponentCast.h"

using namespace vk;

namespace {

struct IHint {
    virtual ~IHint() = default;
    int hint = 7;
};
struct IOther {
    virtual ~IOther() = default;
    double pad[3]{};
};
struct Plain : Component {};
struct Hinted : Component, IHint {};                  // the interface after the base: a non-zero offset
struct HintedFirst : IOther, IHint, Component {};     // the Component part itself away from the start
struct DerivedHinted : Hinted {};
struct Shared : virtual IHint {};
struct Diamond : Component, Shared, virtual IHint {}; // one IHint through a virtual base
struct Twice : Component, IHint, IOther {};
struct Left : IHint {};
struct Right : IHint {};
struct Ambiguous : Component, Left, Right {};         // two IHint parts: dynamic_cast gives none

template <class T>
void ExpectSameAsDynamicCast(Component* c) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
        EXPECT_EQ(ComponentCast<T>(static_cast<const Component*>(c)), dynamic_cast<const T*>(c));
    }
}

template <int N>
struct Many : Component, IHint {};

template <int... I>
std::vector<std::unique_ptr<Component>> MakeMany(std::integer_sequence<int, I...>) {
    std::vector<std::unique_ptr<Component>> out;
    (out.push_back(std::make_unique<Many<I>>()), ...);
    return out;
}

}  // namespace

TEST(ComponentCast, AgreesWithDynamicCastOverClassShapes) {
    std::vector<std::unique_ptr<Component>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Hinted>());
    objects.push_back(std::make_unique<HintedFirst>());
    objects.push_back(std::make_unique<DerivedHinted>());
    objects.push_back(std::make_unique<Diamond>());
    objects.push_back(std::make_unique<Twice>());
    objects.push_back(std::make_unique<Ambiguous>());
    // Two objects of each type: the second one goes through the remembered offset.
    objects.push_back(std::make_unique<Hinted>());
    objects.push_back(std::make_unique<HintedFirst>());
    objects.push_back(std::make_unique<Diamond>());
    for (auto& o : objects) {
        ExpectSameAsDynamicCast<IHint>(o.get());
        ExpectSameAsDynamicCast<IOther>(o.get());
        ExpectSameAsDynamicCast<Hinted>(o.get());
        ExpectSameAsDynamicCast<Plain>(o.get());
        ExpectSameAsDynamicCast<Component>(o.get());
    }
    EXPECT_EQ(ComponentCast<IHint>(static_cast<Component*>(nullptr)), nullptr);
    EXPECT_EQ(ComponentCast<IHint>(objects[2].get())->hint, 7);
}

TEST(ComponentCast, KeepsEveryTypeAsTheTableGrows) {
    auto objects = MakeMany(std::make_integer_sequence<int, 100>{});
    for (int pass = 0; pass < 2; ++pass)
        for (auto& o : objects) {
            ExpectSameAsDynamicCast<IHint>(o.get());
            ExpectSameAsDynamicCast<IOther>(o.get());
        }
}
