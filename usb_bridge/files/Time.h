#ifndef USBBRIDGE_TIME_H
#define USBBRIDGE_TIME_H

// A point in time: milliseconds since 1970-01-01 00:00:00 UTC, with calendar
// fields in local time (year, month, day, hour) and the minute, second and
// millisecond taken from the count itself.
class Time {
public:
    Time() = default;
    explicit Time(long long milliseconds) : m_milliseconds(milliseconds) {}
    // Local calendar time; month from 0.
    Time(int year, int month, int day, int hours, int minutes, int seconds, int milliseconds);

    long long toMilliseconds() const { return m_milliseconds; }
    int getYear() const;
    int getMonth() const;
    int getDayOfMonth() const;
    int getHours() const;
    int getMinutes() const { return static_cast<int>((m_milliseconds / 60000) % 60); }
    int getSeconds() const { return static_cast<int>((m_milliseconds / 1000) % 60); }
    int getMilliseconds() const { return static_cast<int>(m_milliseconds % 1000); }

private:
    long long m_milliseconds = 0;
};

#endif
