#ifndef CONTROLLER_FRONTPANELIDS_H
#define CONTROLLER_FRONTPANELIDS_H

// The fixed numbers of the front panel's keys, key events, encoder, LEDs and
// meters. They index tables, travel to remote views and are compared by the
// power-up logic, so they never change. Each has int as its underlying type,
// so a number from outside (a remote view, a factory tool) outside the named
// values is still a valid value that the operations can refuse.

enum KEY_ID : int {
    KEY_SELECT = 0, // pushing the encoder
    KEY_BACK = 1,
    KEY_WIZARD = 2,
    KEY_RECALL = 3,
    KEY_STORE = 4,
    KEY_UTILITY = 5,
    KEY_GEQ = 6,
    KEY_XOVER = 7,
    KEY_PEQ = 8,
    KEY_FENRIX = 9,
    KEY_COMPRESSOR = 10,
    KEY_DELAY = 11,
    KEY_SUBHARMONIC = 12,
    KEY_LIMITER = 13,
    KEY_RTA = 14,
    KEY_MUTE_LOW_L = 15,
    KEY_MUTE_LOW_R = 16,
    KEY_MUTE_MID_L = 17,
    KEY_MUTE_MID_R = 18,
    KEY_MUTE_HIGH_L = 19,
    KEY_MUTE_HIGH_R = 20,
};
constexpr int kNumberOfKeys = 21;

// A key that is up reads release.
enum KEY_STATE : int { KEY_PRESS = 0, KEY_RELEASE = 1, KEY_HELD = 2, KEY_REPEAT = 3 };

enum ENCODER_ID : int { ENCODER_MAIN = 0 };
constexpr int kNumberOfEncoders = 1;

enum LED_ID : int {
    LED_WIZARD = 0,
    LED_RECALL = 1,
    LED_STORE = 2,
    LED_UTILITY = 3,
    LED_GEQ = 4,
    LED_XOVER = 5,
    LED_PEQ = 6,
    LED_FENRIX = 7,
    LED_COMPRESSOR = 8,
    LED_DELAY = 9,
    LED_SUBHARMONIC = 10,
    LED_LIMITER = 11,
    LED_RTA = 12,
    LED_MUTE_LOW_L = 13,
    LED_MUTE_LOW_R = 14,
    LED_MUTE_MID_L = 15,
    LED_MUTE_MID_R = 16,
    LED_MUTE_HIGH_L = 17,
    LED_MUTE_HIGH_R = 18,
    LED_CLIP_L = 19,
    LED_CLIP_R = 20,
};
constexpr int kNumberOfLeds = 21;

// Every value other than LED_ON reads as off.
enum LED_STATE : int { LED_OFF = 0, LED_ON = 1 };

// The output threshold indicators.
enum DLED_ID : int {
    DLED_LOW_L = 0,
    DLED_LOW_R = 1,
    DLED_MID_L = 2,
    DLED_MID_R = 3,
    DLED_HIGH_L = 4,
    DLED_HIGH_R = 5,
};
constexpr int kNumberOfDualLeds = 6;

enum DLED_STATE : int { DLED_OFF = 0, DLED_RED = 1, DLED_YELLOW = 2, DLED_GREEN = 3 };

enum METER_ID : int {
    METER_INPUT_L = 0,
    METER_INPUT_R = 1,
    METER_LOW_L = 2,
    METER_LOW_R = 3,
    METER_MID_L = 4,
    METER_MID_R = 5,
    METER_HIGH_L = 6,
    METER_HIGH_R = 7,
};
constexpr int kNumberOfMeters = 8;

// 0 to 6 are bars of that many segments; 7 to 11 light segment 2 to 6 alone.
enum METER_STATE : int {
    METER_OFF = 0,
    METER_1 = 1,
    METER_2 = 2,
    METER_3 = 3,
    METER_4 = 4,
    METER_5 = 5,
    METER_6 = 6,
    METER_SEG_2 = 7,
    METER_SEG_3 = 8,
    METER_SEG_4 = 9,
    METER_SEG_5 = 10,
    METER_SEG_6 = 11,
};
constexpr int kNumberOfMeterStates = 12;

// The 2 ms front-panel tick in which key and encoder times are counted.
constexpr unsigned kFrontPanelTickMicroseconds = 2000;

#endif
