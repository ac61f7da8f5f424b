#include "files/Time.h"

#include <cstdint>
#include <ctime>

namespace {

std::tm localFields(long long milliseconds)
{
    const time_t seconds = static_cast<time_t>(milliseconds / 1000);
    std::tm fields{};
    ::localtime_r(&seconds, &fields);
    return fields;
}

} // namespace

Time::Time(int year, int month, int day, int hours, int minutes, int seconds, int milliseconds)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month;
    fields.tm_mday = day;
    fields.tm_hour = hours;
    fields.tm_min = minutes;
    fields.tm_sec = seconds;
    fields.tm_isdst = -1;
    const time_t made = std::mktime(&fields);
    m_milliseconds = static_cast<long long>(static_cast<uint32_t>(made)) * 1000 + milliseconds;
}

int Time::getYear() const { return localFields(m_milliseconds).tm_year + 1900; }

int Time::getMonth() const { return localFields(m_milliseconds).tm_mon; }

int Time::getDayOfMonth() const { return localFields(m_milliseconds).tm_mday; }

int Time::getHours() const { return localFields(m_milliseconds).tm_hour; }
