#include "program/ConnectionListener.h"

#include <cstdio>

void ConnectionListener::OnConnectionStarted()
{
    if (m_connected == 0) {
        m_connected = 1;
        std::printf("USB Inserted\n");
    }
}

void ConnectionListener::OnConnectionEnded()
{
    if (m_connected == 1) {
        m_connected = 0;
        std::printf("USB Removed\n");
    }
}
