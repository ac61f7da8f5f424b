#ifndef PLATFORM_SIMROOM_H
#define PLATFORM_SIMROOM_H

#include <cstddef>
#include <string>

#include "sim/SimAmpKnobs.h"
#include "sim/SimRoomFile.h"

namespace Platform {

// The room as the simulated DSP's measurements hear it: what each output
// connector's speaker brings to the measurement microphone at a frequency,
// the background noise, and the microphone itself. A real microphone and
// room are not simulated beyond the settings of the room file (SimRoomFile.h):
// no reflections, no delays, no level that depends on the signal. The knobs
// of the amplifiers behind the outputs (SimAmpKnobs.h) add to the room's
// gain of each output.
class SimRoom {
public:
    // The file that describes the room (empty: the built-in room) and the
    // file of the amplifier knobs (empty: every knob at 0 dB).
    explicit SimRoom(std::string file, std::string knobFile = std::string());

    // Reads the file again when its text changed since it was last read, so
    // a test changes the room between two measurements; a new room starts its
    // noise values from the first. A file that cannot be read, or that is
    // not a regular file (a directory, a named pipe), leaves the built-in
    // room, and the reason on the standard error once; nothing waits for it
    // and nothing is thrown. The knobs are read again too, as they stand
    // now, whether the room changed or not: a room that changes keeps them.
    // Knobs that cannot be read stand at 0 dB, said once the same way.
    void refresh();

    // The room as its file sets it; the knobs are not in its gains.
    const SimRoomSettings& settings() const { return m_settings; }
    const SimAmpKnobs& knobs() const { return m_knobs; }
    bool hears() const { return m_settings.microphone != SimRoomSettings::Microphone::Missing; }
    bool clips() const { return m_settings.microphone == SimRoomSettings::Microphone::Clipping; }

    // The room's response at the frequency, dB.
    double responseDb(double hz) const;
    // The amplitude at the microphone of a signal of amplitude 1 leaving
    // output connector `output` (0 to 5) at the frequency, through the
    // output's amplifier knob.
    double amplitude(int output, double hz) const;
    // The background noise of the measurement that starts now, dB (each
    // takes the next of the file's values); noiseDb() is the last one taken.
    double takeNoise();
    double noiseDb() const;

private:
    void refreshRoom();
    void refreshKnobs();

    std::string m_file;
    std::string m_knobFile;
    std::string m_knobErrors;
    bool m_knobsUnreadableReported = false;
    SimAmpKnobs m_knobs;
    std::string m_text;
    bool m_read = false;
    bool m_unreadableReported = false;
    SimRoomSettings m_settings;
    std::size_t m_measurements = 0;
};

} // namespace Platform

#endif
