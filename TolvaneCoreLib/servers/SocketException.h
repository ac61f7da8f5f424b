#ifndef TOLVANE_SOCKETEXCEPTION_H
#define TOLVANE_SOCKETEXCEPTION_H

#include <exception>
#include <string>

// The one error of the socket servers: every failure of a server socket call.
class SocketException : public std::exception {
public:
    SocketException() : message("Socket exception") {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

#endif
