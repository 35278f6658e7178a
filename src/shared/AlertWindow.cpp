// The alert pop-up: message, show and hide with the background fade.
#include "src/shared/AlertWindow.h"

// Runs two tweens side by side when the pop-up opens or closes: the inherited scale and a
// background fade of the same length. Awake clears the background's alpha, so the first Show fades
// in from transparent.
void AlertWindow::Awake() {
    WindowAnimations::Awake();
    ClaimInstance();
    if (vk::Image* bg = background.get()) bg->color.a = 0;
}

void AlertWindow::Print(const std::string& text) {
    if (vk::Text* m = message.get()) m->text = text;
    Show();
}

void AlertWindow::Show() {
    WindowAnimations::Show();
    FadeBackground(kBackgroundAlpha);
}

void AlertWindow::Hide() {
    WindowAnimations::Hide();
    FadeBackground(0);
}

void AlertWindow::FadeBackground(float alpha) {
    vk::Image* bg = background.get();
    if (!bg) return;
    // Kill the earlier fade first, or a Hide during a Show would leave two tweens writing one
    // colour.
    fade_.Kill();
    // The lambdas capture a Ref, so a tween that outlives the image reads a clear colour and
    // writes nothing.
    vk::Ref<vk::Image> ref(bg);
    fade_ = vk::Tween::Alpha([ref] { return ref ? ref->color : vk::Color::clear(); },
                             [ref](vk::Color c) {
                                 if (ref) ref->color = c;
                             },
                             alpha, kAnimationSeconds)
                .SetUpdate(true)
                .SetTarget(bg);
}
