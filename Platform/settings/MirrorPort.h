#ifndef PLATFORM_MIRRORPORT_H
#define PLATFORM_MIRRORPORT_H

namespace Platform {

// PELKO_LCD_MIRROR_PORT: the TCP port of the LCD mirror (the unit's 19276);
// 0 lets the system pick a free one. Set by a test or tool, else read from
// the environment, else the unit's value.
int lcdMirrorPort();
void setLcdMirrorPort(int port);
// Drops the override.
void resetLcdMirrorPort();

} // namespace Platform

#endif
