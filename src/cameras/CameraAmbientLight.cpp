// Reading and writing the renderer's ambient colours for a camera.
#include "src/cameras/CameraAmbientLight.h"

// Copies the ambient colours between the render settings and the component: one method stores the
// current three, another sets the stored mode and applies the colours that mode takes.
void CameraAmbientLight::SaveAmbientLightColors() {
    ambientLightColors = {vk::RenderSettings::ambientSkyColor(), vk::RenderSettings::ambientEquatorColor(),
                          vk::RenderSettings::ambientGroundColor()};
}

void CameraAmbientLight::SetSceneAmbientLight() const {
    vk::RenderSettings::SetAmbientMode(ambientLightMode);
    if (ambientLightMode == vk::AmbientMode::Flat) vk::RenderSettings::SetAmbientLight(ambientLightColors.skyColor);
    else SetAmbientLightColors(ambientLightColors);
}

// Leaves the ambient mode alone; SetSceneAmbientLight sets it beforehand.
void CameraAmbientLight::SetAmbientLightColors(const AmbientLightColors& colors) {
    vk::RenderSettings::SetAmbientSkyColor(colors.skyColor);
    vk::RenderSettings::SetAmbientEquatorColor(colors.equatorColor);
    vk::RenderSettings::SetAmbientGroundColor(colors.groundColor);
}
