// The scaled-space and local-space model templates of the catalogue's bodies.
#pragma once

class AstroBodyData;

namespace universe_content {

// Registers "<name> Scaled" and "<name> Local" for the body; textures are made on the first instantiation.
void RegisterBodyModels(const AstroBodyData* body);

}  // namespace universe_content
