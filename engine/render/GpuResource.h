// The backend's copy of a resource (buffers, textures): owned by the resource, made and read by the backend.
#pragma once
#include <memory>

namespace vk {

// A resource keeps at most one; the backend that made it checks that it belongs to the live context
// before use and rebuilds it when the resource's version moved on.
struct GpuResource {
    virtual ~GpuResource() = default;
    unsigned long long version = ~0ull;
};

}  // namespace vk
