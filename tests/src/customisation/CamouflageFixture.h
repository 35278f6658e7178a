// A vessel with the authored camouflage circuit and the catalogue of exteriors it chooses from.
#pragma once
#include "content/customisation/Shells.h"
#include "content/persistence/ExtraContentCatalogue.h"
#include "src/cameras/CameraManager.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/persistence/ExtraContent.h"
#include "tests/src/core/VesselFixture.h"

// Set-up stops short of starting the vessel, so a test can still choose the mode, lights or
// circuit health in its record.
class CamouflageVesselTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        if (HasFatalFailure()) return;
        {
            // The inner block closes this scope once the catalogue is filled, before the cameras
            // and the circuit are made.
            vk::BuildScope scope;
            content = vk::GameObject::Create("ExtraContentManager")->AddComponent<ExtraContentManager>();
            *content->extraContent = AuthoredExtraContent();
        }
        cameras = vk::GameObject::Create("SpaceCameraManager")->AddComponent<CameraManager>();
        circuit = vessel->gameObject()->AddComponent<CamouflageCircuit>();
        shells::AuthorCamouflageCircuit(*circuit);
        // The link must be in place before StartVessel, since the vessel's set-up is what puts the
        // first shell on through this circuit.
        vessel->camouflageCircuit = circuit;
    }
    // The name of the worn shell's template.
    std::string Worn() const { return circuit->shell ? circuit->shell->gameObject()->name() : ""; }

    ExtraContentManager* content = nullptr;
    CamouflageCircuit* circuit = nullptr;
    CameraManager* cameras = nullptr;
};
