// Procedural video: a clip is a frame generator at a frame rate, and the player draws it into a texture.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace vk {

struct VideoClip {
    std::string name;
    int width = 256;
    int height = 256;
    double frameRate = 30.0;
    // Seconds; 0 or less means the clip never ends (a generated loop has no natural end).
    double length = 0.0;
    // Draws frame `frame` (at `time` seconds into the clip) into the target, which has the clip's size.
    std::function<void(Texture2D& target, double time, long long frame)> generator;
    long long frameCount() const { return length > 0 ? static_cast<long long>(length * frameRate) : 0; }
};

enum class VideoRenderMode { APIOnly = 0, MaterialOverride = 1 };

class VideoPlayer : public Component {
public:
    std::shared_ptr<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = true;
    float playbackSpeed = 1.0f;
    VideoRenderMode renderMode = VideoRenderMode::APIOnly;
    // With MaterialOverride, the texture is put into this renderer's material under this property.
    Renderer* targetMaterialRenderer = nullptr;
    std::string targetMaterialProperty = "_MainTex";
    // Where frames go; made at the clip's size when unset.
    std::shared_ptr<Texture2D> targetTexture;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void SetTime(double t);
    long long frame() const { return frame_; }
    // The texture showing the current frame (the target texture), made when first needed.
    std::shared_ptr<Texture2D> texture();

    Event<VideoPlayer*>& loopPointReached() { return loopPointReached_; }
    Event<VideoPlayer*>& started() { return started_; }

    // Advances playback and draws a new frame when the frame index changed; the frame loop calls it.
    void Advance(double dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    void DrawFrame();
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    long long frame_ = -1;
    long long drawnFrame_ = -1;
    Event<VideoPlayer*> loopPointReached_;
    Event<VideoPlayer*> started_;
};

}  // namespace vk
