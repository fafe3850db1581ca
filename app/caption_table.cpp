#include "app/caption_table.h"

namespace {

constexpr const char16_t* kCaptions[kCaptionCount] = {
    u"Camrova",
    u"Index",
    u"Model",
    u"Device Name",
    u"IP address",
    u"HTTP Port",
    u"RTSP Port",
    u"MAC",
    u"This IP address is available!",
    u"Warnning!! This IP address is  existed!",
    u"IP address and gate way are not in the same network segment! are you sure modify?",
    u"Invalid IP address",
    u"Channels",
    u"FLAG",
    u"Search",
    u"Old IP",
    u"New IP",
    u"Subnet Mask",
    u"GateWay",
    u"Ping",
    u"Modify IP",
    u"Start load upgrade file ",
    u"The upgrade file upload successful, equipment upgrading ... ...",
    u"Network anomaly,the upgrade file transfer failed \uFF01",
    u"The upgrade file transfer failed \uFF01 ",
    u"Firmware Upgrade",
    u"Add File",
    u"Upgrade",
    u"Firmware Version",
    u"Setup",
    u"P2P Setup",
    u"User ID",
    u"Password",
    u"Server URL",
    u"Get",
    u"P2P save ok",
    u"P2P save fail",
};

}  // namespace

QString Caption(CaptionIndex index) {
    if (index < 0 || index >= kCaptionCount)
        return {};
    return QString::fromUtf16(kCaptions[index]);
}
