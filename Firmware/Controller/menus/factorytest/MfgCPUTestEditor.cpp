/*
 * Fills the free memory above a kept reserve with a known pattern, reads it back and shows the
 * verdict. The counter step leads through it: 0 waits, 1 runs, 2 shows the result and 3 has moved
 * on. The first SELECT does the whole test before it returns, leaving the verdict in result for
 * Draw.
 */
#include "menus/factorytest/MfgCPUTestEditor.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "shm/SharedMemory.h"
#include "system/FreeMemory.h"
#include "threads/ThreadPriority.h"

// Called with the test area between the write and the read-back, if set; a byte it changes is then
// reported as a memory error.
std::function<void(unsigned char*, std::size_t)> MfgCPUTestEditor::s_betweenPasses;

MfgCPUTestEditor::MfgCPUTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "CPU Test") {}

IEditor::eEditorRc MfgCPUTestEditor::SelectKeyPressed()
{
    // Moving to 3 lets Next be reported once; a further SELECT finds neither 2 nor 0 and does
    // nothing.
    if (step == 2) {
        step = 3;
        return eEditorRcNext;
    }
    if (step != 0)
        return eEditorRcNone;
    // Set before Draw, which picks its text by step.
    step = 1;
    Draw(); // "Running" stays on the LCD while the memory is tested
    result = AllocateAndTestRam();
    step = 2;
    return eEditorRcNone;
}

int MfgCPUTestEditor::AllocateAndTestRam()
{
    unsigned long long freeBytes = 0;
    if (!Platform::freeMemoryBytes(freeBytes)) {
        // Without a known amount there is nothing to test: a failure.
        std::printf("stat failed. Error code = %d\n", -1);
        std::fflush(stdout);
        return 0;
    }
    std::printf("Memory left = %llu\n", freeBytes);
    Platform::requestIoPrivileges();
    // Checked before the subtraction below, which is unsigned and would wrap to a huge size.
    if (freeBytes < kKeptFree) {
        std::printf("Failed to map shared memory \n");
        std::fflush(stdout);
        return 0;
    }
    const std::size_t size = static_cast<std::size_t>(freeBytes - kKeptFree);
    std::unique_ptr<Platform::SharedMemory> object;
    unsigned char* area = nullptr;
    if (size > 0) {
        try {
            // The platform's own namespace and prefix; the object is the
            // owner's alone and goes again on every path below.
            object = Platform::SharedMemory::create(kObjectName, size);
        } catch (const Platform::SharedMemoryError& error) {
            // With position 0, rfind matches only at the start of the message, so a text beginning
            // with "shm_open" counts as a failed creation and any other as a failed mapping.
            const bool opened = std::string(error.what()).rfind("shm_open", 0) != 0;
            std::printf(opened ? "Failed to map shared memory \n" : "failed to create shared memory object\n");
            std::fflush(stdout);
            return 0;
        }
        area = static_cast<unsigned char*>(object->address());
        std::printf("successfully created shared memory object at vaddr=%" PRIxPTR "\n",
                    reinterpret_cast<uintptr_t>(area));
    }
    std::printf("Testing %zu\n", size);
    std::fflush(stdout);
    // The pattern repeats every 256 bytes: byte 300 holds 44.
    for (std::size_t i = 0; i < size; ++i)
        area[i] = static_cast<unsigned char>(i % 256);
    if (s_betweenPasses && size > 0)
        s_betweenPasses(area, size);
    int passed = 1;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char expected = static_cast<unsigned char>(i % 256);
        if (area[i] != expected) {
            // The whole address: a host address does not fit eight digits.
            std::printf("Memory Error: Read %02x instead of %02x at addr %08" PRIxPTR "\n", area[i], expected,
                        reinterpret_cast<uintptr_t>(area + i));
            passed = 0;
            // The first wrong byte settles the result; the cleanup below still runs.
            break;
        }
    }
    if (object) {
        // The name goes first, then the mapping; after reset, area must not be read.
        object->unlinkName();
        object.reset();
    }
    if (passed)
        std::printf("Ram Test Passed\n");
    std::fflush(stdout);
    return passed;
}

void MfgCPUTestEditor::Draw()
{
    Begin();
    if (step == 0) {
        Line(8, "Start of CPU Tests");
        Prompt();
    } else if (step == 1) {
        Line(8, "CPU Memory Test");
        Line(16, "Running");
    } else {
        Line(8, "CPU Memory Test");
        Line(16, result == 1 ? "Passed" : "Failed!!");
        Prompt();
    }
    Finish();
}
