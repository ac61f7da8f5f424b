#ifndef PLATFORM_SIMROOMFILE_H
#define PLATFORM_SIMROOMFILE_H

#include <string>
#include <vector>

namespace Platform {

// The room the simulated DSP's outputs play into and its measurement
// microphone, as a text file describes it (the host setting PELKO_SIM_ROOM
// names the file). One setting a line, a keyword and its values; "#" starts
// a comment:
//     microphone present | missing | clipping
//     noise <dB> [<dB> ...]       background noise at the microphone; each
//                                 measurement hears the next value, and the
//                                 last one from then on
//     gain <output> <dB>          the room's gain from output connector 1..6
//                                 to the microphone (the speaker included)
//     response <Hz> <dB>          a point of the room's frequency response;
//                                 between points linear in dB over the log
//                                 of the frequency, the end points hold beyond
//     feedback <Hz> <dB>          a frequency that rings once the system gain
//                                 has risen past the threshold
//     raise <dB per s> <dB>       how fast and how far the user raises the
//                                 mixer's outputs during a ring-out
// What a file leaves out keeps the built-in room (SimRoomSettings' values):
// "response" and "feedback" lines replace the built-in lists as a whole.
struct SimRoomSettings {
    enum class Microphone { Present, Missing, Clipping };
    struct Point {
        double hz = 0;
        double db = 0;
    };

    static constexpr int kOutputs = 6;

    Microphone microphone = Microphone::Present;
    std::vector<double> noiseDb{-70.0};
    double gainDb[kOutputs] = {0, 0, 0, 0, 0, 0};
    // A room mode near 125 Hz and a dip near 2 kHz on a flat response.
    std::vector<Point> response{{20, 0}, {90, 0}, {125, 9}, {170, 0}, {1400, 0}, {2000, -7}, {2800, 0}, {20000, 0}};
    std::vector<Point> feedback{{315, 3},   {630, 5},   {1000, 7},  {1600, 9},
                                {2500, 11}, {3150, 13}, {4000, 15}, {5000, 17}};
    double raiseDbPerSecond = 6.0;
    double raiseTopDb = 24.0;
};

// Reads the text of a room file over the built-in room. A line that does not
// read is left out; `errors` names the first few, one line each, and counts
// the rest (SimLineErrors.h), or is empty.
SimRoomSettings readSimRoom(const std::string& text, std::string& errors);

} // namespace Platform

#endif
