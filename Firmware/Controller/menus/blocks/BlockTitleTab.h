#ifndef CONTROLLER_MENUS_BLOCKS_BLOCKTITLETAB_H
#define CONTROLLER_MENUS_BLOCKS_BLOCKTITLETAB_H

#include <string>

#include "window/window.h"

// The tab at the top right of a block page that names what the page edits
// ("HIGH", "LEFT", ...): light small text ending at x right on a dark bar
// whose top corners are cut off. The window's colours and font are left as
// Font3x5Font with normal colours.
void DrawBlockTitleTab(window& page, std::string const& text, int right = 126);

#endif
