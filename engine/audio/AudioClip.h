// Audio clips: named sample data (interleaved floats) with a channel count and a sample rate.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vk {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    // A silent clip of `lengthSamples` sample frames (per channel); nullptr for non-positive sizes.
    static AudioClipPtr Create(const std::string& name, int lengthSamples, int channels, int frequency);
    // A clip holding the given interleaved samples.
    static AudioClipPtr FromSamples(const std::string& name, const std::vector<float>& interleaved, int channels,
                                    int frequency);

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    int samples() const { return samples_; }  // sample frames per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

    // Copies interleaved samples in from sample frame `offsetSamples`, as many as fit; the count is
    // data.size() (or `count` values). Returns false (and copies nothing) for an offset outside the clip.
    bool SetData(const float* data, int count, int offsetSamples);
    bool SetData(const std::vector<float>& data, int offsetSamples) {
        return SetData(data.data(), static_cast<int>(data.size()), offsetSamples);
    }
    // Fills `out` with interleaved samples from sample frame `offsetSamples`, wrapping round the end as
    // the classic API does. Returns false for an offset outside the clip.
    bool GetData(float* out, int count, int offsetSamples) const;
    bool GetData(std::vector<float>& out, int offsetSamples) const {
        return GetData(out.data(), static_cast<int>(out.size()), offsetSamples);
    }
    const std::vector<float>& data() const { return data_; }
    // Sample of one channel at a sample frame; channels past the clip's repeat its last channel.
    float Sample(int frame, int channel) const {
        int c = channel < channels_ ? channel : channels_ - 1;
        return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
    }

private:
    AudioClip() = default;
    std::string name_;
    int samples_ = 0, channels_ = 1, frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace vk
