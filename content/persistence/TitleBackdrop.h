// The 3D scene behind the title screen: a lit planet with its moon turning slowly against the stars.
#pragma once

struct TitleBackdrop {
    // Builds the camera, the sky, the sunlight, the planet and the moon in the scene being loaded.
    static void Build();
};
