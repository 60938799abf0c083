// The two volumes the volume record keeps, as whoever plays the sounds (the sound manager) holds
// them: the save code reads and sets them through this, knowing nothing of sound.
#pragma once

class SoundVolumes {
public:
    virtual double currentVolumeSound() const = 0;
    virtual double currentVolumeMusic() const = 0;
    virtual void setCurrentVolumeSound(double v) = 0;
    virtual void setCurrentVolumeMusic(double v) = 0;

protected:
    ~SoundVolumes() = default;
};
