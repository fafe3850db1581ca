#include "tools/devsim/tcp_service.h"

namespace vorlisk::devsim {

std::unique_ptr<TcpService> StartTcpService(DeviceRegistry&, const std::string&) {
    return std::make_unique<TcpService>();
}

}  // namespace vorlisk::devsim
