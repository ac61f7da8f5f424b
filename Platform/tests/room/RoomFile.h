/*
 * Gives a test a uniquely named file under /tmp that it can rewrite or delete while other code
 * reads it by path.
 */
#ifndef PLATFORM_TESTS_ROOM_ROOMFILE_H
#define PLATFORM_TESTS_ROOM_ROOMFILE_H

// A room file of the test's own (see sim/SimRoomFile.h), removed afterwards.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace Platform {
namespace test {

class RoomFile {
public:
    RoomFile()
    {
        char name[] = "/tmp/sim-room-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0)
            ::close(fd);
        file = name;
    }
    ~RoomFile() { std::remove(file.c_str()); }
    // A copy would delete the same file a second time.
    RoomFile(const RoomFile&) = delete;
    RoomFile& operator=(const RoomFile&) = delete;

    // Replaces the whole text, and creates the file again after Remove.
    void Write(const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
    void Remove() { std::remove(file.c_str()); }
    const std::string& path() const { return file; }

private:
    std::string file;
};

} // namespace test
} // namespace Platform

#endif
