// Procedural video playback: time, looping, and drawing the clip's frames into the player's texture.
#include "engine/render/VideoPlayer.h"
#include <cmath>
#include "engine/render/RenderSystem.h"

namespace vk {

void VideoPlayer::Awake() {
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnEnable() { RenderSystem::Get().Add(this); }
void VideoPlayer::OnDisable() {
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

// Also resumes after Pause, as time_ is kept. Listeners hear the start before the first frame is
// drawn.
void VideoPlayer::Play() {
    if (playing_) return;
    playing_ = true;
    paused_ = false;
    started_.Invoke(this);
    DrawFrame();
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

// Clearing drawnFrame_ makes the next DrawFrame paint again, even for frame 0. The texture keeps
// its last picture.
void VideoPlayer::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    frame_ = -1;
    drawnFrame_ = -1;
}

// While stopped only the time is stored; Play then starts from it.
void VideoPlayer::SetTime(double t) {
    time_ = std::max(0.0, t);
    if (playing_ || paused_) DrawFrame();
}

// A texture set by the caller is kept; otherwise one is made on first use. The material is written
// only when it holds a different texture.
std::shared_ptr<Texture2D> VideoPlayer::texture() {
    if (!targetTexture && clip) {
        targetTexture = std::make_shared<Texture2D>(clip->width, clip->height, false);
        targetTexture->name = clip->name;
        targetTexture->Apply();
    }
    if (targetTexture && renderMode == VideoRenderMode::MaterialOverride && targetMaterialRenderer) {
        Material* m = targetMaterialRenderer->material();
        if (m && m->GetTexture(targetMaterialProperty) != targetTexture)
            m->SetTexture(targetMaterialProperty, targetTexture);
    }
    return targetTexture;
}

void VideoPlayer::Advance(double dt) {
    if (!playing_ || !clip) return;
    time_ += dt * playbackSpeed;
    if (clip->length > 0 && time_ >= clip->length) {
        // Raised before the time wraps, and once per call even if dt spans several loops.
        loopPointReached_.Invoke(this);
        if (isLooping) {
            // Keeps the overshoot: 10.3 s in a 10 s clip continues at 0.3.
            time_ = std::fmod(time_, clip->length);
        } else {
            time_ = clip->length;
            playing_ = false;
        }
    }
    DrawFrame();
}

void VideoPlayer::DrawFrame() {
    if (!clip) return;
    frame_ = static_cast<long long>(std::floor(time_ * std::max(clip->frameRate, 1e-3)));
    // At the very end 10 s * 30 gives frame 300, one past the last of 300 frames.
    if (clip->length > 0 && clip->frameCount() > 0) frame_ = std::min(frame_, clip->frameCount() - 1);
    // Fetched before the early return, so the material link is refreshed even when the frame has
    // not changed.
    auto tex = texture();
    if (!tex || frame_ == drawnFrame_) return;
    drawnFrame_ = frame_;
    if (clip->generator) {
        // Has to precede the generator, because Resize clears the pixels.
        if (tex->width() != clip->width || tex->height() != clip->height) tex->Resize(clip->width, clip->height);
        clip->generator(*tex, time_, frame_);
        tex->Apply();
    }
}

}  // namespace vk
