#ifndef USBBRIDGE_VITRELMESSAGETYPE_H
#define USBBRIDGE_VITRELMESSAGETYPE_H

// Type codes of the frames the bridge sends and accepts.
namespace VitrelMessageType {
enum : unsigned short {
    WhoAmIRequest = 0,
    WhoAmIResponse = 1,
    SuccessResponse = 2,
    FailureResponse = 3,
    FileSystemEntryInfoRequest = 4,
    FileSystemEntryInfoResponse = 5,
    FileSystemEntryCreateRequest = 7,
    FileSystemEntryMoveRequest = 8,
    FileSystemEntryDeleteRequest = 9,
    FileOpenRequest = 10,
    FileOpenResponse = 11,
    FileReadRequest = 12,
    FileReadResponse = 13,
    FileWriteRequest = 14,
    FileSeekRequest = 15,
    FileCloseRequest = 16,
    FolderContentsRequest = 17,
    FolderContentsResponse = 18,
    GetPropertiesRequest = 19,
    GetPropertiesResponse = 20,
    SetPropertyRequest = 21,
    IssueCommandRequest = 22,
    ProcessLaunchRequest = 23,
    ProcessLaunchResponse = 24,
    EndPointDisconnectRequest = 25,
    GetPropertyRequest = 26,
    GetPropertyResponse = 27,
    ProcessTerminatedNotification = 0x8000,
    EventNotification = 0x8002,
    PropertyChangedNotification = 0x8006,
};
}

#endif
