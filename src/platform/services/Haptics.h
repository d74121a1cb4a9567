#pragma once
// Success and failure haptic patterns: SDL's rumble where a device has one. Every pattern played is a
// "haptic" trace event, with or without a device. Players can turn haptics off (the game stores the
// choice).

#include <memory>
#include <string>

namespace rollover {

enum class HapticPattern : uint8_t { Success, Failure };

class HapticService {
public:
    virtual ~HapticService() = default;
    virtual void Play(HapticPattern pattern) = 0;
    void PlaySuccess() { Play(HapticPattern::Success); }
    void PlayFailure() { Play(HapticPattern::Failure); }
    bool enabled = true;

    // The current engine's service; a local one (SDL, else the log) is installed on first use.
    [[nodiscard]] static HapticService& Current();
};

// The local implementation.
class LocalHapticService : public HapticService {
public:
    LocalHapticService();
    ~LocalHapticService() override;
    void Play(HapticPattern pattern) override;

private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace rollover
