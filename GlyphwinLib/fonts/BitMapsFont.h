#ifndef GLYPHWIN_BITMAPSFONT_H
#define GLYPHWIN_BITMAPSFONT_H

#include "fonts/sFont.h"

// Picture numbers of BitMapsFont. Every entry has x offset 0 and spacing 0;
// entries without a name here (88 to 92, 121 to 255) are empty (0 x 0).
// BitMapsFont.md in this folder registers every picture's size and meaning.
enum eBitMapIndex : unsigned {
    BMP_BOOT_LOGO = 0, // full screens
    BMP_SCREEN_1 = 1,
    BMP_SCREEN_2 = 2,
    BMP_SCREEN_3 = 3,
    BMP_SCREEN_4 = 4,
    BMP_DOT = 5,
    BMP_METER_SCALE = 6,
    BMP_BRACKET = 7,
    BMP_ARROW_UP = 8, // scroll bar ends
    BMP_ARROW_DOWN = 9,
    BMP_DOTTED_LINE_4 = 10, // 123 x 1, every fourth pixel
    BMP_DOTTED_COLUMN = 11, // 1 x 25, every second pixel
    BMP_DOTTED_LINE_2 = 12, // 124 x 1, every second pixel
    BMP_SMALL_ARROW_LEFT = 13,
    BMP_SMALL_ARROW_RIGHT = 14,
    BMP_DB_SCALE = 15,
    BMP_PIXEL = 16,
    BMP_BUTTON_OUTLINED = 17,
    BMP_BUTTON_FILLED = 18,
    BMP_TITLE_BAR = 19,
    BMP_TICK_PAIR = 20,
    BMP_DIVIDER = 21,
    BMP_CURSOR_MARK = 22,
    BMP_METER_FRAME = 23,
    BMP_SQUARE = 24,
    BMP_DASH = 25,
    BMP_BAR_LEFT = 26,
    BMP_BAR_RIGHT = 27,
    BMP_TICK_DOWN = 28,
    BMP_RULE_25 = 29,
    BMP_RULE_29 = 30,
    BMP_PANEL_0 = 31, // 31 .. 37: 122 x 25 panels
    BMP_PANEL_6 = 37,
    BMP_FREQUENCY_SCALE = 38,
    BMP_METER_A = 39, // 39 .. 42: 6 x 24 meter faces
    BMP_METER_D = 42,
    BMP_LOGO_SMALL = 43,
    BMP_BLOCK_OUTLINED = 44,
    BMP_BLOCK_FILLED = 45,
    BMP_BLOCK_TALL = 46,
    BMP_METER_E = 47, // 47 .. 52: 6 x 24 meter faces
    BMP_METER_J = 52,
    BMP_LED_A = 53, // 53 .. 56: 5 x 12 indicators
    BMP_LED_D = 56,
    BMP_KEY_A = 57, // 57 .. 60: 6 x 12 keys
    BMP_KEY_D = 60,
    BMP_SLIDER_UP = 61,
    BMP_SLIDER_DOWN = 62,
    BMP_BLOCK_MARKED = 63,
    BMP_LABEL_A = 64, // 64 .. 67: 26 x 9 labels
    BMP_LABEL_D = 67,
    BMP_TAG_OUTLINED = 68,
    BMP_TAG_FILLED = 69,
    BMP_UNDERLINE = 70,
    BMP_UNDERLINE_DOTTED = 71,
    BMP_CHIP_A = 72, // 72 .. 74: 26 x 8
    BMP_CHIP_C = 74,
    BMP_STRIP_A = 75, // 75 .. 77: 26 x 7
    BMP_STRIP_C = 77,
    BMP_METER_K = 78,
    BMP_METER_L = 79,
    BMP_SCREEN_80 = 80, // 80 .. 87: full screens
    BMP_SCREEN_87 = 87,
    BMP_LABEL_HIGH = 93, // band labels H, M, L with a leader line
    BMP_LABEL_MID = 94,
    BMP_LABEL_LOW = 95,
    BMP_SPEAKER_OUTLINED = 96,
    BMP_SPEAKER_FILLED = 97,
    BMP_INPUT_MIXING_MONO = 98, // input mixing
    BMP_INPUT_MIXING_STEREO = 99,
    BMP_GEQ_STEREO_LINKED = 100, // GEQ set-up
    BMP_GEQ_DUAL_MONO = 101,
    BMP_BRIDGE_STEREO = 102, // low amplifier bridge mode
    BMP_BRIDGE_BRIDGED = 103,
    BMP_MIC_POSITION_1 = 104, // measuring microphone at positions 1 .. 4
    BMP_MIC_POSITION_2 = 105,
    BMP_MIC_POSITION_3 = 106,
    BMP_MIC_POSITION_4 = 107,
    BMP_MIXER_LOWERED = 108,
    BMP_FENRIX_WIDE = 109, // Fenrix filter types
    BMP_FENRIX_MEDIUM = 110,
    BMP_FENRIX_NARROW = 111,
    BMP_MIXER_RAISING = 112,
    BMP_MIXER_PERFORMANCE = 113,
    BMP_SUB_OUTLINED = 114,
    BMP_SUB_FILLED = 115,
    BMP_TWO_WAY_OUTLINED = 116,
    BMP_TWO_WAY_WOOFER_FILLED = 117,
    BMP_TWO_WAY_HORN_FILLED = 118,
    BMP_TWO_WAY_FILLED = 119,
    BMP_SETUP_WIZARD = 120,
    BMP_COUNT = 256
};

// The picture table: first code 0, 256 entries, entry n is picture n.
extern const sFont BitMapsFont;

#endif
