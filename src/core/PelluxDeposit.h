// A Pellux energy store: a capacity and an amount kept within 0 and the capacity.
#pragma once
#include "engine/core/Component.h"
#include "src/scripting/StateDump.h"

class PelluxDeposit : public vk::Component, public IDescribeState {
public:
    double capacity = 5000;
    double amount = 5000;

    // amount := a clamped to [0, capacity].
    void SetEnergy(double a);
    // Returns the part of `a` that did not fit; a negative `a` is refused.
    double AddEnergy(double a);
    // All or nothing: false leaves the amount as it was.
    bool TakeEnergy(double a);

    double GetCapacity() const { return capacity; }
    double GetAmount() const { return amount; }
    double GetAmountNormalized() const { return amount / capacity; }
    bool IsFull() const { return capacity <= amount; }

    // The energy panel draws the store once it is there.
    void Start() override;
    bool wantsFrameCallbacks() const override { return false; }
    void DescribeState(vk::JsonValue& out) const override {
        out.Set("amount", amount);
        out.Set("capacity", capacity);
    }

private:
    static void RedrawPanel();
};
