/*
 * Connects the USB framework to a listener and to callers of Write. An interrupt thread runs the
 * framework's handler under m_driverMutex and passes received packets on, while a plug thread
 * reports changes of the link. Write starts a transfer under m_driverMutex and then waits on
 * m_sendCondition, under m_sendMutex, until UsbDataSent clears m_sendPending. The framework's C
 * callbacks carry no driver pointer and find the driver through Active(), which Start sets before
 * it connects the port.
 */
#include "usb/LoopraUSBCDCDriver.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "interrupts/InterruptController.h"
#include "settings/HostSettings.h"
#include "threads/ThreadPriority.h"
#include "threads/ThreadStart.h"
#include "usb/CDCDSerialDriverDescriptors.h"
#include "usb/HostUsbDevice.h"
#include "usb/UsbDeviceFramework.h"
#include "usb/UsbHostLink.h"
#include "threads/ThreadName.h"

namespace {

// Null until a Start has succeeded, and until then the callbacks at the end do nothing. Written
// with release and read with acquire, so a thread that sees the pointer also sees what Start did
// before.
LoopraUSBCDCDriver* activeDriver = nullptr;

// The framework serves the driver's descriptors (this also links them in).
[[maybe_unused]] const USBDDriverDescriptors* const servedDescriptors = &CDCDSerialDriver_Descriptors();

void semaphoreWait(sem_t* semaphore)
{
    // A signal can end sem_wait early with EINTR, which must not pass for a post; another error
    // ends the wait.
    while (::sem_wait(semaphore) != 0 && errno == EINTR) {
    }
}

} // namespace

LoopraUSBCDCDriver* LoopraUSBCDCDriver::GetInstance()
{
    static LoopraUSBCDCDriver instance;
    return &instance;
}

LoopraUSBCDCDriver* LoopraUSBCDCDriver::Active() { return __atomic_load_n(&activeDriver, __ATOMIC_ACQUIRE); }

LoopraUSBCDCDriver::LoopraUSBCDCDriver() : m_readBuffer(new unsigned char[kReadBufferSize])
{
    pthread_mutexattr_t attributes;
    ::pthread_mutexattr_init(&attributes);
    // The framework takes the mutex again when a read is re-armed from the
    // interrupt handler, on the thread that already holds it.
    ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    ::pthread_mutex_init(&m_driverMutex, &attributes);
    ::pthread_mutexattr_destroy(&attributes);
    ::pthread_mutex_init(&m_sendMutex, nullptr);
    // Write computes its deadline with the same monotonic clock. The two must match, and setting
    // the wall clock then neither shortens nor stretches the wait.
    pthread_condattr_t conditionAttributes;
    ::pthread_condattr_init(&conditionAttributes);
    ::pthread_condattr_setclock(&conditionAttributes, CLOCK_MONOTONIC);
    ::pthread_cond_init(&m_sendCondition, &conditionAttributes);
    ::pthread_condattr_destroy(&conditionAttributes);
    ::sem_init(&m_plugSemaphore, 0, 0);
    ::sem_init(&m_interruptAttached, 0, 0);
}

// The singleton lives until the process ends; its threads are never stopped.
LoopraUSBCDCDriver::~LoopraUSBCDCDriver() { delete[] m_readBuffer; }

// Returns 2 when a register window cannot be mapped, 1 when a thread cannot be started and 0 once
// the port is connected.
int LoopraUSBCDCDriver::Start()
{
    for (int w = 0; w < 4; ++w) {
        m_windows[w] =
            Platform::mapDeviceRegisters(Platform::kUsbRegisterWindows[w].address, Platform::kUsbRegisterWindows[w].length);
        if (m_windows[w] == nullptr) {
            std::printf("error mapping usb registers\n");
            // Gives back the windows mapped so far: if the third is refused, the first two are
            // unmapped.
            Stop();
            return 2;
        }
    }
    CDCDSerialDriver_Initialize();
    pthread_t thread;
    if (Platform::startThread(thread, usbIntrThread, this, true) != 0) {
        std::printf("error starting usbIntrThread\n");
        return 1;
    }
    // The port's events reach only an attached thread: wait for it.
    semaphoreWait(&m_interruptAttached);
    if (Platform::startThread(thread, plugThread, this, true) != 0) {
        std::printf("error starting plugThread\n");
        return 1;
    }
    // Comes before USBD_Connect, since a host may configure the device at once. The callback would
    // otherwise find no driver, and neither the first read nor the report would happen.
    __atomic_store_n(&activeDriver, this, __ATOMIC_RELEASE);
    USBD_Connect();
    return 0;
}

// Gives back the register windows and nothing else; the threads go on. Clearing the pointers makes
// a second call do nothing.
void LoopraUSBCDCDriver::Stop()
{
    for (Platform::DeviceRegisters*& window : m_windows) {
        if (window != nullptr) {
            Platform::unmapDeviceRegisters(window);
            window = nullptr;
        }
    }
}

int LoopraUSBCDCDriver::Write(const unsigned char* data, unsigned long length)
{
    ::pthread_mutex_lock(&m_driverMutex);
    ::pthread_mutex_lock(&m_sendMutex);
    // Set before the transfer starts, because the completion may come before this thread begins to
    // wait. Set later, it would overwrite that completion and the wait would run into its time
    // limit.
    m_sendPending = 1;
    ::pthread_mutex_unlock(&m_sendMutex);
    // Checked with m_driverMutex held, so the interrupt handler cannot run between this check and
    // the start of the transfer.
    if (USBD_GetState() != USBD_STATE_CONFIGURED) {
        ::pthread_mutex_unlock(&m_driverMutex);
        return -1;
    }
    const unsigned char started =
        CDCDSerialDriver_Write(data, static_cast<unsigned int>(length), UsbDataSent, this);
    ::pthread_mutex_unlock(&m_driverMutex);
    if (started != 0) {
        return -1;
    }
    // By now m_driverMutex is released, as the interrupt thread needs it to run the handler while
    // this thread waits.
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    const unsigned timeoutMs = Platform::usbWriteTimeoutMs();
    deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // The nanoseconds must stay below one second or the timed wait is refused. With 1500 ms added
    // to 0.7 s, they reach 1200000000, which becomes one more second and 200000000.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int result = 0;
    ::pthread_mutex_lock(&m_sendMutex);
    // The condition can wake without a signal, so the flag decides. The deadline is a point in
    // time, so waiting again does not extend it.
    while (m_sendPending == 1 && result == 0) {
        // The flag is looked at again after a timeout: a completion that got in while this thread
        // was taking the mutex back counts as sent.
        if (::pthread_cond_timedwait(&m_sendCondition, &m_sendMutex, &deadline) == ETIMEDOUT && m_sendPending == 1) {
            // The transfer is not cancelled here. It may still complete later, and until then the
            // endpoint can refuse the next Write.
            result = 2;
        }
    }
    ::pthread_mutex_unlock(&m_sendMutex);
    return result;
}

void LoopraUSBCDCDriver::SetListener(ICDCDriverListener* listener)
{
    LoopraDriver::SetListener(listener);
    // The state is read after the listener is stored: a configuration that
    // this read misses comes later, and its own report reaches the listener.
    if (USBD_GetState() == USBD_STATE_CONFIGURED) {
        ::sem_post(&m_plugSemaphore);
    }
}

void LoopraUSBCDCDriver::ConfigurationChanged()
{
    // Arms the first read after each configuration. After a failed read this is also what starts
    // reception again.
    startRead();
    ::sem_post(&m_plugSemaphore);
}

void LoopraUSBCDCDriver::CallbacksSuspended() { ::sem_post(&m_plugSemaphore); }

void LoopraUSBCDCDriver::CallbacksResumed() { ::sem_post(&m_plugSemaphore); }

void LoopraUSBCDCDriver::startRead()
{
    // The size is asked for at each read because it depends on the speed of the link; m_readBuffer
    // has to be large enough for it.
    CDCDSerialDriver_Read(m_readBuffer, CDCDSerialDriver_GetMaxReadPacketSize(), UsbDataReceived, this);
}

void LoopraUSBCDCDriver::UsbDataReceived(void* argument, unsigned char status, unsigned int received, unsigned int)
{
    auto* driver = static_cast<LoopraUSBCDCDriver*>(argument);
    if (status != 0) {
        return; // reception stops until the host configures the device again
    }
    // Without a listener the packet is dropped, but reception goes on.
    if (ICDCDriverListener* listener = driver->currentListener()) {
        listener->OnDataReceived(driver->m_readBuffer, received);
    }
    // Armed again only after the listener returns, because there is one buffer and the next packet
    // would overwrite this one. A listener that needs the bytes later has to copy them.
    driver->startRead();
}

void LoopraUSBCDCDriver::UsbDataSent(void* argument, unsigned char, unsigned int, unsigned int)
{
    auto* driver = static_cast<LoopraUSBCDCDriver*>(argument);
    ::pthread_mutex_lock(&driver->m_sendMutex);
    // Changed under m_sendMutex, so the signal cannot fall between Write's look at the flag and
    // the start of its wait, where it would be lost.
    driver->m_sendPending = 0;
    ::pthread_cond_signal(&driver->m_sendCondition);
    ::pthread_mutex_unlock(&driver->m_sendMutex);
}

void* LoopraUSBCDCDriver::usbIntrThread(void* argument)
{
    Platform::nameThread("usb-interrupt");
    auto* driver = static_cast<LoopraUSBCDCDriver*>(argument);
    Platform::requestIoPrivileges();
    const int id = Platform::InterruptAttachEvent(Platform::kUsbInterruptLine);
    UDPD_SetDriverMutex(&driver->m_driverMutex);
    ::sem_post(&driver->m_interruptAttached);
    // Checked after the post above, so that Start is let go even when attaching fails; it would
    // otherwise wait for ever.
    if (id < 0) {
        std::printf("usbIntrThread: cannot attach interrupt %d\n", Platform::kUsbInterruptLine);
        return nullptr;
    }
    for (;;) {
        if (Platform::InterruptWait(id) != 0) {
            return nullptr; // the attachment is gone
        }
        ::pthread_mutex_lock(&driver->m_driverMutex);
        // Runs the framework's callbacks too, so a listener that is slow with a packet holds up
        // the interrupts that follow.
        UDPD_IrqHandler();
        ::pthread_mutex_unlock(&driver->m_driverMutex);
        // Comes after the handler, so the line is not opened again until the present event has
        // been dealt with.
        Platform::InterruptUnmask(Platform::kUsbInterruptLine, id);
    }
}

// Reports from a thread of its own and without m_driverMutex, so a listener may take its time over
// a link report while interrupts are still handled.
void* LoopraUSBCDCDriver::plugThread(void* argument)
{
    Platform::nameThread("usb-plug");
    auto* driver = static_cast<LoopraUSBCDCDriver*>(argument);
    for (;;) {
        semaphoreWait(&driver->m_plugSemaphore);
        // The state as it is now, not as it was when the callback fired.
        const unsigned char state = USBD_GetState();
        ICDCDriverListener* listener = driver->currentListener();
        if (listener == nullptr) {
            continue; // SetListener reports a configured link again
        }
        // Other states, such as a device connected but not yet configured, are not reported.
        if (state == USBD_STATE_SUSPENDED) {
            listener->OnDriverSuspended();
        } else if (state == USBD_STATE_CONFIGURED) {
            listener->OnDriverResumed();
        }
    }
}

extern "C" {

// These three have C linkage because the framework calls them by name. They only wake the plug
// thread or arm a read, and leave the listener to the driver's threads.
void USBDCallbacks_Suspended(void)
{
    if (LoopraUSBCDCDriver* driver = LoopraUSBCDCDriver::Active()) {
        driver->CallbacksSuspended();
    }
}

void USBDCallbacks_Resumed(void)
{
    if (LoopraUSBCDCDriver* driver = LoopraUSBCDCDriver::Active()) {
        driver->CallbacksResumed();
    }
}

void USBDDriverCallbacks_ConfigurationChanged(unsigned char)
{
    if (LoopraUSBCDCDriver* driver = LoopraUSBCDCDriver::Active()) {
        driver->ConfigurationChanged();
    }
}
}
