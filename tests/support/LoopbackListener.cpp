/*
 * Opens a loopback port whose connections stay in the kernel's queue. A failed step in the
 * constructor leaves the port at 0, which ok() reports, and Fill connects back to the address the
 * constructor stored.
 */
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LoopbackListener::LoopbackListener(int backlog) {
    fd_                      = socket(AF_INET, SOCK_STREAM, 0);
    address_.sin_family      = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length         = sizeof address_;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0 ||
        listen(fd_, backlog) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length) != 0)
        return;
    port_ = ntohs(address_.sin_port);
}

LoopbackListener::~LoopbackListener() {
    for (int filler : fillers_)
        if (filler >= 0) close(filler);
    if (fd_ >= 0) close(fd_);
}

void LoopbackListener::Fill(int count) {
    // The cap is the size of fillers_. Non-blocking sockets let connect return even when the queue
    // has no room.
    for (int i = 0; i < count && i < 4; ++i) {
        fillers_[i] = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(fillers_[i], reinterpret_cast<const sockaddr*>(&address_), sizeof address_);
    }
}

}  // namespace testing_support
