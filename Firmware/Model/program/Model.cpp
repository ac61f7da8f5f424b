#include "program/Model.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include "console/ModelConsole.h"
#include "driver/DSPDriver.h"
#include "dsp/OATolvaneClient.h"
#include "exceptions/OV2Exception.h"
#include "objects/Device.h"
#include "program/ModelArguments.h"
#include "program/ModelInit.h"
#include "settings/HostSettings.h"
#include "system/StopSignals.h"
#include "system/SystemShutdown.h"
#include "threads/ThreadPriority.h"
#include "transports/ConsoleOutputPass.h"

namespace {

constexpr int kMainPriority = 11;
constexpr unsigned kTickMs = 50;

// Ticks until the node asks for the shutdown or a stop signal came. The
// device tick runs under the model lock like every console line: the
// wizard's timers and the console threads must never run the wizard at the
// same time.
void runLoop(OV2Tolvane::OATolvaneClient& client)
{
    while (!Platform::systemShutdownRequested() && Platform::stopSignalReceived() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        {
            // The meter readings of the pass reach each console in one write.
            OV2::ConsoleOutputPass pass;
            client.timerTick(OV2::globalLock, kTickMs);
        }
        std::lock_guard<std::mutex> hold(OV2::globalLock);
        theDevice().timerTick(kTickMs);
    }
}

} // namespace

int runModel(int argc, const char* const argv[])
{
    const int priority = Platform::setRoundRobinPriority(kMainPriority);
    if (Platform::realtimePriorities() && priority != kMainPriority)
        std::cout << "Round-robin priority " << kMainPriority << " refused; the model runs at " << priority
                  << std::endl;

    DSPDriver* driver = DSPDriver::GetInstance();
    driver->SetSpi1(false);
    const ModelOptions options = readModelArguments(argc, argv);
    driver->SetSpi1(options.spi1);
    bool nodsp = options.nodsp;
    const bool started = driver->Start(options.loadImage);
    if (!started) {
        std::cout << "The DSP driver did not start: the model runs without the DSP" << std::endl;
        nodsp = true;
    }

    try {
        OV2Tolvane::OATolvaneClient client(started ? driver->GetModuleBrowser() : nullptr);
        startupModel(nodsp, client);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        driver->UnMute();
        runLoop(client);
        // A stop signal ends the program only: the system's shutdown command
        // is for the node's shutdown request.
        const bool systemShutdown = Platform::systemShutdownRequested();
        shutdownModel();
        if (systemShutdown)
            Platform::runSystemShutdownCommand();
        return 0;
    } catch (const OV2::OV2Exception& error) {
        std::cout << "Open architecture exception! " << error.what() << std::endl;
    } catch (const std::exception& error) {
        std::cout << "*exception* caught in main" << error.what() << std::endl;
    } catch (...) {
        std::cout << "*unhandled exception caught in main" << std::endl;
    }
    return 1;
}

void* AllocateAudioLock(CProcessingObject* /*object*/) { return nullptr; }
void DisposeAudioLock(void* /*lock*/) {}
void LockAudio(void* /*lock*/) {}
void UnlockAudio(void* /*lock*/) {}
