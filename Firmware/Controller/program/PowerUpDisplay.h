#ifndef CONTROLLER_POWERUPDISPLAY_H
#define CONTROLLER_POWERUPDISPLAY_H

// The screens the LCD shows while the controller powers up.
enum class PowerUpScreen {
    Boot,
    FactoryResetRelease,
    FactoryResetConfirm,
    SoftResetRelease,
    SoftResetConfirm,
    ResetRunning,
    ForcedMute,
};

// Where the power-up actions draw their screens (the boot window).
class IPowerUpDisplay {
public:
    virtual ~IPowerUpDisplay() = default;
    virtual void Show(PowerUpScreen screen) = 0;
};

#endif
