// A monument of a surface scene that the quick hop visits, the one longest unvisited first.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "src/scripting/StateDump.h"

class PatronMonument : public vk::Component, public IDescribeState {
public:
    // Seconds of physics time since the last visit; a monument never visited starts at 0 with the scene.
    float notVisitedSince = 0;
    // Among monuments unvisited for the same whole number of seconds, the lower priority is chosen.
    int priority = 0;
    bool visited = false;

    void Visit() {
        notVisitedSince = 0;
        visited = true;
    }

    void FixedUpdate() override { notVisitedSince += vk::Time::fixedDeltaTime(); }

    void DescribeState(vk::JsonValue& out) const override {
        out.Set("notVisitedSince", vk::Json::ToJson(notVisitedSince));
        out.Set("priority", priority);
        out.Set("visited", visited);
    }
};
