// Audio clips: creation and copying sample data in and out.
#include "engine/audio/AudioClip.h"
#include <algorithm>
#include "engine/core/Log.h"

namespace vk {

// Builds clips around one flat vector of interleaved floats and copies samples in and out of it.
// Create sizes that vector as length times channels, so 3 stereo frames hold 6 floats, and
// FromSamples goes through Create and then SetData. Offsets count sample frames while counts are
// single floats, so only the offset is multiplied by the channel count.
AudioClipPtr AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        Log::Error("AudioClip::Create: length, channels and frequency must be positive");
        return nullptr;
    }
    AudioClipPtr c(new AudioClip());
    c->name_ = name;
    c->samples_ = lengthSamples;
    c->channels_ = channels;
    c->frequency_ = frequency;
    c->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return c;
}

AudioClipPtr AudioClip::FromSamples(const std::string& name, const std::vector<float>& interleaved, int channels,
                                    int frequency) {
    if (channels <= 0) return nullptr;
    // Integer division drops an incomplete last frame: 7 floats in stereo make 3 frames, and
    // SetData leaves the seventh out.
    auto c = Create(name, static_cast<int>(interleaved.size()) / channels, channels, frequency);
    if (c) c->SetData(interleaved, 0);
    return c;
}

bool AudioClip::SetData(const float* data, int count, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples >= samples_ || count < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // The offset check keeps start below data_.size(), so this unsigned subtraction cannot wrap.
    size_t n = std::min(static_cast<size_t>(count), data_.size() - start);
    std::copy(data, data + n, data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

bool AudioClip::GetData(float* out, int count, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples >= samples_ || count < 0) return false;
    size_t pos = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    for (int i = 0; i < count; ++i) {
        out[i] = data_[pos];
        if (++pos == data_.size()) pos = 0;
    }
    return true;
}

}  // namespace vk
