#ifndef CONTROLLER_MENUS_WIZARD_WIZARDENUMS_H
#define CONTROLLER_MENUS_WIZARD_WIZARDENUMS_H

// The value types of the wizard's enumerated settings. Their numbers and
// texts are the model's: the texts arrive as each binding's list at run
// time, so only the members the controller itself writes are named here.

enum eWizardEvent : int {
    WizardEventIdle = 0,
    WizardEventNext = 1,
    WizardEventPrevious = 2,
    WizardEventExit = 3,
    WizardEventCancel = 4,
};

enum eWizardRunAll : int {
    WizardRunAllNone = 0,
    WizardRunAllSetup = 1,
    WizardRunAllWizards = 2,
};

enum eWizardStartFrom : int {};
enum eWizardChoice : int {};
enum eTunoraChoice : int {};
enum eTunoraMeasurements : int {};
enum eLevelAssistOutput : int {};
enum eCurrentMicPosition : int {};
enum eMicResponse : int {};
enum eTargetCurve : int {};
enum eLevelAssistAutoTrim : int {};
enum eSetupAutoNaming : int {};
enum eWizardExit : int {};
enum eInputMixing : int {};
enum eGEQSetup : int {};
enum eUsingSubSpeaker : int {};

// The model's wizard state numbers where a run starts; 0 means no wizard
// is running.
enum eWizardStates : int {
    WizardIdle = 0,
    StartSetupWizard = 2,
    StartInput = 6,
    StartGEQ = 8,
    StartSpeaker = 12,
    StartTunora = 43,
    StartFenrix = 87,
};

#endif
