#ifndef CONTROLLER_MENUS_WIZARD_WIZARDCONFIGPARAMS_H
#define CONTROLLER_MENUS_WIZARD_WIZARDCONFIGPARAMS_H

#include <string>

#include "menus/wizard/CWizardMenuParam.h"

// The processing chain's configuration as the main mode records it at every
// configuration change of the model: input mixing (0 mono, 1 stereo), the
// graphic EQ (0 stereo, 1 dual mono) and the crossover (0 "2X2" to 4 "2X6").
// The block menus derive their pages from them.

class InputConfigType : public CWizardMenuParam<unsigned int> {
public:
    std::string Display() override { return Display(value); }
    std::string Display(unsigned int v) override;
};

class GEQConfigType : public CWizardMenuParam<unsigned int> {
public:
    std::string Display() override { return Display(value); }
    std::string Display(unsigned int v) override;
};

class CrossoverConfigType : public CWizardMenuParam<unsigned int> {
public:
    std::string Display() override { return Display(value); }
    std::string Display(unsigned int v) override;
};

extern InputConfigType InputConfig;
extern GEQConfigType GEQConfig;
extern CrossoverConfigType CrossoverConfig;

// Labels, format, value and default, limits and step of the three, as the
// wizard menu's initialize sets them.
void InitializeWizardConfigParams();

#endif
