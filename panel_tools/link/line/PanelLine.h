#ifndef PANELTOOLS_PANELLINE_H
#define PANELTOOLS_PANELLINE_H

#include <chrono>
#include <cstddef>
#include <ostream>

// The front panel's serial line "/dev/ser3" as the factory tools drive it: a
// non-blocking port whose reads wait at most a given time (poll on the
// descriptor), so no tool spins a core or hangs on a silent panel. A port
// that did not open reads nothing and writes nothing; its reads still take
// their time, so the callers' steps run to their bounds.
class PanelLine {
public:
    explicit PanelLine(std::ostream& errors);
    ~PanelLine();
    PanelLine(const PanelLine&) = delete;
    PanelLine& operator=(const PanelLine&) = delete;

    // Opens the line and discards what is pending, in reads of drainChunk
    // bytes; reports a port that does not open.
    bool open(std::size_t drainChunk);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // One read of at most size bytes, after waiting at most the time for
    // bytes to come; the count, 0 when none came.
    std::size_t read(unsigned char* buffer, std::size_t size, std::chrono::milliseconds wait);

    void write(unsigned char byte);
    void write(const char* text);
    // Bytes in one write.
    void write(const unsigned char* bytes, std::size_t size);

private:
    int m_fd = -1;
    std::ostream& m_errors;
};

#endif
