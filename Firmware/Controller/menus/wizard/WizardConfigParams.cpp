/*
 * Holds the three configuration parameters; each one's value text comes from its own name
 * generator, not from the numeric format set here.
 */
#include "menus/wizard/WizardConfigParams.h"

#include "menus/framework/NameGenerators.h"

InputConfigType InputConfig;
GEQConfigType GEQConfig;
CrossoverConfigType CrossoverConfig;

std::string InputConfigType::Display(unsigned int v) { return StaticInputConfigGenerator(v); }
std::string GEQConfigType::Display(unsigned int v) { return StaticGEQConfigGenerator(v); }
std::string CrossoverConfigType::Display(unsigned int v) { return StaticCrossoverConfigGenerator(v); }

namespace {

// The starting value also becomes the default, and the lower limit is 0 for each parameter.
void fill(CWizardMenuParam<unsigned int>& p, const char* label, unsigned int value, unsigned int max)
{
    p.label = label;
    p.format = "%d";
    p.value = value;
    p.defaultValue = value;
    p.max = max;
    p.min = 0;
    p.step = 1;
}

} // namespace

void InitializeWizardConfigParams()
{
    fill(InputConfig, "Input Configuration", 0, 1);
    fill(GEQConfig, "GEQ Configuration", 0, 1);
    // Starts at its own maximum of 4.
    fill(CrossoverConfig, "Crossover Config", 4, 4);
}
