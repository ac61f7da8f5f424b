#include "panelscan/Display.h"

namespace {

constexpr unsigned kRightDigitWord = 1;
constexpr unsigned kLeftDigitWord = 2;
constexpr uint32_t kDecimalPoint = 0x80;
constexpr unsigned kBlinkPlane = 2;
constexpr unsigned kFlashPlane = 3;
constexpr uint8_t kMinus = 0x40;
constexpr uint8_t kLetterE = 0x79;
constexpr uint8_t kMinusOne = 0x46;

struct Position {
    unsigned word;
    uint32_t mask;
};

// Only LEDs 0 to 8 are wired on this panel.
constexpr Position LedArray[kNumberOfLeds] = {
    {0, 0x20}, {0, 0x4000}, {1, 0x8000}, {4, 0x4000}, {2, 0x4000}, {1, 0x4000}, {2, 0x8000},
    {0, 0x40}, {3, 0x4000}, {0, 0},      {0, 0},      {0, 0},      {0, 0},      {0, 0},
    {0, 0},    {0, 0},      {0, 0},      {0, 0},      {0, 0},      {0, 0},      {0, 0},
};

struct DualPosition {
    Position first;
    Position second;
};

constexpr DualPosition DLedArray[kNumberOfDualLeds] = {
    {{4, 0x40}, {4, 0x2000}}, {{4, 0x20}, {4, 0x1000}}, {{4, 0x10}, {4, 0x800}},
    {{4, 0x08}, {4, 0x400}},  {{4, 0x04}, {4, 0x200}},  {{4, 0x02}, {4, 0x100}},
};

constexpr uint8_t val_to_seg7[Display::kGlyphs] = {
    0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71, 0x00,
    0x40, 0x46, 0x50, 0x78, 0x74, 0x1C, 0x63, 0x76, 0x54, 0x73, 0x5C, 0x3E, 0x38, 0x0E, 0x58, 0x04, 0x53,
};

constexpr uint32_t kMeterBits = 0x10 | 0x800 | 0x1000 | 0x8000;
constexpr uint32_t kMeterPatterns[5] = {0, 0x1000, 0x1800, 0x9800, kMeterBits};

} // namespace

Display& Display::getDisplayInstance()
{
    static Display instance;
    return instance;
}

Display::Display() { setRepeatHold(0, 100); }

void Display::setDigit(unsigned word, uint8_t glyph) { m_picture[word] = (m_picture[word] & ~0xFFu) | glyph; }

void Display::dispNumber(unsigned n)
{
    setDigit(kRightDigitWord, val_to_seg7[n % 10]);
    setDigit(kLeftDigitWord, n < 10 ? kBlank : val_to_seg7[(n / 10) % 10]);
}

void Display::dispValue(unsigned n)
{
    dispNumber(n);
    if (n > 99)
        m_picture[kLeftDigitWord] |= kDecimalPoint;
    if (n > 199)
        m_picture[kRightDigitWord] |= kDecimalPoint;
}

void Display::dispSignedNumber(int s)
{
    const unsigned magnitude = s < 0 ? 0u - static_cast<unsigned>(s) : static_cast<unsigned>(s);
    setDigit(kRightDigitWord, val_to_seg7[magnitude % 10]);
    uint8_t left = kBlank;
    if (s >= 100)
        left = kLetterE;
    else if (s >= 10)
        left = val_to_seg7[s / 10];
    else if (s >= 0)
        left = kBlank;
    else if (s >= -9)
        left = kMinus;
    else if (s >= -19)
        left = kMinusOne;
    else
        left = kLetterE;
    setDigit(kLeftDigitWord, left);
}

void Display::dispHex(unsigned n)
{
    setDigit(kLeftDigitWord, val_to_seg7[(n >> 4) & 0xF]);
    setDigit(kRightDigitWord, val_to_seg7[n & 0xF]);
}

void Display::disp7Seg(unsigned left, unsigned right)
{
    if (left >= kGlyphs || right >= kGlyphs)
        return;
    setDigit(kLeftDigitWord, val_to_seg7[left]);
    setDigit(kRightDigitWord, val_to_seg7[right]);
}

void Display::blank7Seg()
{
    setDigit(kLeftDigitWord, kBlank);
    setDigit(kRightDigitWord, kBlank);
}

void Display::dispDP(bool left, bool on)
{
    uint32_t& word = m_picture[left ? kLeftDigitWord : kRightDigitWord];
    word = on ? (word | kDecimalPoint) : (word & ~kDecimalPoint);
}

void Display::setLed(unsigned plane, LED_ID led, LED_STATE state)
{
    const int index = static_cast<int>(led);
    if (index < 0 || index >= kNumberOfLeds)
        return;
    uint32_t& word = m_picture[plane * kPlaneWords + LedArray[index].word];
    if (state == LED_OFF)
        word &= ~LedArray[index].mask;
    else if (state == LED_ON)
        word |= LedArray[index].mask;
}

void Display::LedOnOff(LED_ID led, LED_STATE state) { setLed(0, led, state); }
void Display::LedBlinkOnOff(LED_ID led, LED_STATE state) { setLed(kBlinkPlane, led, state); }
void Display::LedFlashOnOff(LED_ID led, LED_STATE state) { setLed(kFlashPlane, led, state); }

void Display::setDualLed(unsigned plane, DLED_ID led, DLED_STATE state)
{
    const int index = static_cast<int>(led);
    const int value = static_cast<int>(state);
    if (index < 0 || index >= kNumberOfDualLeds || value < 0 || value > 3)
        return;
    const DualPosition& p = DLedArray[index];
    uint32_t& first = m_picture[plane * kPlaneWords + p.first.word];
    first = (value == DLED_RED || value == DLED_YELLOW) ? (first | p.first.mask) : (first & ~p.first.mask);
    uint32_t& second = m_picture[plane * kPlaneWords + p.second.word];
    second = (value == DLED_GREEN || value == DLED_YELLOW) ? (second | p.second.mask) : (second & ~p.second.mask);
}

void Display::DualLedOnOff(DLED_ID led, DLED_STATE state) { setDualLed(0, led, state); }
void Display::DualLedBlinkOnOff(DLED_ID led, DLED_STATE state) { setDualLed(kBlinkPlane, led, state); }
void Display::DualLedFlashOnOff(DLED_ID led, DLED_STATE state) { setDualLed(kFlashPlane, led, state); }

void Display::blankLeds()
{
    for (unsigned plane : {0u, kBlinkPlane, kFlashPlane}) {
        for (int led = 0; led < kNumberOfLeds; ++led)
            setLed(plane, static_cast<LED_ID>(led), LED_OFF);
    }
}

void Display::blankDualLeds()
{
    for (unsigned plane : {0u, kBlinkPlane, kFlashPlane}) {
        for (int led = 0; led < kNumberOfDualLeds; ++led)
            setDualLed(plane, static_cast<DLED_ID>(led), DLED_OFF);
    }
}

void Display::allLedsOn()
{
    for (int led = 0; led < kNumberOfLeds; ++led)
        setLed(0, static_cast<LED_ID>(led), LED_ON);
    for (int led = 0; led < kNumberOfDualLeds; ++led)
        setDualLed(0, static_cast<DLED_ID>(led), DLED_YELLOW);
}

void Display::ledBlink7SegOnOff(bool on)
{
    for (unsigned word : {kRightDigitWord, kLeftDigitWord}) {
        uint32_t& w = m_picture[kBlinkPlane * kPlaneWords + word];
        w = on ? (w | 0xFFu) : (w & ~0xFFu);
    }
}

void Display::setMeter(METER_STATE state)
{
    const int value = static_cast<int>(state);
    if (value < 0 || value > 4)
        return;
    m_picture[0] = (m_picture[0] & ~kMeterBits) | kMeterPatterns[value];
}

uint32_t Display::getFrontPanelLedData(unsigned n) const { return n < kPlaneWords ? m_picture[kPlaneWords + n] : 0; }

void Display::flush()
{
    m_saved = m_picture;
    m_countdown = 0;
    setDisp(m_picture);
}

void Display::flushTempDisp(unsigned countdown)
{
    m_countdown = countdown;
    setDisp(m_picture);
    m_picture = m_saved;
}

void Display::process()
{
    if (m_countdown != 0 && --m_countdown == 0) {
        m_saved = m_picture;
        setDisp(m_picture);
    }
    scan();
}
