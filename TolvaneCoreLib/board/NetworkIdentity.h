#ifndef TOLVANE_NETWORKIDENTITY_H
#define TOLVANE_NETWORKIDENTITY_H

// The unit's network identity. Texts are dotted decimal in a buffer of at
// least 16 bytes; "xxx.xxx.xxx.xxx" stands for no address.

// The 6-byte MAC address of the unit's interface (a host setting; "emac0" on
// the unit): 1 when found, else 0 and the buffer untouched.
int ethernet_macaddr(unsigned char* mac);
// The address of the last up-and-running IPv4 interface in list order; 1 when
// one such interface reports an active link, else 0.
int ethernet_ipaddr(char* text);
// The netmask of that same interface; the result is that of ethernet_ipaddr.
int ethernet_netmask(char* text);

#endif
