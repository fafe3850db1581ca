#include "tools/devsim/upgrade_receiver.h"

namespace vorlisk::devsim {

void ServeUpgrade(int, std::string, const SimDevice&) {}

}  // namespace vorlisk::devsim
