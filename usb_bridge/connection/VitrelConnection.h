#ifndef USBBRIDGE_VITRELCONNECTION_H
#define USBBRIDGE_VITRELCONNECTION_H

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <set>
#include <string>

#include "connection/EventNotification.h"
#include "connection/IVitrelConnectionListener.h"
#include "properties/PropertyIDs.h"
#include "properties/PropertyResponses.h"
#include "usb/ICDCDriverListener.h"
#include "usb/LoopraDriver.h"
#include "vitrel/VitrelOutputMessage.h"
#include "vitrel/VitrelRequest.h"
#include "vitrel/VitrelRxMessageQueue.h"
#include "vitrel/VitrelRxMessageStream.h"
#include "vitrel/VitrelTxMessageStream.h"

class WhoAmIRequest;
class GetPropertiesRequest;
class GetPropertyRequest;
class SetPropertyRequest;
class ProcessLaunchRequest;
class FileSystemEntryInfoRequest;
class FileSystemEntryCreateRequest;
class FileSystemEntryMoveRequest;
class FileSystemEntryDeleteRequest;
class FileOpenRequest;
class FileReadRequest;
class FileWriteRequest;
class FileSeekRequest;
class FileCloseRequest;
class FolderContentsRequest;

// The device end of the Vitrel protocol. Received blocks are assembled into
// frames on the driver's thread; one receive thread decodes each frame and
// runs its handler; every frame goes out through sendMessage under the send
// lock. Locks: the open-file table's, then the current stream's (link events
// take only these two), and the send lock, which may be held across the
// driver's completion wait and is never taken while waiting for the others.
class VitrelConnection : public ICDCDriverListener {
public:
    static constexpr int kReceiveStreams = 4;

    VitrelConnection();
    ~VitrelConnection() override;
    VitrelConnection(const VitrelConnection&) = delete;
    VitrelConnection& operator=(const VitrelConnection&) = delete;

    void SetPort(LoopraDriver* driver);
    // 0 when the frame went out; the serialiser's refusal, EMSGSIZE for a
    // frame that does not fit the transmit buffer, or the driver's result.
    int sendMessage(const VitrelOutputMessage& message);
    void SendSuccessResponse(const VitrelRequest& request);
    void SendFailureResponse(const VitrelRequest& request, std::string text);
    int SendEvent(EventNotification::EventID id, unsigned long long value);
    // Drops a half-received frame and closes every open file.
    void Reset();

    void OnDriverSuspended() override;
    void OnDriverResumed() override;
    void OnDataReceived(unsigned char* data, unsigned long length) override;

    int ProcessMessage(VitrelRxMessageStream* stream);
    static void* rxThread(void* connection);

    int SetIntProperty(PropertyIDs::PropertyID id, int value, bool force);
    int SetStringProperty(PropertyIDs::PropertyID id, const std::string& value, bool force);

    void handleWhoAmIRequest(const WhoAmIRequest& request);
    void handleGetPropertiesRequest(const GetPropertiesRequest& request);
    void handleGetPropertyRequest(const GetPropertyRequest& request);
    void handleSetPropertyRequest(const SetPropertyRequest& request);
    void handleProcessLaunchRequest(const ProcessLaunchRequest& request);
    void handleEndPointDisconnectRequest(int requestId);
    void handleFileSystemEntryInfoRequest(const FileSystemEntryInfoRequest& request);
    void handleFileSystemEntryCreateRequest(const FileSystemEntryCreateRequest& request);
    void handleFileSystemEntryMoveRequest(const FileSystemEntryMoveRequest& request);
    void handleFileSystemEntryDeleteRequest(const FileSystemEntryDeleteRequest& request);
    void handleFileOpenRequest(const FileOpenRequest& request);
    void handleFileReadRequest(const FileReadRequest& request);
    void handleFileWriteRequest(const FileWriteRequest& request);
    void handleFileSeekRequest(const FileSeekRequest& request);
    void handleFileCloseRequest(const FileCloseRequest& request);
    void handleFolderContentsRequest(const FolderContentsRequest& request);

    static void* ProcessMonitorThread(void* monitor);
    static void* ShutdownThread(void* connection);

    // The open-file table (descriptors the host holds handles to).
    void addOpenFile(int fd);
    bool isOpenFile(int fd);

    // Set by the program's entry; told of link changes.
    IVitrelConnectionListener* listener = nullptr;

private:
    void linkEvent();
    // Maps a path of the request into the flash root; a refused one is answered.
    bool mapRequestPath(const VitrelRequest& request, const std::string& unitPath, std::string& hostPath);
    // A duplicate of an open file's descriptor, or -1 when the table lacks it.
    int borrowOpenFile(int descriptor);
    bool startHelperThread(void* (*body)(void*), void* argument);
    void helperThreadEnded();

    LoopraDriver* m_driver = nullptr;
    VitrelRxMessageStream* m_current = nullptr;
    pthread_mutex_t m_currentLock;
    VitrelRxMessageQueue m_free;
    VitrelRxMessageQueue m_ready;
    VitrelRxMessageStream* m_streams[kReceiveStreams] = {};
    pthread_mutex_t m_sendLock;
    VitrelTxMessageStream m_transmit;
    std::set<int> m_openFiles;
    pthread_mutex_t m_filesLock;
    IntPropertyTable m_intProperties;
    StringPropertyTable m_stringProperties;
    pthread_mutex_t m_propertyLock;
    pthread_t m_rxThread{};
    bool m_rxStarted = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_answered{false};
    // Monitor and countdown threads still running (the destructor waits for them).
    int m_helpers = 0;
    pthread_mutex_t m_helperLock;
    pthread_cond_t m_helperEnded;
};

#endif
