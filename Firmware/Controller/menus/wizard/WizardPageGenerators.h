#ifndef CONTROLLER_MENUS_WIZARD_WIZARDPAGEGENERATORS_H
#define CONTROLLER_MENUS_WIZARD_WIZARDPAGEGENERATORS_H

#include <string>

#include "fonts/BitMapsFont.h"
#include "menus/wizard/WizardOptionTexts.h"
#include "widgets/SpeakerStackWidget.h"

// The functions the wizard's page table binds into its pages for what
// changes with the wizard's situation: the text of a list value, the
// picture or speaker stack that goes with a value or with the current
// choices, and whole page texts. Each reads the wizard parameters at the
// moment it is called (two calls during one draw may see different values),
// keeps nothing and changes nothing. They take no lock: the pages call them
// where the state mutex is already held. The four option generators are in
// WizardOptionTexts.h.

// The model's text of value n of one wizard parameter (upper-cased, "EMPTY"
// past its list).
std::string StaticStartFromWhatGenerator(unsigned int n);
std::string StaticInputMixingGenerator(unsigned int n);
std::string StaticGEQSetupGenerator(unsigned int n);
std::string MainSpeakerModeGenerator(int n);
std::string UsingSubSpeakerGenerator(unsigned int n);
std::string SubSpeakerModeGenerator(int n);
std::string HighAmplifierSensitivityGenerator(int n);
std::string HighAmplifierLevelGenerator(int n);
std::string MidAmplifierSensitivityGenerator(int n);
std::string MidAmplifierLevelGenerator(int n);
std::string LowAmplifierSensitivityGenerator(int n);
std::string LowAmplifierLevelGenerator(int n);
std::string LowAmpBridgeModeGenerator(int n);
std::string StaticWizardChoiceGenerator(unsigned int n);
std::string StaticTunoraChoiceGenerator(unsigned int n);
std::string StaticTunoraMeasurementsGenerator(unsigned int n);

// Fixed value texts.
std::string StaticWizardChoiceRedoContGenerator(unsigned int n);
std::string StaticWizardChoiceRedoExitGenerator(unsigned int n);
std::string StaticWizardChoiceMatchReferenceGenerator(unsigned int n);
std::string StaticFenrixTypeGenerator(unsigned int n);

// Pictures of BitMapsFont; a value past a table gives its last default.
eBitMapIndex StaticInputMixingBitmapGenerator(unsigned int n);
eBitMapIndex StaticGEQSetupBitmapGenerator(unsigned int n);
eBitMapIndex StaticLowAmplifierBridgeBitmapGenerator(unsigned int n);
eBitMapIndex StaticFenrixTypeBitmapGenerator(unsigned int n);
eBitMapIndex TunoraMicPositionBitmapGenerator();

// Speaker-stack drawings for the chosen set-up (main speaker mode, sub in
// use, sub mode, each only tested for 0); the sensitivity ones ignore their
// argument.
SpeakerStackWidget::eSpeakerStackConfig MainSpeakerModeSpeakerStackGenerator(unsigned int n);
SpeakerStackWidget::eSpeakerStackConfig UsingSubSpeakerStackGenerator(unsigned int n);
SpeakerStackWidget::eSpeakerStackConfig SubSpeakerModeSpeakerStackGenerator(unsigned int n);
SpeakerStackWidget::eSpeakerStackConfig HighAmplifierSensitivitySpeakerStackGenerator(unsigned int n);
SpeakerStackWidget::eSpeakerStackConfig MidAmplifierSensitivitySpeakerStackGenerator(unsigned int n);
SpeakerStackWidget::eSpeakerStackConfig LowAmplifierSensitivitySpeakerStackGenerator(unsigned int n);
SpeakerStackWidget::eSpeakerStackConfig OutputLevelCheckSpeakerStackGenerator();

// Page texts.
std::string DisplayErrorTextGenerator();
std::string TunoraPromptTextGenerator();
std::string OutputLevelCheckGenerator();
std::string ReferenceAdjustGenerator();

// Texts of other menus' parameters and of a test-tone page; no page binds
// them.
std::string RightQuickCurveGenerator(unsigned int n);
std::string LeftQuickCurveGenerator(unsigned int n);
std::string StereoQuickCurveGenerator(unsigned int n);
std::string PrePeqFlattenGenerator(unsigned int n);
std::string PrePeqEnableGenerator(unsigned int n);
std::string SignalTestCancelGenerator();
SpeakerStackWidget::eSpeakerStackConfig SignalTestCancelSpeakerStackGenerator();

#endif
