#ifndef USBBRIDGE_PROPERTYIDS_H
#define USBBRIDGE_PROPERTYIDS_H

// Device properties: integers have ids 0 to 17, strings 0x8000 to 0x8018.
struct PropertyIDs {
    typedef unsigned short PropertyID;
    static constexpr PropertyID kLastInt = 17;
    static constexpr PropertyID kFirstString = 0x8000;
    static constexpr PropertyID kLastString = 0x8018;
    static bool isInt(unsigned id) { return id <= kLastInt; }
    static bool isString(unsigned id) { return id >= kFirstString && id <= kLastString; }
};

#endif
