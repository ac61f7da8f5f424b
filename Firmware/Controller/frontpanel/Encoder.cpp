#include "frontpanel/Encoder.h"

#include "frontpanel/FrontPanel.h"
#include "frontpanel/TickCount.h"

Encoder& Encoder::getEncoderInstance()
{
    static Encoder instance(FrontPanel::getFrontPanelInstance(), mapTickTimer());
    return instance;
}

Encoder::Encoder(FrontPanel& parser, Platform::DeviceRegisters* timer) : m_parser(parser), m_timer(timer) {}

uint32_t Encoder::GetCurrentTimestamp() const { return readTickCount(m_timer); }

void Encoder::process()
{
    const unsigned waiting = m_parser.encoder_data_available();
    if (waiting == 0)
        return;
    const uint32_t now = GetCurrentTimestamp();
    if ((waiting & 1u) != 0) {
        const int count = m_parser.get_encoder_data(0);
        std::lock_guard<std::mutex> guard(m_lock);
        // 32-bit two's complement sum, as on the unit
        m_steps = static_cast<int32_t>(static_cast<uint32_t>(m_steps) + static_cast<uint32_t>(count));
        m_timeStamp = now;
        m_changed |= 1u;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_ready = 1;
}

int Encoder::ready() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_ready);
}

void Encoder::setReady()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ready = 1;
}

void Encoder::clearReady()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ready = 0;
}

int Encoder::changed(ENCODER_ID encoder) const
{
    if (!validEncoder(encoder))
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return (m_changed >> encoder & 1u) != 0 ? 1 : 0;
}

int Encoder::readEncoder(ENCODER_ID encoder)
{
    if (!validEncoder(encoder))
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    const int steps = m_steps;
    m_steps = 0;
    m_changed &= ~(1u << encoder);
    m_previousTimeStamp = m_timeStamp;
    return steps;
}

unsigned long Encoder::readEncoderDeltaTime(ENCODER_ID encoder)
{
    if (!validEncoder(encoder))
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<uint32_t>(m_timeStamp - m_previousTimeStamp);
}

bool Encoder::takeEvent(ENCODER_ID encoder, int& steps, unsigned long& deltaTime)
{
    if (!validEncoder(encoder))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    if ((m_changed >> encoder & 1u) == 0)
        return false;
    deltaTime = static_cast<uint32_t>(m_timeStamp - m_previousTimeStamp);
    steps = m_steps;
    m_steps = 0;
    m_changed &= ~(1u << encoder);
    m_previousTimeStamp = m_timeStamp;
    return true;
}
