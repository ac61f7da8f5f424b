/*
 * Holds the descriptor bytes with which the device presents itself to a USB host as a serial
 * device. They are constant tables for full and high speed, the four configurations coming from
 * one macro so that they differ just in its arguments. CDCDSerialDriver_Descriptors hands them out
 * together as one structure of pointers.
 */
#include "usb/CDCDSerialDriverDescriptors.h"

namespace {

// USB sends two-byte values low byte first, so lo() comes before hi() in the tables: 0x2F3A
// becomes 0x3A, 0x2F.
constexpr unsigned char lo(unsigned value) { return static_cast<unsigned char>(value & 0xFF); }
constexpr unsigned char hi(unsigned value) { return static_cast<unsigned char>(value >> 8); }

// The last four bytes are the string indexes for manufacturer, product and serial number, then the
// number of configurations. Index 0 means no such string; the product's 1 is the place of
// productName in strings.
const unsigned char deviceDescriptor[18] = {
    18, 1, lo(0x0200), hi(0x0200), 0x02, 0x00, 0x00, 64,
    lo(kUsbVendorId), hi(kUsbVendorId), lo(kUsbProductId), hi(kUsbProductId),
    lo(0x0100), hi(0x0100), 0, 1, 0, 1};

const unsigned char qualifierDescriptor[10] = {10, 6, lo(0x0200), hi(0x0200), 0x02, 0x00, 0x00, 64, 1, 0};

// One configuration (67 bytes): the communication interface with its CDC
// functional descriptors and interrupt endpoint, then the data interface.
#define PELKO_CDC_CONFIGURATION(type, power, protocol, callCapabilities, dataInterface, acmCapabilities, notifySize, \
                                bulkSize)                                                                          \
    {                                                                                                              \
        9, type, 67, 0, 2, 1, 0, 0xC0, power,                                                                      \
        9, 4, 0, 0, 1, 0x02, 0x02, protocol, 0,                                                                    \
        5, 0x24, 0x00, lo(0x0110), hi(0x0110),                                                                     \
        5, 0x24, 0x01, callCapabilities, dataInterface,                                                            \
        4, 0x24, 0x02, acmCapabilities,                                                                            \
        5, 0x24, 0x06, 0, 1,                                                                                       \
        7, 5, 0x83, 0x03, lo(notifySize), hi(notifySize), 10,                                                      \
        9, 4, 1, 0, 2, 0x0A, 0x00, 0x00, 0,                                                                        \
        7, 5, 0x01, 0x02, lo(bulkSize), hi(bulkSize), 0,                                                           \
        7, 5, 0x82, 0x02, lo(bulkSize), hi(bulkSize), 0                                                            \
    }

// The 67 in the array sizes and the total length inside the macro must both follow a change to the
// macro's bytes, as a host reads as many bytes as the total length announces.
const unsigned char fsConfiguration[67] = PELKO_CDC_CONFIGURATION(2, 0x32, 0x01, 0x03, 1, 0x0F, 64, 64);
// The sizes are split into bytes as well: 1024 becomes 0, 4 and 512 becomes 0, 2.
const unsigned char hsConfiguration[67] = PELKO_CDC_CONFIGURATION(2, 0x32, 0x01, 0x03, 1, 0x0F, 1024, 512);
// Served at full speed: the high-speed configuration.
const unsigned char fsOtherSpeed[67] = PELKO_CDC_CONFIGURATION(7, 0, 0x01, 0x03, 1, 0x0F, 1024, 512);
// Served at high speed: the full-speed packet sizes, with the older
// interface protocol and capabilities that configuration has always carried.
const unsigned char hsOtherSpeed[67] = PELKO_CDC_CONFIGURATION(7, 0, 0x00, 0x01, 0, 0x02, 64, 64);

#undef PELKO_CDC_CONFIGURATION

const unsigned char languageIds[4] = {4, 3, lo(0x0409), hi(0x0409)};
// The first byte counts the whole descriptor: 2 bytes of header and 5 characters of 2 bytes each
// make 12.
const unsigned char productName[12] = {12, 3, 'P', 0, 'e', 0, 'l', 0, 'k', 0, 'o', 0};
// The position is the index a host asks for. Another string also needs the count at the end of
// descriptors raised.
const unsigned char* const strings[2] = {languageIds, productName};

// Filled in by position, and the configurations all have one type, so the compiler would not
// notice two of them swapped.
const USBDDriverDescriptors descriptors = {
    deviceDescriptor, qualifierDescriptor, fsConfiguration, hsConfiguration, fsOtherSpeed, hsOtherSpeed, strings, 2};

} // namespace

const USBDDriverDescriptors& CDCDSerialDriver_Descriptors() { return descriptors; }
