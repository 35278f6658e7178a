// The camouflage panel: health groups, the repair paid in energy and its pace, and the mode toggles.
#include <gtest/gtest.h>
#include "content/customisation/CamouflagePanelTemplate.h"
#include "engine/ui/DefaultControls.h"
#include "src/customisation/CamouflagePanel.h"
#include "tests/src/customisation/CamouflageFixture.h"

namespace {

using Mode = VORNAKConfig::CamouflageCircuitMode;

class CamouflagePanelTest : public CamouflageVesselTest {
protected:
    // The vessel is started before the panel is built, so the panel finds a record with the wanted
    // health and mode. The cast is unchecked and relies on the builder returning a
    // CamouflagePanel.
    void Open(float health, Mode mode = Mode::Factory) {
        VORNAKConfig record = NewRecord();
        record.camouflageCircuitHealth = health;
        record.camouflageCircuitMode = mode;
        StartVessel(record);
        world_->RunFrames(2);
        vk::GameObject* canvas = vk::DefaultControls::Canvas("Console");
        panel = static_cast<CamouflagePanel*>(BuildCamouflagePanel(canvas->transform()));
        panel->Show();
        world_->RunFrames(2);
    }
    // Which of the three groups show: not operational, fixing, operational.
    std::string Face() const {
        std::string f;
        f += panel->notOperational->activeSelf() ? "N" : "-";
        f += panel->fixing->activeSelf() ? "F" : "-";
        f += panel->operational->activeSelf() ? "O" : "-";
        return f;
    }

    CamouflagePanel* panel = nullptr;
};

// A health strictly between 0 and 1 means a repair under way. It keeps running while the test
// looks: at 1/600 a frame, two frames take 0.4 to about 0.403, which the tolerance of 0.01 allows
// for.
TEST_F(CamouflagePanelTest, EachHealthShowsExactlyOneGroup) {
    const struct {
        float health;
        const char* face;
    } cases[] = {{0, "N--"}, {0.4f, "-F-"}, {1, "--O"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        Open(c.health);
        EXPECT_EQ(Face(), c.face);
        // A repair under way goes on from where it was.
        EXPECT_NEAR(panel->fixProgress->Value(), c.health, 0.01f);
        // The panel's parent is the canvas made by Open, so both go before the next pass builds a
        // new pair.
        vk::DestroyImmediate(panel->transform()->parent()->gameObject());
    }
}

// Open cannot be used here because it starts the vessel first. The panel gets 60 frames before the
// record exists and 60 after, and neither stretch may begin a repair.
TEST_F(CamouflagePanelTest, APanelBuiltBeforeTheVesselIsSetUpRepairsNothingOnItsOwn) {
    vk::GameObject* canvas = vk::DefaultControls::Canvas("Console");
    panel = static_cast<CamouflagePanel*>(BuildCamouflagePanel(canvas->transform()));
    world_->RunFrames(60);
    StartVessel(NewRecord());
    world_->RunFrames(60);
    panel->Show();
    EXPECT_EQ(Face(), "N--");
    EXPECT_FLOAT_EQ(vessel->config->camouflageCircuitHealth, 0);
}

TEST_F(CamouflagePanelTest, ARepairCostsAThousandPelluxAndFillsInTenSeconds) {
    Open(0);
    panel->FixCircuit();
    // The whole price is taken when the repair starts, which leaves 49000 in the main store.
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), kMainCapacity - 1000);
    EXPECT_EQ(Face(), "-F-");
    // Ten seconds are 600 frames, so these 300 bring the health to one half. The later 302 include
    // two spare frames, so rounding cannot leave the repair just short of 1.
    world_->RunFrames(60 * 5);
    EXPECT_NEAR(vessel->config->camouflageCircuitHealth, 0.5f, 0.01f);
    EXPECT_EQ(Face(), "-F-");
    world_->RunFrames(60 * 5 + 2);
    EXPECT_EQ(Face(), "--O");
    EXPECT_FLOAT_EQ(vessel->config->camouflageCircuitHealth, 1);
    // Read back from the save without an explicit SaveInfo: finishing the repair stores the result
    // itself.
    EXPECT_FLOAT_EQ(saves->ReadConfig()->camouflageCircuitHealth, 1);
    world_->RunFrames(60);
    EXPECT_FLOAT_EQ(panel->fixProgress->Value(), 1) << "the bar stops at 1";
}

TEST_F(CamouflagePanelTest, ARepairWithoutTheEnergyDoesNothing) {
    Open(0);
    // One less than the price. The store must still hold all 999 afterwards, so a payment that
    // falls short takes nothing, not even a part.
    mainStore->SetEnergy(999);
    panel->FixCircuit();
    world_->RunFrames(60);
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), 999);
    EXPECT_EQ(Face(), "N--");
    EXPECT_FLOAT_EQ(vessel->config->camouflageCircuitHealth, 0);
}

// Factory is on from the start and therefore comes last, so each row turns on a toggle that was
// not the chosen one. Adaptive shows the factory shell because the vessel is in space, and the
// list of exteriors appears in Shorted mode alone.
TEST_F(CamouflagePanelTest, TheModeTogglesSwitchSaveAndChangeTheShell) {
    Open(1, Mode::Factory);
    EXPECT_TRUE(panel->factoryToggle->isOn());
    EXPECT_FALSE(panel->exteriors->activeSelf());
    const struct {
        vk::Toggle* toggle;
        Mode mode;
        std::string shell;
        bool list;
    } cases[] = {{panel->shortedToggle.get(), Mode::Shorted, shells::ExteriorTemplate("Classic"), true},
                 {panel->adaptiveToggle.get(), Mode::Adaptive, shells::kFactoryShell, false},
                 {panel->factoryToggle.get(), Mode::Factory, shells::kFactoryShell, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        c.toggle->SetIsOn(true);
        world_->RunFrames(3);
        EXPECT_EQ(circuit->camouflageMode, c.mode);
        EXPECT_EQ(saves->ReadConfig()->camouflageCircuitMode, c.mode);
        EXPECT_EQ(Worn(), c.shell);
        EXPECT_EQ(panel->exteriors->activeSelf(), c.list);
    }
    // A choice made outside Shorted mode is stored and worn once Shorted is chosen.
    panel->SetExterior("Lighthouse");
    world_->RunFrames(3);
    EXPECT_EQ(Worn(), shells::kFactoryShell);
    panel->shortedToggle->SetIsOn(true);
    world_->RunFrames(3);
    EXPECT_EQ(Worn(), shells::ExteriorTemplate("Lighthouse"));
}

}  // namespace
