// SPDX-License-Identifier: MIT
#include "core/platform/win32/winsock.h"

namespace vorlisk::win32 {
namespace {

// Holds Winsock for the life of the process.
class WinsockSession {
  public:
    WinsockSession() {
        WSADATA data{};
        started_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession() {
        if (started_)
            ::WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    bool Started() const { return started_; }

  private:
    bool started_ = false;
};

}  // namespace

bool StartWinsock() {
    static const WinsockSession session;
    return session.Started();
}

}  // namespace vorlisk::win32
