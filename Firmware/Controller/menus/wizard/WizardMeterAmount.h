#ifndef CONTROLLER_MENUS_WIZARD_WIZARDMETERAMOUNT_H
#define CONTROLLER_MENUS_WIZARD_WIZARDMETERAMOUNT_H

// The level-assist meter's amount (dB to turn the level control, positive
// up) as the adjustment page shows it. A reading that is not finite counts
// as 0; the whole number is rounded half away from zero and clamped to
// -2147483647 .. 2147483647, so it and its negation fit an int and the
// display thread never meets a rounding error.
struct WizardMeterAmount {
    float meter; // the reading, 0 for one that is not finite
    int whole;   // rounded and clamped

    static WizardMeterAmount Of(float reading);
};

#endif
