#ifndef PANELTOOLS_REPLYWAIT_H
#define PANELTOOLS_REPLYWAIT_H

#include <chrono>
#include <cstddef>

class FrontPanel;
class PanelLine;

// Reads the line in chunks of at most chunk bytes and feeds every byte to the
// parser, until a read in which a panel reply completed (true) or until the
// time is up (false). lastResult, when given, receives the parser's result
// for the last byte of that read.
bool waitForReply(PanelLine& line, FrontPanel& parser, std::size_t chunk, std::chrono::milliseconds bound,
                  int* lastResult = nullptr);

#endif
