// Monthly Earth textures: one load per change of month, the material's main texture set when it arrives.
#include "src/universe/EarthTextureManager.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"

// Watches the terminal's present date on each physics step and, when its month differs from the
// last one seen, starts a routine that puts that month's texture on the globe's material.
void EarthTextureManager::Awake() {
    if (!meshRenderer) meshRenderer = GetComponent<vk::Renderer>();
    if (meshRenderer && !material) material = meshRenderer->material();
}

void EarthTextureManager::FixedUpdate() {
    VORNAK* vessel = VORNAK::Instance();
    DestinationTerminal* terminal = vessel ? vessel->destionationTerminal.get() : nullptr;
    if (!terminal) return;
    const int month = terminal->GetPresent().DateTime().Month();
    if (month == currentMonth) return;
    // Recorded before the load starts, so later steps do not start it again; a failed load is
    // likewise not retried until the month changes.
    currentMonth = month;
    StartRoutine(LoadMonth(month));
}

vk::Routine EarthTextureManager::LoadMonth(int month) {
    // Months run from 1 to 12 and the array from 0, so March (3) reads entry 2.
    const TextureReference reference = textures[static_cast<size_t>(month - 1)];
    co_await vk::NextFrame{};
    if (!reference.valid()) {
        vk::Log::Info("Jaja salu2");
        co_return;
    }
    std::shared_ptr<vk::Texture> texture = reference.load();
    if (!texture) {
        vk::Log::Error("Texture load failed.");
        co_return;
    }
    if (material) material->SetTexture("_MainTex", texture);
}
