#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panelscan/Adc.h"
#include "panelscan/AdcScan.h"
#include "panelscan/Display.h"
#include "settings/HostSettings.h"
#include "sim/Board.h"
#include "spi/SpiBus.h"

namespace {

using Platform::board;

class PanelScanUnits : public testing::Test {
protected:
    void SetUp() override { board().reset(); }
    void TearDown() override { board().reset(); }
};

uint8_t leftDigit(const Display& d) { return static_cast<uint8_t>(d.picture()[2]); }
uint8_t rightDigit(const Display& d) { return static_cast<uint8_t>(d.picture()[1]); }

TEST_F(PanelScanUnits, DigitsForNumbersValuesSignsAndHex)
{
    struct Case {
        const char* name;
        std::function<void(Display&)> show;
        uint8_t left;
        uint8_t right;
    };
    const std::vector<Case> cases = {
        {"7 has a blank left digit", [](Display& d) { d.dispNumber(7); }, 0x00, 0x07},
        {"42", [](Display& d) { d.dispNumber(42); }, 0x66, 0x5B},
        {"142 shows its last two digits", [](Display& d) { d.dispNumber(142); }, 0x66, 0x5B},
        {"value 99 has no points", [](Display& d) { d.dispValue(99); }, 0x6F, 0x6F},
        {"value 150 lights the left point", [](Display& d) { d.dispValue(150); }, 0x6D | 0x80, 0x3F},
        {"value 200 lights both points", [](Display& d) { d.dispValue(200); }, 0x3F | 0x80, 0x3F | 0x80},
        {"signed 100", [](Display& d) { d.dispSignedNumber(100); }, 0x79, 0x3F},
        {"signed 37", [](Display& d) { d.dispSignedNumber(37); }, 0x4F, 0x07},
        {"signed 5", [](Display& d) { d.dispSignedNumber(5); }, 0x00, 0x6D},
        {"signed -5", [](Display& d) { d.dispSignedNumber(-5); }, 0x40, 0x6D},
        {"signed -15", [](Display& d) { d.dispSignedNumber(-15); }, 0x46, 0x6D},
        {"signed -27", [](Display& d) { d.dispSignedNumber(-27); }, 0x79, 0x07},
        {"hex 0xA5", [](Display& d) { d.dispHex(0xA5); }, 0x77, 0x6D},
        {"glyphs 17 and 33", [](Display& d) { d.disp7Seg(17, 33); }, 0x40, 0x53},
        {"a glyph past the table changes nothing",
         [](Display& d) {
             d.dispNumber(12);
             d.disp7Seg(34, 0);
         },
         0x06, 0x5B},
        {"a digit write drops the point",
         [](Display& d) {
             d.dispDP(true, true);
             d.dispDP(false, true);
             d.dispNumber(3);
         },
         0x00, 0x4F},
        {"points alone",
         [](Display& d) {
             d.blank7Seg();
             d.dispDP(true, true);
             d.dispDP(false, true);
             d.dispDP(false, false);
         },
         0x80, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display display;
        c.show(display);
        EXPECT_EQ(c.left, leftDigit(display));
        EXPECT_EQ(c.right, rightDigit(display));
    }
}

TEST_F(PanelScanUnits, LedsDualLedsAndTheMeterInTheirPlanes)
{
    struct Case {
        const char* name;
        std::function<void(Display&)> change;
        std::vector<std::pair<unsigned, uint32_t>> words; // every non-zero word
    };
    const std::vector<Case> cases = {
        {"LED 0 on", [](Display& d) { d.LedOnOff(LED_WIZARD, LED_ON); }, {{0, 0x20}}},
        {"LED 3 blinking", [](Display& d) { d.LedBlinkOnOff(LED_UTILITY, LED_ON); }, {{14, 0x4000}}},
        {"LED 8 flashing", [](Display& d) { d.LedFlashOnOff(LED_COMPRESSOR, LED_ON); }, {{18, 0x4000}}},
        {"LED 9 is not wired", [](Display& d) { d.LedOnOff(LED_DELAY, LED_ON); }, {}},
        {"state 2 changes nothing",
         [](Display& d) {
             d.LedOnOff(LED_STORE, LED_ON);
             d.LedOnOff(LED_STORE, static_cast<LED_STATE>(2));
         },
         {{1, 0x8000}}},
        {"dual LED 0 first colour", [](Display& d) { d.DualLedOnOff(DLED_LOW_L, DLED_RED); }, {{4, 0x40}}},
        {"dual LED 5 both", [](Display& d) { d.DualLedBlinkOnOff(DLED_HIGH_R, DLED_YELLOW); }, {{14, 0x102}}},
        {"dual LED 2 second colour, flashing", [](Display& d) { d.DualLedFlashOnOff(DLED_MID_L, DLED_GREEN); },
         {{19, 0x800}}},
        {"dual state 4 changes nothing", [](Display& d) { d.DualLedOnOff(DLED_LOW_L, static_cast<DLED_STATE>(4)); },
         {}},
        {"meter 3", [](Display& d) { d.setMeter(METER_3); }, {{0, 0x9800}}},
        {"meter 4 then 1", [](Display& d) {
             d.setMeter(METER_4);
             d.setMeter(METER_1);
         }, {{0, 0x1000}}},
        {"meter 5 changes nothing", [](Display& d) { d.setMeter(METER_5); }, {}},
        {"all on",
         [](Display& d) { d.allLedsOn(); },
         {{0, 0x4060}, {1, 0xC000}, {2, 0xC000}, {3, 0x4000}, {4, 0x7F7E}}},
        {"blank LEDs keeps dual LEDs",
         [](Display& d) {
             d.allLedsOn();
             d.LedBlinkOnOff(LED_WIZARD, LED_ON);
             d.blankLeds();
         },
         {{4, 0x3F7E}}},
        {"blank dual LEDs keeps LEDs",
         [](Display& d) {
             d.allLedsOn();
             d.DualLedFlashOnOff(DLED_LOW_R, DLED_YELLOW);
             d.blankDualLeds();
         },
         {{0, 0x4060}, {1, 0xC000}, {2, 0xC000}, {3, 0x4000}, {4, 0x4000}}},
        {"blinking digits", [](Display& d) { d.ledBlink7SegOnOff(true); }, {{11, 0xFF}, {12, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display display;
        c.change(display);
        std::vector<std::pair<unsigned, uint32_t>> words;
        for (unsigned w = 0; w < 20; ++w) {
            if (display.picture()[w] != 0)
                words.emplace_back(w, display.picture()[w]);
        }
        EXPECT_EQ(c.words, words);
    }
}

TEST_F(PanelScanUnits, TemporaryPicturesRevertAfterTheirCountdown)
{
    Display display;
    display.dispNumber(11);
    display.flush();
    EXPECT_EQ(0x06u, display.scanPicture()[1]);
    display.dispNumber(22);
    display.flushTempDisp(3);
    EXPECT_EQ(0x5Bu, display.scanPicture()[1]) << "the temporary picture is shown";
    EXPECT_EQ(0x06u, display.picture()[1]) << "and the picture is back to the saved one";
    display.process();
    display.process();
    EXPECT_EQ(0x5Bu, display.scanPicture()[1]);
    display.process();
    EXPECT_EQ(0x06u, display.scanPicture()[1]) << "the countdown ended it";
    EXPECT_EQ(0u, display.countdown());
    display.flushDelay(2);
    EXPECT_EQ(2u, display.countdown());
    EXPECT_EQ(0u, display.getFrontPanelLedData(0));
    EXPECT_EQ(0u, display.getFrontPanelLedData(5));
}

TEST_F(PanelScanUnits, ScanStepsBlinkHoldFlashAndTheOutputPlane)
{
    Display display;
    display.setRepeatHoldTime(2, 3);
    display.setFlashDurationTime(2);
    std::vector<unsigned> phases;
    for (int i = 0; i < 10; ++i) {
        display.scan();
        phases.push_back(display.blinkPhase());
    }
    // Hold 2: phase 0, then 1 when it runs out; then toggles after 4 steps.
    EXPECT_EQ((std::vector<unsigned>{0, 1, 1, 1, 1, 0, 0, 0, 0, 1}), phases);
    EXPECT_EQ(0u, display.flashDuration());
    EXPECT_EQ(0u, display.scanCounter()); // 10 steps through 0 to 4

    DisplayScan::Disp picture{};
    picture[5] = 0x1234; // plane 1
    display.setDisp(picture);
    for (int i = 0; i < 3; ++i)
        display.scan();
    EXPECT_EQ(0u, display.scanPicture()[0]);
    display.scan();
    EXPECT_EQ(4u, display.scanCounter());
    EXPECT_EQ(0x1234u, display.scanPicture()[0]) << "plane 1 copied into plane 0 on the fifth step";
}

// A chip select that takes whatever it is sent.
class QuietSpiPeer : public Platform::SpiDevice {
public:
    int write(uint32_t, const uint8_t*, int length) override { return length; }
    int read(uint32_t, uint8_t*, int length) override { return length; }
};

TEST_F(PanelScanUnits, TheScanDriverConfiguresThreeSpiDevices)
{
    testing::internal::CaptureStdout();
    { Display display; }
    EXPECT_EQ("set configure set SPI1 device configuration\n"
              "spi_setcfg failed.\nspi_setcfg failed.\nspi_setcfg failed.\n",
              testing::internal::GetCapturedStdout())
        << "nothing on the chip selects";

    QuietSpiPeer peers[3];
    for (uint32_t device = 0; device < 3; ++device)
        board().spi().attach("/dev/spi1", device, &peers[device]);
    testing::internal::CaptureStdout();
    { Display display; }
    EXPECT_EQ("set configure set SPI1 device configuration\n", testing::internal::GetCapturedStdout());
    const uint32_t modes[3] = {520, 4624, 4880};
    for (uint32_t device = 0; device < 3; ++device) {
        EXPECT_EQ(modes[device], board().spi().lastConfig("/dev/spi1", device).mode);
        EXPECT_EQ(15000000u, board().spi().lastConfig("/dev/spi1", device).clockRate);
    }
    board().spi().failOpen("/dev/spi1", ENODEV);
    testing::internal::CaptureStderr();
    Display failing;
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("SPI open failed"));
    EXPECT_LT(failing.spiHandle(), 0);
}

TEST_F(PanelScanUnits, TheConverterIsResetAndStarted)
{
    Adc adc;
    adc.startAdcRead();
    const std::vector<std::pair<uint32_t, uint32_t>> writes = {{0x00, 1}, {0x28, 0xFFFFFFFF}, {0x00, 2}};
    EXPECT_EQ(writes, board().adc().writes());
    EXPECT_EQ(0u, adc.readAdc(0));
    EXPECT_EQ(0u, adc.readAdc(7));
    board().failMapping(0xF804C000);
    testing::internal::CaptureStderr();
    Adc unmapped;
    unmapped.startAdcRead();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("mmap failed"));
}

TEST_F(PanelScanUnits, WindowMaths)
{
    struct Case {
        const char* name;
        int method;
        std::vector<int> readings; // raw values, one per step after an initial accept of 500
        int accepted;
        int scaled;
        int changed;
    };
    // scaled = (accepted - 15) * 255 / 993, at most 255
    const std::vector<Case> cases = {
        {"direct: 0 clamps to the window", AdcScan::ADC_DIRECT, {0}, 15, 0, 0},
        {"direct: 1023 clamps to 1008", AdcScan::ADC_DIRECT, {1023}, 1008, 255, 0},
        {"window: inside changes nothing", AdcScan::ADC_WINDOW, {515, 485}, 500, 124, 0},
        {"window: rising accepts raw - window", AdcScan::ADC_WINDOW, {600}, 585, 146, 1},
        {"window: falling accepts raw + window", AdcScan::ADC_WINDOW, {400}, 415, 102, 1},
        {"delay: 20 readings outside are not enough", AdcScan::ADC_WINDOW_DELAY, std::vector<int>(20, 700), 500, 124, 0},
        {"delay: the 21st is accepted", AdcScan::ADC_WINDOW_DELAY, std::vector<int>(21, 700), 685, 172, 1},
        {"delay: falling too", AdcScan::ADC_WINDOW_DELAY, std::vector<int>(21, 100), 115, 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adc adc;
        AdcScan scan(adc);
        scan.setRaw(AdcScan::ADC_CH2, 500);
        scan.adcInitWindow(AdcScan::ADC_CH2);
        EXPECT_EQ(124, scan.getVal(AdcScan::ADC_CH2));
        scan.setMethod(AdcScan::ADC_CH2, c.method);
        for (int raw : c.readings) {
            scan.setRaw(AdcScan::ADC_CH2, raw);
            if (c.method == AdcScan::ADC_DIRECT)
                scan.adcInitWindow(AdcScan::ADC_CH2);
            else if (c.method == AdcScan::ADC_WINDOW)
                scan.adcWindow(AdcScan::ADC_CH2);
            else
                scan.adcWindowDelay(AdcScan::ADC_CH2);
        }
        EXPECT_EQ(c.accepted, scan.accepted(AdcScan::ADC_CH2));
        EXPECT_EQ(c.changed, scan.changed(AdcScan::ADC_CH2));
        EXPECT_EQ(c.changed, scan.ready());
        EXPECT_EQ(c.scaled, scan.getVal(AdcScan::ADC_CH2));
        EXPECT_EQ(0, scan.changed(AdcScan::ADC_CH2)) << "reading the value clears the change";
    }
}

TEST_F(PanelScanUnits, OnceDelayedAMovementIsFollowedStepByStep)
{
    Adc adc;
    AdcScan scan(adc);
    scan.setRaw(AdcScan::ADC_CH0, 500);
    scan.adcInitWindow(AdcScan::ADC_CH0);
    for (int i = 0; i < 21; ++i) {
        scan.setRaw(AdcScan::ADC_CH0, 600);
        scan.adcWindowDelay(AdcScan::ADC_CH0);
    }
    EXPECT_EQ(585, scan.accepted(AdcScan::ADC_CH0));
    scan.setRaw(AdcScan::ADC_CH0, 700);
    scan.adcWindowDelay(AdcScan::ADC_CH0);
    EXPECT_EQ(685, scan.accepted(AdcScan::ADC_CH0)) << "the movement goes on: accepted at once";
}

TEST_F(PanelScanUnits, ConversionsAlternateAndABadMethodIsReported)
{
    Adc adc;
    AdcScan scan(adc);
    EXPECT_EQ(0, scan.checkAdc());
    EXPECT_TRUE(scan.converting());
    EXPECT_EQ(1, scan.checkAdc());
    EXPECT_FALSE(scan.converting());
    scan.process();
    EXPECT_TRUE(scan.converting());
    scan.setMethod(AdcScan::ADC_CH3, 3);
    EXPECT_EQ(3, scan.getMethod(AdcScan::ADC_CH3));
    testing::internal::CaptureStdout();
    scan.process();
    EXPECT_EQ("AdcScan process error\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(15, scan.accepted(AdcScan::ADC_CH0)) << "direct channels take the (zero) reading";
    scan.setChangedFlag(AdcScan::ADC_CH1);
    EXPECT_EQ(1, scan.changed(AdcScan::ADC_CH1));
    scan.setReady();
    EXPECT_EQ(1, scan.ready());
    scan.clearReady();
    EXPECT_EQ(0, scan.ready());
}

} // namespace
