#ifndef JUNCTRA_ITEXTPORTLISTENER_H
#define JUNCTRA_ITEXTPORTLISTENER_H

#include <string>

// Receiver of the lines a text client reads, each without its LF.
class ITextPortListener {
public:
    virtual void OnDataReceived(const std::string& line) = 0;
    virtual ~ITextPortListener() = default;
};

#endif
