// The camouflage circuit's shell changes, the shells' fade paths, lamps and bounds, and the blend modes.
#include <gtest/gtest.h>
#include "content/customisation/Shells.h"
#include "engine/core/Templates.h"
#include "src/customisation/BeaconShell.h"
#include "src/customisation/CamouflageArea.h"
#include "src/customisation/MaterialExtensions.h"
#include "tests/src/customisation/CamouflageFixture.h"

namespace {

using Mode = VORNAKConfig::CamouflageCircuitMode;
// Worked out while globals are initialised, so ExteriorTemplate must not rely on a global of
// another source file that is itself filled at run time. The tests use this shell as the one that
// is neither the factory shell nor the siege cube.
const std::string kClassic = shells::ExteriorTemplate("Classic");

// The tests ask the circuit for a shell, run a few frames and then compare what the circuit holds,
// what the vessel holds and how many shells hang under the vessel. The frames matter: a shell is
// loaded and put on after the request returns.
class CamouflageTest : public CamouflageVesselTest {
protected:
    // Set up a new vessel in a mode; the set-up wears that mode's shell.
    void Start(Mode mode) {
        // The mode has to be in the record before StartVessel, because the set-up picks the shell
        // from it.
        VORNAKConfig record = NewRecord();
        record.camouflageCircuitMode = mode;
        StartVessel(record);
        // Gives the shell requested by the set-up time to arrive. A test's own request made during
        // that load would be dropped.
        world_->RunFrames(2);
    }
    // Counts what really hangs under the vessel, so an old shell left behind shows as 2 even
    // though the circuit already points to the new one.
    int ShellsOnVessel() const { return static_cast<int>(vessel->GetComponentsInChildren<ExteriorShell>(true).size()); }
};

// The rows run one after another on the same vessel, so each swap starts from the shell of the row
// before: factory, Classic, factory again, then Mars. Adaptive mode looks for a shell made for the
// current area and falls back to the factory shell where there is none, as in "space".
TEST_F(CamouflageTest, EachModeWearsItsShellAndTheVesselWearsTheSameOne) {
    struct Case {
        Mode mode;
        std::string area;
        std::string shell;
    } cases[] = {{Mode::Factory, "space", shells::kFactoryShell},
                 {Mode::Shorted, "space", kClassic},
                 // No camouflage for space: the factory shell.
                 {Mode::Adaptive, "space", shells::kFactoryShell},
                 {Mode::Adaptive, "Mars", shells::CamouflageTemplate("Mars")}};
    Start(Mode::Factory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shell + " in " + c.area);
        // Writing the two fields changes no shell by itself. Rebuild reads them and requests the
        // one that fits.
        circuit->camouflageMode = c.mode;
        circuit->currentArea = c.area;
        circuit->Rebuild();
        world_->RunFrames(3);
        EXPECT_EQ(Worn(), c.shell);
        EXPECT_EQ(vessel->activeShell.get(), circuit->shell.get());
        EXPECT_FALSE(circuit->spawningShell);
        EXPECT_EQ(ShellsOnVessel(), 1) << "the old shell was released";
        EXPECT_EQ(circuit->shell->transform()->localPosition(), vk::Vector3::zero());
    }
}

TEST_F(CamouflageTest, TheSetUpWearsTheFactoryShellLitAndSolid) {
    VORNAKConfig record = NewRecord();
    // The lights are switched on in the record alone and the test never calls SetLights, so the
    // shell must take them from there.
    record.lightsOn = true;
    StartVessel(record);
    ASSERT_NE(vessel->activeShell, nullptr);
    EXPECT_EQ(Worn(), shells::kFactoryShell);
    EXPECT_FLOAT_EQ(vessel->activeShell->Opacity(), 1);
    EXPECT_TRUE(vessel->activeShell->Lights());
    EXPECT_GT(vessel->activeShell->LampIntensity(), 0);
}

// The current area follows the scene in both modes; the mode decides only whether the shell
// follows too. The second pass sets the same vessel up again with a Factory record.
TEST_F(CamouflageTest, ASceneAuthoredAsAnAreaDisguisesTheVesselInAdaptiveModeOnly) {
    for (Mode mode : {Mode::Adaptive, Mode::Factory}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Start(mode);
        vk::GameObject* scene = vk::GameObject::Create("CamouflageArea");
        scene->AddComponent<CamouflageArea>()->area = "Moon";
        world_->RunFrames(3);
        EXPECT_EQ(circuit->currentArea, "Moon");
        EXPECT_EQ(Worn(), mode == Mode::Adaptive ? shells::CamouflageTemplate("Moon") : shells::kFactoryShell);
        // With the area object gone the circuit returns to "space", which has no camouflage of its
        // own, so Adaptive mode ends in the factory shell as well.
        vk::Destroy(scene);
        world_->RunFrames(3);
        EXPECT_EQ(circuit->currentArea, "space");
        EXPECT_EQ(Worn(), shells::kFactoryShell);
    }
}

// No frame runs between the two requests, so the first is still loading when the second comes. The
// first one wins and the second is not kept for later: three frames on, Classic is worn and the
// siege cube has not followed.
TEST_F(CamouflageTest, AChangeRequestedWhileAShellLoadsIsDropped) {
    Start(Mode::Factory);
    circuit->ApplyDisguise(vk::AssetReference(kClassic));
    circuit->ApplyDisguise(circuit->siegeCube);
    world_->RunFrames(3);
    EXPECT_EQ(Worn(), kClassic);
    EXPECT_EQ(ShellsOnVessel(), 1);
}

// Switching siege mode on changes no shell by itself. From then on the circuit turns down both a
// direct request for Classic and the mode's own choice, and accepts the cube.
TEST_F(CamouflageTest, InSiegeModeOnlyTheSiegeCubeGoesOn) {
    Start(Mode::Factory);
    vessel->SetSiegeMode(true);
    circuit->ApplyDisguise(vk::AssetReference(kClassic));
    circuit->SetExterior();
    world_->RunFrames(3);
    EXPECT_EQ(Worn(), shells::kFactoryShell);
    // A refused request must not leave the loading flag set, or the request for the cube below
    // would be dropped as one made during a load.
    EXPECT_FALSE(circuit->spawningShell);
    circuit->ApplyDisguise(circuit->siegeCube);
    world_->RunFrames(3);
    EXPECT_EQ(Worn(), shells::kSiegeCube);
}

TEST_F(CamouflageTest, OpacityLampAndLightsCarryOverToTheNewShell) {
    // The pass with the lights off is the telling one. A beacon shell switches its lights on in
    // its first run, so the carried-over value has to survive that.
    for (bool lights : {false, true}) {
        SCOPED_TRACE(lights);
        Start(Mode::Factory);
        vessel->SetLights(lights);
        world_->RunFrames(30);
        // A shell fresh from the set-up has opacity 1, so 0.4 shows that the value came from the
        // old shell and not from the new one's defaults.
        vessel->activeShell->SetOpacity(0.4f);
        vessel->activeShell->SetLampIntensity(0.7f);
        circuit->ApplyDisguise(vk::AssetReference(kClassic));
        world_->RunFrames(3);
        ASSERT_EQ(Worn(), kClassic);
        EXPECT_FLOAT_EQ(circuit->shell->Opacity(), 0.4f);
        EXPECT_FLOAT_EQ(circuit->shell->LampIntensity(), 0.7f);
        // Still so after the new shell's own first run.
        EXPECT_EQ(circuit->shell->Lights(), lights);
        // Takes Classic off again, so the next pass also goes through a real swap.
        circuit->ApplyFactoryShell();
        world_->RunFrames(3);
    }
}

TEST_F(CamouflageTest, AShellLoadedInTheInteriorViewStaysHiddenAndDark) {
    VORNAKConfig record = NewRecord();
    record.lightsOn = true;
    StartVessel(record);
    // The interior view hides the shell; every other view shows it.
    cameras->SetActiveCamera(CameraManager::GameCamera::Console);
    EXPECT_TRUE(circuit->Visible());
    cameras->SetActiveCamera(CameraManager::GameCamera::Interior);
    EXPECT_FALSE(circuit->Visible());
    EXPECT_FALSE(vessel->activeShell->VisualsEnabled());
    // The record still has the lights on. The interior view darkens the shell without changing
    // that setting, which is why they can return at the end of the test.
    EXPECT_FALSE(vessel->activeShell->Lights());
    // This shell arrives while the view is already hiding the vessel. No camera change follows the
    // load, so the circuit itself must pass the hidden state on to it.
    circuit->ApplyDisguise(vk::AssetReference(kClassic));
    world_->RunFrames(3);
    ASSERT_EQ(Worn(), kClassic);
    EXPECT_FALSE(circuit->shell->VisualsEnabled());
    EXPECT_FALSE(circuit->shell->Lights());
    // Looks at the renderers themselves, so a shell that merely reports itself hidden does not
    // pass.
    for (const vk::Ref<vk::Renderer>& r : circuit->shell->shellVisuals) EXPECT_FALSE(r->enabled());
    // Nothing calls SetLights here: leaving the interior view is enough to show and light a shell
    // that has been dark since it was loaded.
    cameras->SetActiveCamera(CameraManager::GameCamera::Exterior);
    EXPECT_TRUE(circuit->shell->VisualsEnabled());
    EXPECT_TRUE(circuit->shell->Lights());
}

TEST_F(CamouflageTest, ALoadThatProducesNothingLeavesTheOldShell) {
    Start(Mode::Factory);
    ExteriorShell* before = vessel->activeShell.get();
    circuit->ApplyDisguise(vk::AssetReference("No such shell"));
    world_->RunFrames(3);
    // Compares the object and not just its name, so a factory shell that was released and built
    // anew would fail.
    EXPECT_EQ(vessel->activeShell.get(), before);
    EXPECT_EQ(Worn(), shells::kFactoryShell);
    // The flag has to be cleared after a failed load too. If it stayed set, later requests would
    // be dropped as made during a load.
    EXPECT_FALSE(circuit->spawningShell);
}

// The short name goes into the record and the save file, while the circuit keeps the template name
// made from it. Factory mode does not use the choice, so the worn shell stays.
TEST_F(CamouflageTest, SetExteriorSkinStoresAndSavesTheChoiceButKeepsTheWornShell) {
    Start(Mode::Factory);
    circuit->SetExteriorSkin("Monolith");
    world_->RunFrames(3);
    EXPECT_EQ(circuit->chosenExterior.name, shells::ExteriorTemplate("Monolith"));
    EXPECT_EQ(vessel->config->exteriorName, "Monolith");
    EXPECT_EQ(saves->ReadConfig()->exteriorName, "Monolith");
    EXPECT_EQ(Worn(), shells::kFactoryShell);
}

TEST_F(CamouflageTest, LeavingSiegeFlickersAndEndsInTheModeShellWithItsLamp) {
    Start(Mode::Shorted);
    // Siege mode goes on before the siege routine and off before the leaving routine, because
    // while it is on the circuit accepts no shell but the cube.
    vessel->SetSiegeMode(true);
    circuit->StartRoutine(circuit->ISiege());
    world_->RunFrames(60);
    EXPECT_EQ(Worn(), shells::kSiegeCube);
    vessel->SetSiegeMode(false);
    circuit->StartRoutine(circuit->IDesiege());
    int cubes = 0;
    std::string last = Worn();
    // Runs six seconds at 60 frames a second, one frame at a time, since a cube that came and went
    // between two looks would be missed. Only a change into the cube counts: cube, other, cube,
    // other gives 1. The cube worn at the start is already in `last` and adds nothing.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        world_->RunFrame();
        if (Worn() != last && Worn() == shells::kSiegeCube) ++cubes;
        last = Worn();
    }
    EXPECT_GE(cubes, 5) << "the cube comes back several times";
    EXPECT_EQ(Worn(), kClassic);
    EXPECT_FLOAT_EQ(circuit->shell->LampIntensity(), 1);
}

// ---------------------------------------------------------------- shells alone

class ShellTest : public ::testing::Test {
protected:
    // Returns null both for an unknown template and for a shell that is not a T, so the tests
    // assert the result before using it.
    template <class T = ExteriorShell>
    T* Build(const std::string& name) {
        vk::GameObject* go = vk::Templates::Instantiate(name);
        return go ? dynamic_cast<T*>(go->GetComponent<ExteriorShell>()) : nullptr;
    }
    // Shells are built here without a vessel or a circuit, so what they do comes from their own
    // code and their template.
    vk::World world{std::make_unique<vk::VirtualClock>(1.0 / 60)};
};

// The limit belongs to the solid side: 0.89 fades without writing depth, while 0.9 is already
// opaque and writes it. The alpha is stored as given either way, so a shell at 0.9 holds 0.9 and
// not 1.
TEST_F(ShellTest, TheStandardPathFadesBelowNineTenthsAndTheShellShaderByItsOpacity) {
    auto* standard = Build(kClassic);
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(standard->standardShader);
    struct Case {
        float opacity;
        float mode;
        bool zWrite;
    } cases[] = {{0.89f, 2, false}, {0.9f, 0, true}, {0.0f, 2, false}, {1.0f, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        standard->SetOpacity(c.opacity);
        EXPECT_FLOAT_EQ(standard->Opacity(), c.opacity);
        for (const auto& m : standard->shellMaterials) {
            EXPECT_FLOAT_EQ(m->GetFloat("_Mode"), c.mode);
            EXPECT_FLOAT_EQ(m->color().a, c.opacity);
            EXPECT_EQ(vk::ResolveRenderState(*m).zWrite, c.zWrite);
        }
    }
    auto* own = Build<BeaconShell>(shells::kFactoryShell);
    ASSERT_NE(own, nullptr);
    ASSERT_FALSE(own->standardShader);
    // ApplyOpacity writes to the materials and leaves the stored opacity alone. SetOpacity, used
    // further down, is the call that also stores it.
    own->ApplyOpacity(0.5f);
    EXPECT_FLOAT_EQ(own->Opacity(), 1) << "the shader path alone stores nothing";
    for (const auto& m : own->shellMaterials) {
        EXPECT_FLOAT_EQ(m->GetFloat("_Opacity"), 0.5f);
        const vk::RenderState s = vk::ResolveRenderState(*m);
        // Blended surfaces do not write depth here, so a pass that lays down depth first keeps the
        // shell's own far walls from showing through the near ones.
        EXPECT_TRUE(s.transparent && s.depthPrepass && !s.zWrite);
    }
    // The glass has an opacity of its own, and the shell's value scales it instead of replacing
    // it. Glass that starts at 0.6 would be at 0.3 here.
    EXPECT_FLOAT_EQ(own->lampGlassMaterial->GetFloat("_Opacity"), own->lampGlassStartOpacity * 0.5f);
    own->SetOpacity(1);
    for (const auto& m : own->shellMaterials) EXPECT_FALSE(vk::ResolveRenderState(*m).transparent);
}

TEST_F(ShellTest, TheBeaconLampAndLightsDriveLightFlareAndEmission) {
    auto* shell = Build<BeaconShell>(kClassic);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->bulb, nullptr);
    ASSERT_NE(shell->lensFlare, nullptr);
    ASSERT_FALSE(shell->emissivesMaterials.empty());
    // The first run must be over before the values below are set, because it switches the lights
    // on by itself.
    world.RunFrame();
    EXPECT_TRUE(shell->Lights()) << "a beacon shell's first run switches its lights on";
    // One number drives the light, the flare and the glow of bulb and glass. Each glow is the
    // part's own colour times the intensity, so 0.5 halves it and keeps the hue.
    shell->SetLampIntensity(0.5f);
    EXPECT_FLOAT_EQ(shell->bulb->intensity, 0.5f);
    EXPECT_FLOAT_EQ(shell->lensFlare->brightness, 0.5f);
    EXPECT_EQ(shell->lampBulbMaterial->GetColor("_EmissionColor"), shell->bulbColor * 0.5f);
    EXPECT_EQ(shell->lampGlassMaterial->GetColor("_EmissionColor"), shell->lampGlassColor * 0.5f);
    shell->SetLights(false);
    for (const auto& m : shell->emissivesMaterials) EXPECT_EQ(m->GetColor("_EmissionColor"), vk::Color(0, 0, 0, 1));
    shell->SetLights(true);
    // The two lists run in parallel: entry i of the colours is what material i returns to after
    // the lights were off. Adding a material without its colour breaks the pairing.
    for (size_t i = 0; i < shell->emissivesMaterials.size(); ++i)
        EXPECT_EQ(shell->emissivesMaterials[i]->GetColor("_EmissionColor"), shell->emissiveMaterialsColors[i]);
    shell->SetOpacity(0.5f);
    // On this shell's standard path the faded value goes into the alpha of the colour, whereas the
    // factory shell above takes it through "_Opacity". Both start from the part's own opacity.
    EXPECT_FLOAT_EQ(shell->lampGlassMaterial->color().a, shell->lampGlassStartOpacity * 0.5f);
    EXPECT_FLOAT_EQ(shell->lampBulbMaterial->color().a, shell->lampBulbStartOpacity * 0.5f);
}

TEST_F(ShellTest, TheBaseShellHasNoLampAndItsBoundsEncloseItsColliders) {
    auto* cube = Build(shells::kSiegeCube);
    ASSERT_NE(cube, nullptr);
    // The base shell accepts lamp and light calls and ignores them, so callers need not ask which
    // kind of shell they hold.
    cube->SetLampIntensity(3);
    cube->SetLights(true);
    EXPECT_EQ(cube->LampIntensity(), 0);
    EXPECT_FALSE(cube->Lights());
    world.RunFrame();
    for (const std::string& name : shells::AllShellTemplates()) {
        SCOPED_TRACE(name);
        ExteriorShell* shell = Build(name);
        ASSERT_NE(shell, nullptr);
        ASSERT_FALSE(shell->colliders.empty());
        world.RunFrame();
        const vk::Bounds b = shell->GetBounds();
        // Room for the console room's doors: about 2.5 m wide and 3.5 m tall, standing on the origin.
        EXPECT_NEAR(b.min().y, 0, 0.05f);
        EXPECT_GT(b.size().y, 2.4f);
        EXPECT_LT(b.size().y, 3.8f);
        EXPECT_LT(std::max(b.size().x, b.size().z), 3.0f);
        shell->EnableColliders(false);
        for (const auto& c : shell->colliders) EXPECT_FALSE(c->enabled());
        // Removes the shell at once, so the next one is built and measured without it standing in
        // the same place.
        vk::DestroyImmediate(shell->gameObject());
    }
}

// One material goes through all the modes in turn, so each mode must also undo what the one before
// it set. Fade, for example, has to switch off the alpha test that Cutout switched on. Fade and
// Transparent differ in nothing but the stored "_Mode".
TEST(MaterialExtensions, EachBlendModeSetsItsMaterialState) {
    using MaterialExtensions::BlendMode;
    struct Case {
        BlendMode mode;
        const char* renderType;
        int src, dst, zWrite;
        bool alphaTest, alphaBlend;
        int rawQueue;
    } cases[] = {{BlendMode::Opaque, "", 1, 0, 1, false, false, -1},
                 {BlendMode::Cutout, "TransparentCutout", 1, 0, 1, true, false, 2450},
                 {BlendMode::Fade, "Transparent", 5, 10, 0, false, true, 3000},
                 {BlendMode::Transparent, "Transparent", 5, 10, 0, false, true, 3000}};
    vk::Material m("Standard");
    // Switched on beforehand so that the check in the loop proves something: none of the modes may
    // leave this keyword on.
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MaterialExtensions::SetupBlendMode(m, c.mode);
        EXPECT_EQ(m.GetTag("RenderType", false), c.renderType);
        EXPECT_EQ(m.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend);
        EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
        EXPECT_EQ(m.rawRenderQueue(), c.rawQueue);
        EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), static_cast<float>(static_cast<int>(c.mode)));
    }
}

}  // namespace
