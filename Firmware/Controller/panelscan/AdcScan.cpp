/*
 * Polls the converter in two steps: one call of process starts a conversion, and a later one reads
 * all channels and runs each through its chosen filter. The filters keep an accepted position per
 * channel, scale it to 0 to 255 and, for the two window methods, flag a change that getVal clears.
 * m_running tells which step comes next, so process and checkAdc share one cycle, and either may
 * finish what the other started.
 */
#include "panelscan/AdcScan.h"

#include <algorithm>
#include <cstdio>

#include "panelscan/Adc.h"

AdcScan& AdcScan::getAdcScanInstance()
{
    static AdcScan instance(Adc::getAdcInstance());
    return instance;
}

AdcScan::AdcScan(Adc& adc) : m_adc(adc) {}

void AdcScan::startReadAdc()
{
    if (m_running)
        return;
    m_running = true;
    m_adc.startAdcRead();
}

void AdcScan::readRaw()
{
    for (int ch = 0; ch < kChannels; ++ch)
        m_channels[ch].raw = static_cast<int>(std::min<unsigned>(m_adc.readAdc(static_cast<unsigned>(ch)), kFullScale));
}

// Runs the same cycle without the filters: 1 means fresh raw readings were stored, 0 that a
// conversion was only started.
int AdcScan::checkAdc()
{
    if (m_running) {
        m_running = false;
        readRaw();
        return 1;
    }
    startReadAdc();
    return 0;
}

void AdcScan::process()
{
    if (!m_running) {
        startReadAdc();
        return;
    }
    m_running = false;
    readRaw();
    for (int ch = 0; ch < kChannels; ++ch) {
        const AdcCh channel = static_cast<AdcCh>(ch);
        switch (m_channels[ch].method) {
        case ADC_DIRECT: adcInitWindow(channel); break;
        case ADC_WINDOW: adcWindow(channel); break;
        case ADC_WINDOW_DELAY: adcWindowDelay(channel); break;
        default: std::printf("AdcScan process error\n"); break;
        }
    }
}

int AdcScan::scale(const Channel& channel) const
{
    // The window is cut off at both ends so that 0 and 255 can be reached. With a full scale of
    // 1000 and a window of 10, the span is 980 and an accepted 500 gives 490 * 255 / 980 = 127.
    // The window must stay below half the full scale, or the span is not positive.
    const int span = kFullScale - 2 * channel.window;
    const int value = (channel.accepted - channel.window) * 255 / span;
    return std::max(0, std::min(255, value));
}

// Follows each reading without hysteresis and raises no changed flag.
void AdcScan::adcInitWindow(AdcCh ch)
{
    if (!valid(ch))
        return;
    Channel& channel = m_channels[ch];
    channel.accepted = std::max(channel.window, std::min(kFullScale - channel.window, channel.raw));
    channel.scaled = scale(channel);
}

// Leaves the accepted position one window behind the reading. With a window of 10, a rise to 500
// accepts 490: a further rise passes from 501, but a fall only from 479, so jitter does not flip
// the value.
void AdcScan::accept(AdcCh ch, bool rising)
{
    Channel& channel = m_channels[ch];
    if (rising)
        channel.accepted = channel.raw < channel.window ? channel.raw : channel.raw - channel.window;
    else
        channel.accepted = channel.raw + channel.window;
    const int scaled = scale(channel);
    // The accepted position has moved even when the scaled value has not; only a new scaled value
    // is flagged.
    if (scaled == channel.scaled)
        return;
    channel.scaled = scaled;
    m_changed |= 1u << ch;
    m_ready = 1;
    // The next process call can then read at once; further channels accepted in this pass find the
    // conversion running and do not start another.
    startReadAdc();
}

void AdcScan::adcWindow(AdcCh ch)
{
    if (!valid(ch))
        return;
    const Channel& channel = m_channels[ch];
    if (channel.raw > channel.accepted + channel.window)
        accept(ch, true);
    else if (channel.raw < channel.accepted - channel.window)
        accept(ch, false);
}

void AdcScan::adcWindowDelay(AdcCh ch)
{
    if (!valid(ch))
        return;
    Channel& channel = m_channels[ch];
    const bool rising = channel.raw > channel.accepted + channel.window;
    const bool falling = channel.raw < channel.accepted - channel.window;
    if (!rising && !falling)
        return;
    // Readings outside the window count up or down, and those inside leave the count alone. If
    // kDelayReadings were 3, the fourth rise from 0 would be accepted.
    channel.delay += rising ? 1 : -1;
    if (channel.delay <= kDelayReadings && channel.delay >= -kDelayReadings)
        return;
    // Stepping back to the limit lets the next reading in the same direction pass at once, while a
    // reversal must first count all the way to the other limit.
    channel.delay += channel.delay > 0 ? -1 : 1;
    accept(ch, rising);
}

void AdcScan::setMethod(AdcCh ch, int method)
{
    if (valid(ch))
        m_channels[ch].method = method;
}

int AdcScan::getMethod(AdcCh ch) const { return valid(ch) ? m_channels[ch].method : ADC_DIRECT; }

int AdcScan::changed(AdcCh ch) const { return valid(ch) && (m_changed >> ch & 1u) != 0 ? 1 : 0; }

void AdcScan::setChangedFlag(AdcCh ch)
{
    if (valid(ch))
        m_changed |= 1u << ch;
}

// Reading clears the channel's flag, so ask changed() first.
int AdcScan::getVal(AdcCh ch)
{
    if (!valid(ch))
        return 0;
    m_changed &= ~(1u << ch);
    return m_channels[ch].scaled;
}

// The filters use this reading when called directly; a process call that finishes a conversion
// overwrites it first.
void AdcScan::setRaw(AdcCh ch, int raw)
{
    if (valid(ch))
        m_channels[ch].raw = raw;
}

int AdcScan::accepted(AdcCh ch) const { return valid(ch) ? m_channels[ch].accepted : 0; }
