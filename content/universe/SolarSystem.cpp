// The authored star catalogue: the Sun, its planets, Pluto and their main moons, with real figures.
//
// Figures come from the project's Solar System reference file (J2000 mean ecliptic elements, one frame for
// every orbit). Each orbit's attractor mass is the one that makes the rails run at the observed mean motion,
// so every body keeps its real period, while `mass` (what gravity uses) is the body's own mass.
#include <string>
#include <vector>

#include "content/universe/BodyModels.h"
#include "src/universe/AstroCatalogue.h"

namespace {

// The rows of kBodies fill these members by position, so their order is part of the table's
// format. Reordering two of the doubles would still compile and give every body a wrong orbit.
struct Elements {
    double EC = 0, IN = 0, OM = 0, W = 0, MA = 0, A = 0;
    // Single precision is enough here: it keeps about seven significant digits, and its range
    // reaches past 1e38 while the largest value in the table is near 2e30. The Moon's row holds
    // 6.0294472e+24 against the Earth's own 5.9721671e+24, about one per cent more, so the two
    // masses are not interchangeable.
    float AttractorMass = 0;
};

// One row of the table, in SI units: kilograms, metres, pascals, kelvins and seconds. It is filled
// by position like Elements, so a new member needs a matching value at the same place in each row.
struct BodyFigures {
    const char* name;
    AstroKind kind;
    // Null for the Sun alone. Any other value must spell another row's name exactly, because
    // BuildSolarSystem looks the parent up by text and uses the result directly.
    const char* parent;
    double mass;
    double diameter;
    // Read only for rows that have a parent, so setting it on a parentless row would have no
    // effect.
    bool hasOrbit;
    float pressure;
    float temperature;
    // Seconds, sidereal; negative for a spin retrograde to the orbit (Venus, Uranus, Pluto), whose tilt is
    // then that of the pole on the ecliptic's north side, as for every other body.
    double rotationPeriod;
    float tilt;  // that pole from ecliptic north, degrees
    bool tidalLocked;
    vk::Color colour;
    float albedo;
    Elements orbit;
};

// A parent may stand before or after its satellites, since links are made once all the bodies
// exist. Row order still decides the order of each parent's childs list. Names must be unique, as
// a lookup stops at the first match, and there must be one Star row, which becomes the parentStar
// of all the other bodies.
const BodyFigures kBodies[] = {
    {"Sun", AstroKind::Star, nullptr, 1.9884094e+30, 1391400000.0, false, 0.0f, 5772.0f, 2192831.561, 7.252f, false, {1.0f, 0.957f, 0.918f, 1.0f}, 0.0f, {}},
    {"Mercury", AstroKind::Planet, "Sun", 3.3009999e+23, 4881060.0, true, 0.0f, 440.0f, 5067027.006, 7.037f, false, {0.6f, 0.58f, 0.55f, 1.0f}, 0.142f, {0.20563593, 7.00497902, 48.33076593, 29.12703035, 174.79252722, 0.38709927, 1.9885038e+30f}},
    {"Venus", AstroKind::Planet, "Sun", 4.8673047e+24, 12103600.0, true, 9200000.0f, 737.0f, -20996797.016, 1.239f, false, {0.93f, 0.86f, 0.7f, 1.0f}, 0.689f, {0.00677672, 3.39467605, 76.67984255, 54.92262463, 50.37663232, 0.72333566, 1.9885275e+30f}},
    {"Earth", AstroKind::Planet, "Sun", 5.9721671e+24, 12756274.0, true, 101325.0f, 288.0f, 86164.096, 23.439f, false, {0.33f, 0.49f, 0.74f, 1.0f}, 0.434f, {0.01671123, -1.531e-05, 0.0, 102.93768193, 357.52688973, 1.00000261, 1.9885157e+30f}},
    {"Moon", AstroKind::Moon, "Earth", 7.3457876e+22, 3476200.0, true, 0.0f, 250.0f, 2360591.599, 1.57f, true, {0.62f, 0.61f, 0.59f, 1.0f}, 0.12f, {0.0549006, 5.145396, 125.044548, 318.308503, 134.963396, 0.002569548605, 6.0294472e+24f}},
    {"Mars", AstroKind::Planet, "Sun", 6.4169076e+23, 6792380.0, true, 636.0f, 210.0f, 88642.664, 26.718f, false, {0.76f, 0.46f, 0.31f, 1.0f}, 0.17f, {0.0933941, 1.84969142, 49.55953891, 286.4968315, 19.39019754, 1.52371034, 1.9885687e+30f}},
    {"Phobos", AstroKind::Moon, "Mars", 1.0655797e+16, 24400.0, true, 0.0f, 233.0f, 27553.833, 26.055f, true, {0.42f, 0.38f, 0.35f, 1.0f}, 0.071f, {0.0151, 26.055262, 84.827345, 343.32045, 190.366281, 6.267468886e-05, 6.4218656e+23f}},
    {"Deimos", AstroKind::Moon, "Mars", 1475809900000000.0, 13800.0, true, 0.0f, 233.0f, 109074.888, 27.576f, true, {0.5f, 0.45f, 0.4f, 1.0f}, 0.068f, {0.0002, 27.576142, 83.682063, 210.478151, 6.550053, 0.0001568070447, 6.417943e+23f}},
    {"Jupiter", AstroKind::Planet, "Sun", 1.8981242e+27, 142984000.0, true, 100000.0f, 165.0f, 35729.711, 2.217f, false, {0.82f, 0.73f, 0.6f, 1.0f}, 0.538f, {0.04838624, 1.30439695, 100.47390909, 274.25457074, 19.66796068, 5.202887, 1.9902777e+30f}},
    {"Io", AstroKind::Moon, "Jupiter", 8.9296468e+22, 3648800.0, true, 0.0f, 110.0f, 152853.503, 2.224f, true, {0.9f, 0.83f, 0.47f, 1.0f}, 0.63f, {0.0041, 2.223785, 336.913471, 301.261897, 100.001628, 0.002819558848, 1.8999466e+27f}},
    {"Europa", AstroKind::Moon, "Jupiter", 4.7985727e+22, 3123000.0, true, 0.0f, 102.0f, 306822.043, 1.787f, true, {0.86f, 0.81f, 0.73f, 1.0f}, 0.67f, {0.0094, 1.787025, 331.901889, 343.110055, 257.721645, 0.004486026418, 1.8991578e+27f}},
    {"Ganymede", AstroKind::Moon, "Jupiter", 1.4814783e+23, 5268200.0, true, 0.0f, 110.0f, 618153.401, 2.207f, true, {0.62f, 0.58f, 0.53f, 1.0f}, 0.43f, {0.0013, 2.206842, 343.01864, 280.015626, 316.984515, 0.007155182056, 1.8985334e+27f}},
    {"Callisto", AstroKind::Moon, "Jupiter", 1.0756606e+23, 4820600.0, true, 0.0f, 134.0f, 1441931.066, 2.031f, true, {0.45f, 0.42f, 0.38f, 1.0f}, 0.22f, {0.0074, 2.030653, 338.160421, 14.120949, 86.919296, 0.01258507218, 1.8985709e+27f}},
    {"Saturn", AstroKind::Planet, "Sun", 5.6831724e+26, 120536000.0, true, 100000.0f, 134.0f, 38362.4, 28.052f, false, {0.89f, 0.8f, 0.6f, 1.0f}, 0.499f, {0.05386179, 2.48599187, 113.66242448, 338.93645383, 317.35536592, 9.53667594, 1.9889325e+30f}},
    {"Mimas", AstroKind::Moon, "Saturn", 3.7491564e+19, 404600.0, true, 0.0f, 64.0f, 81425.257, 27.0f, true, {0.78f, 0.77f, 0.75f, 1.0f}, 0.962f, {0.0196, 26.99999, 172.06111, 103.31349, 14.848, 0.00124025161, 5.6984904e+26f}},
    {"Enceladus", AstroKind::Moon, "Saturn", 1.0802029e+20, 508000.0, true, 0.0f, 75.0f, 118386.842, 28.054f, true, {0.97f, 0.97f, 0.98f, 1.0f}, 1.375f, {0.0047, 28.053788, 169.522135, 302.622204, 199.686, 0.001591212488, 5.6928057e+26f}},
    {"Tethys", AstroKind::Moon, "Saturn", 6.1743839e+20, 1066800.0, true, 0.0f, 86.0f, 163106.138, 27.223f, true, {0.88f, 0.87f, 0.85f, 1.0f}, 1.229f, {0.0001, 27.223168, 167.998369, 266.433178, 243.367, 0.001969760656, 5.6891641e+26f}},
    {"Dione", AstroKind::Moon, "Saturn", 1.095436e+21, 1124800.0, true, 0.0f, 87.0f, 236469.503, 28.043f, true, {0.82f, 0.81f, 0.79f, 1.0f}, 0.998f, {0.0022, 28.042815, 169.471389, 174.813991, 322.232, 0.002522863449, 5.6869532e+26f}},
    {"Rhea", AstroKind::Moon, "Saturn", 2.3064826e+21, 1528200.0, true, 0.0f, 76.0f, 390312.23, 28.272f, true, {0.8f, 0.79f, 0.77f, 1.0f}, 0.949f, {0.0002, 28.272, 168.997534, 193.162698, 179.781, 0.003523231965, 5.6852307e+26f}},
    {"Titan", AstroKind::Moon, "Saturn", 1.3451798e+23, 5149460.0, true, 146700.0f, 94.0f, 1377686.561, 27.698f, true, {0.85f, 0.63f, 0.31f, 1.0f}, 0.22f, {0.0288, 27.69837, 169.285705, 164.676455, 163.31, 0.008167663044, 5.6851417e+26f}},
    {"Iapetus", AstroKind::Moon, "Saturn", 1.8056077e+21, 1491400.0, true, 0.0f, 110.0f, 6854208.966, 17.307f, true, {0.55f, 0.52f, 0.47f, 1.0f}, 0.3f, {0.0293, 17.306701, 139.675204, 226.274806, 211.695905, 0.02380283879, 5.6848666e+26f}},
    {"Uranus", AstroKind::Planet, "Sun", 8.6809853e+25, 51118000.0, true, 100000.0f, 76.0f, -62064.0, 82.278f, false, {0.67f, 0.86f, 0.9f, 1.0f}, 0.488f, {0.04725744, 0.77263783, 74.01692503, 96.93735127, 142.28382821, 19.18916464, 1.9905321e+30f}},
    {"Miranda", AstroKind::Moon, "Uranus", 6.4718383e+19, 474600.0, true, 0.0f, 60.0f, 122124.606, 97.249f, true, {0.66f, 0.66f, 0.65f, 1.0f}, 0.32f, {0.0013, 97.248902, 172.012145, 0.0, 324.437398, 0.0008679668995, 8.6826408e+25f}},
    {"Ariel", AstroKind::Moon, "Uranus", 1.2503631e+21, 1159000.0, true, 0.0f, 60.0f, 217760.735, 97.761f, true, {0.7f, 0.69f, 0.68f, 1.0f}, 0.53f, {0.0012, 97.760936, 167.659009, 132.686044, 65.240598, 0.001276281535, 8.6821845e+25f}},
    {"Umbriel", AstroKind::Moon, "Uranus", 1.2761485e+21, 1169400.0, true, 0.0f, 75.0f, 358056.828, 97.834f, true, {0.4f, 0.4f, 0.4f, 1.0f}, 0.26f, {0.0039, 97.834361, 167.708185, 113.143708, 132.783416, 0.00177800659, 8.6825017e+25f}},
    {"Titania", AstroKind::Moon, "Uranus", 3.4002509e+21, 1576800.0, true, 0.0f, 70.0f, 752186.776, 97.715f, true, {0.65f, 0.62f, 0.6f, 1.0f}, 0.35f, {0.0011, 97.715301, 167.726132, 19.123055, 257.572098, 0.002916471992, 8.6830188e+25f}},
    {"Oberon", AstroKind::Moon, "Uranus", 3.0763369e+21, 1522800.0, true, 0.0f, 75.0f, 1163223.243, 97.727f, true, {0.58f, 0.54f, 0.52f, 1.0f}, 0.31f, {0.0014, 97.72738, 167.578288, 19.103191, 328.500822, 0.003900530116, 8.6854727e+25f}},
    {"Neptune", AstroKind::Planet, "Sun", 1.0240921e+26, 49528000.0, true, 100000.0f, 72.0f, 57996.0, 28.483f, false, {0.36f, 0.52f, 0.9f, 1.0f}, 0.442f, {0.00859048, 1.77004347, 131.78422574, 273.18053653, 259.91520804, 30.06992276, 1.9910143e+30f}},
    {"Triton", AstroKind::Moon, "Neptune", 2.1389474e+22, 2706800.0, true, 1.4f, 38.0f, 507759.433, 129.608f, true, {0.85f, 0.8f, 0.76f, 1.0f}, 0.76f, {0.0, 129.608141, 216.224352, 0.0, 74.67704, 0.002371417443, 1.0243697e+26f}},
    {"Pluto", AstroKind::Planet, "Sun", 1.3024973e+22, 2376600.0, true, 1.0f, 44.0f, -551856.067, 67.184f, false, {0.82f, 0.7f, 0.58f, 1.0f}, 0.52f, {0.2488273, 17.14001206, 110.30393684, 113.76497945, 14.86012204, 39.48211675, 1.9912096e+30f}},
    {"Charon", AstroKind::Moon, "Pluto", 1.5863817e+21, 1212000.0, true, 0.0f, 53.0f, 551856.439, 112.816f, true, {0.55f, 0.53f, 0.52f, 1.0f}, 0.41f, {0.0, 112.815554, 227.350855, 0.0, 319.808906, 0.0001309911692, 1.4615798e+22f}},
};

constexpr double kTwoPi = 6.283185307179586;

// Brightness parameter (light scale over distance) to light intensity and planet-shine factor: full at the
// Earth's distance, fading gently so that the outer planets still show.
vk::AnimationCurve BrightnessCurve() {
    // The Sun's lightScale of 9.9e10 over Neptune's distance of about 4.5e12 m gives 0.022, which
    // falls between the first two keys. The first key is 0.05 rather than 0, which keeps some
    // light however far away the body is.
    return vk::AnimationCurve({{0.0f, 0.05f}, {0.05f, 0.3f}, {0.2f, 0.6f}, {0.66f, 1.0f}, {2.0f, 1.3f}, {10.0f, 1.5f}});
}
// Brightness parameter to lens-flare brightness.
vk::AnimationCurve FlareCurve() {
    // Unlike the brightness curve this one starts at zero, so the flare dies away completely with
    // distance. Both curves pass through 1 at the same key, 0.66, and should be moved together if
    // lightScale changes.
    return vk::AnimationCurve({{0.0f, 0.0f}, {0.1f, 0.2f}, {0.66f, 1.0f}, {10.0f, 2.0f}});
}

// Copies the figures that stars, planets and moons have in common. Links, orbits and landing
// scenes are left to BuildSolarSystem, because they need the other bodies to exist.
void Fill(AstroBodyData* data, const BodyFigures& f) {
    data->astroKind = f.kind;
    data->mass = f.mass;
    data->diameter = f.diameter;
    data->atmosphericPressure = f.pressure;
    data->temperature = f.temperature;
    // Radians per second, with the sign of the period kept: the Earth's 86164.096 s gives about
    // 7.292e-5, and Venus's negative period about -2.99e-7. The period must not be zero, even for
    // a tidally locked body, because this division is done for every row.
    data->angularVelocity = kTwoPi / f.rotationPeriod;
    // This is the tilt of the spin axis, not of the orbit, which travels separately in the orbit
    // elements. For the Moon the two are 1.57 and 5.145396 degrees.
    data->inclination = f.tilt;
    data->tidalLocked = f.tidalLocked;
    data->averageColor = f.colour;
    data->albedo = f.albedo;
    // Asset names are built from the row's name, for example "Mars Scaled" and "Mars Local", so
    // renaming a row renames its assets as well.
    data->scaledSpaceAsset = vk::AssetReference(std::string(f.name) + " Scaled");
    data->localSpaceAsset = vk::AssetReference(std::string(f.name) + " Local");
    data->spawnScaled = true;
    data->spawnLocal = true;
    // The icon: a disc in the body's colour with a light rim.
    auto icon = vk::Sprite::Make(vk::Sprite::Shape::Circle);
    icon->name = std::string(f.name) + " Icon";
    icon->gradientTop = f.colour;
    // The lower end of the gradient is the same hue at 60% strength: Mars's red of 0.76 becomes
    // 0.456. Alpha is written as 1 so that only the colour darkens.
    icon->gradientBottom = vk::Color(f.colour.r * 0.6f, f.colour.g * 0.6f, f.colour.b * 0.6f, 1);
    icon->borderWidth = 2;
    icon->borderColor = vk::Color(1, 1, 1, 0.8f);
    data->iconSource = icon;
}

// Works in two passes: the first creates and fills every body, the second joins them into a tree
// and adds the orbits. The landing scenes and the star's registration come last, when the tree is
// complete. The result is always true and exists only so that a static initialiser can call this.
bool BuildSolarSystem() {
    StarData* sun = nullptr;
    // Keeps each row beside the object made from it, so the second pass can read the row again.
    // The row pointers stay valid because kBodies has static storage.
    std::vector<std::pair<const BodyFigures*, AstroBodyData*>> made;
    for (const BodyFigures& f : kBodies) {
        AstroBodyData* data;
        if (f.kind == AstroKind::Star) {
            StarData* star = AstroCatalogue::Create<StarData>(f.name);
            // At the Earth's distance of about 1.496e11 m this gives 9.9e10 / 1.496e11 = 0.66, the
            // key at which both curves reach 1.
            star->lightScale = 9.9e10f;
            star->curve = FlareCurve();
            star->brightnessCurve = BrightnessCurve();
            sun = star;
            data = star;
        } else {
            data = AstroCatalogue::Create<AstroBodyData>(f.name);
        }
        Fill(data, f);
        // Comes after Fill, so the body already carries its kind, size, colour and asset names
        // when its models are registered.
        universe_content::RegisterBodyModels(data);
        made.emplace_back(&f, data);
    }
    // Compares text rather than pointers and returns null for an unknown name. It searches `made`
    // by reference, so it is useful only after the first pass has filled it.
    auto find = [&](const char* name) -> AstroBodyData* {
        for (auto& [f, d] : made)
            if (std::string(f->name) == name) return d;
        return nullptr;
    };
    for (auto& [f, data] : made) {
        // The Sun stops here and so gets no parent, no parentStar and no orbit from this pass.
        if (!f->parent) continue;
        AstroBodyData* parent = find(f->parent);
        data->parent = parent;
        // Moons get the Sun here too, not their planet: Titan's parent is Saturn, while its
        // parentStar is the Sun.
        data->parentStar = sun;
        parent->childs.push_back(data);
        if (f->hasOrbit) {
            // The orbit is a catalogue entry of its own, and the suffix keeps its name apart from
            // the body's, as in "Mars" and "Mars Orbit".
            OrbitData* orbit = AstroCatalogue::Create<OrbitData>(std::string(f->name) + " Orbit");
            orbit->orbitBarycenter = parent;
            JPLElements& e = orbit->JPLElementsData;
            e.BodyName = f->name;
            e.AttractorName = f->parent;
            e.EC = f->orbit.EC;
            e.IN = f->orbit.IN;
            e.OM = f->orbit.OM;
            e.W = f->orbit.W;
            e.MA = f->orbit.MA;
            e.A = f->orbit.A;
            // Taken from the body's own row and not from parent->mass, so two moons of one planet
            // carry slightly different values.
            e.AttractorMass = f->orbit.AttractorMass;
            e.Diameter = f->diameter;
            e.Color = f->colour;
            e.Type = AstroKindName(f->kind);
            data->orbitData = orbit;
        }
    }
    // The null checks here and below let a row be dropped from the table: its landing scene is
    // then skipped. Without the Earth no default planet would be set either.
    if (AstroBodyData* earth = find("Earth")) {
        earth->hasSurfaceScene = true;
        earth->surfaceSceneName = "Earth";
        earth->latitudeSurfaceScene = 36.72016f;
        earth->longitudeSurfaceScene = -4.42034f;
        // Puts Greenwich under the Sun at noon (give or take the equation of time) for dates around 2024;
        // the once-per-86164.0905 s spin drifts about 1.3 degrees a century against the fixed orbit frame.
        earth->rotationOffset = 350.1;
        AstroCatalogue::SetDefaultPlanet(earth);
    }
    // The other landing scenes: a mare plain on the Moon and a crater floor near the Martian equator.
    if (AstroBodyData* moon = find("Moon")) {
        moon->hasSurfaceScene = true;
        moon->surfaceSceneName = "Moon";
        moon->latitudeSurfaceScene = 0.67f;
        moon->longitudeSurfaceScene = 23.47f;
    }
    if (AstroBodyData* mars = find("Mars")) {
        mars->hasSurfaceScene = true;
        mars->surfaceSceneName = "Mars";
        mars->latitudeSurfaceScene = -4.59f;
        mars->longitudeSurfaceScene = 137.44f;
    }
    // Done last, so the star is handed over with its whole tree of planets and moons already
    // linked beneath it.
    AstroCatalogue::AddStar(sun);
    return true;
}

// Its initialiser builds the catalogue during static initialisation. It must stay below kBodies,
// because objects in one source file are initialised from top to bottom and the table has to be
// ready first. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kSolarSystemRegistered = BuildSolarSystem();

}  // namespace
