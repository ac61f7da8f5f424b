#ifndef USBBRIDGE_LOOPRAUSBCDCDRIVER_H
#define USBBRIDGE_LOOPRAUSBCDCDRIVER_H

#include <pthread.h>
#include <semaphore.h>

#include "pio/DeviceRegisters.h"
#include "usb/LoopraDriver.h"

// The unit's USB device port as a CDC serial byte channel: an interrupt
// thread services the port (every framework callback, reception included, runs
// there under the driver mutex), a plug thread reports the link state to the
// listener, and Write sends one buffer and waits for its completion.
class LoopraUSBCDCDriver : public LoopraDriver {
public:
    static LoopraUSBCDCDriver* GetInstance();

    LoopraUSBCDCDriver();
    ~LoopraUSBCDCDriver() override;
    LoopraUSBCDCDriver(const LoopraUSBCDCDriver&) = delete;
    LoopraUSBCDCDriver& operator=(const LoopraUSBCDCDriver&) = delete;

    // 0 running; 1 a thread did not start; 2 a register window did not map.
    int Start() override;
    void Stop() override;
    int Write(const unsigned char* data, unsigned long length) override;
    // A listener set while the host has the device configured (it may attach
    // as soon as Start connects) is told so by the plug thread.
    void SetListener(ICDCDriverListener* listener) override;

    // The framework's link callbacks land here (on the interrupt thread).
    void ConfigurationChanged();
    void CallbacksSuspended();
    void CallbacksResumed();

    static void UsbDataReceived(void* driver, unsigned char status, unsigned int received, unsigned int remaining);
    static void UsbDataSent(void* driver, unsigned char status, unsigned int sent, unsigned int remaining);

    // The started driver, the one the framework's callbacks reach.
    static LoopraUSBCDCDriver* Active();

private:
    static constexpr unsigned kReadBufferSize = 1024;
    static void* usbIntrThread(void* driver);
    static void* plugThread(void* driver);
    void startRead();

    int m_sendPending = 0;
    pthread_mutex_t m_sendMutex;
    pthread_cond_t m_sendCondition;
    sem_t m_plugSemaphore;
    sem_t m_interruptAttached;
    pthread_mutex_t m_driverMutex;
    unsigned char* m_readBuffer;
    Platform::DeviceRegisters* m_windows[4] = {nullptr, nullptr, nullptr, nullptr};
};

#endif
