#pragma once
#include "platform/Socket.h"

// The calls the exchange and the handshake make of the link's byte stream, with TWinSocketStream's meaning:
// a reset, a broken pipe or a closed socket raises ESocketError. The main window's socket serves them as a rule;
// a scripted stream stands in for it where the link runs without a socket (the fuzz targets).
class LinkStream {
public:
    LinkStream() = default;
    virtual ~LinkStream() = default;
    LinkStream(const LinkStream&) = delete;
    LinkStream& operator=(const LinkStream&) = delete;

    virtual bool WaitForData(int timeoutMs) = 0;
    virtual int Read(void* buffer, int count) = 0;
    virtual int ReadPending(void* buffer, int count) = 0;
    virtual int ReadWithin(void* buffer, int count, int timeoutMs) = 0;
    virtual int Write(const void* buffer, int count) = 0;
};

// The socket's own timed stream behind the link's calls.
class SocketLinkStream final : public LinkStream {
public:
    SocketLinkStream(TClientSocket& socket, int timeoutMs) : stream_(socket, timeoutMs) {}

    bool WaitForData(int timeoutMs) override { return stream_.WaitForData(timeoutMs); }
    int Read(void* buffer, int count) override { return stream_.Read(buffer, count); }
    int ReadPending(void* buffer, int count) override { return stream_.ReadPending(buffer, count); }
    int ReadWithin(void* buffer, int count, int timeoutMs) override {
        return stream_.ReadWithin(buffer, count, timeoutMs);
    }
    int Write(const void* buffer, int count) override { return stream_.Write(buffer, count); }

private:
    TWinSocketStream stream_;
};
