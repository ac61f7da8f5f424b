#include "program/BridgeProperties.h"

#include <string>

void SetStartProperties(VitrelConnection& connection)
{
    static const struct {
        PropertyIDs::PropertyID id;
        int value;
    } ints[] = {{1, 93}, {2, 3}, {3, 1}, {4, 4096}, {6, 44100}, {7, 2}, {8, 16}, {16, 0}, {17, 0}};
    for (const auto& property : ints) {
        connection.SetIntProperty(property.id, property.value, false);
    }
    const std::string product = "LoopraStereo";
    connection.SetStringProperty(0x800B, std::string("/mnt/nandfs/") + product + "/", false);
    connection.SetStringProperty(0x800C, std::string("/mnt/sdfs/") + product + "/", false);
    connection.SetStringProperty(0x8007, "/mnt/nandfs/usr/", false);
    connection.SetStringProperty(0x8008, "/dev/shmem/", false);
    connection.SetStringProperty(0x800D, "/", false);
}
