// SPDX-License-Identifier: MIT
#include "app/caption_table.h"

#include <QCoreApplication>

namespace {

// English source texts; the translation of the locale replaces them when one is installed.
constexpr const char* kCaptions[kCaptionCount] = {
    QT_TRANSLATE_NOOP("CaptionTable", "Camrova"),
    QT_TRANSLATE_NOOP("CaptionTable", "Index"),
    QT_TRANSLATE_NOOP("CaptionTable", "Model"),
    QT_TRANSLATE_NOOP("CaptionTable", "Device Name"),
    QT_TRANSLATE_NOOP("CaptionTable", "IP address"),
    QT_TRANSLATE_NOOP("CaptionTable", "HTTP Port"),
    QT_TRANSLATE_NOOP("CaptionTable", "RTSP Port"),
    QT_TRANSLATE_NOOP("CaptionTable", "MAC"),
    QT_TRANSLATE_NOOP("CaptionTable", "This IP address is available!"),
    QT_TRANSLATE_NOOP("CaptionTable", "Warnning!! This IP address is  existed!"),
    QT_TRANSLATE_NOOP(
        "CaptionTable",
        "IP address and gate way are not in the same network segment! are you sure modify?"),
    QT_TRANSLATE_NOOP("CaptionTable", "Invalid IP address"),
    QT_TRANSLATE_NOOP("CaptionTable", "Channels"),
    QT_TRANSLATE_NOOP("CaptionTable", "FLAG"),
    QT_TRANSLATE_NOOP("CaptionTable", "Search"),
    QT_TRANSLATE_NOOP("CaptionTable", "Old IP"),
    QT_TRANSLATE_NOOP("CaptionTable", "New IP"),
    QT_TRANSLATE_NOOP("CaptionTable", "Subnet Mask"),
    QT_TRANSLATE_NOOP("CaptionTable", "GateWay"),
    QT_TRANSLATE_NOOP("CaptionTable", "Ping"),
    QT_TRANSLATE_NOOP("CaptionTable", "Modify IP"),
    QT_TRANSLATE_NOOP("CaptionTable", "Start load upgrade file "),
    QT_TRANSLATE_NOOP("CaptionTable",
                      "The upgrade file upload successful, equipment upgrading ... ..."),
    QT_TRANSLATE_NOOP("CaptionTable", "Network anomaly,the upgrade file transfer failed \uFF01"),
    QT_TRANSLATE_NOOP("CaptionTable", "The upgrade file transfer failed \uFF01 "),
    QT_TRANSLATE_NOOP("CaptionTable", "Firmware Upgrade"),
    QT_TRANSLATE_NOOP("CaptionTable", "Add File"),
    QT_TRANSLATE_NOOP("CaptionTable", "Upgrade"),
    QT_TRANSLATE_NOOP("CaptionTable", "Firmware Version"),
    QT_TRANSLATE_NOOP("CaptionTable", "Setup"),
    QT_TRANSLATE_NOOP("CaptionTable", "P2P Setup"),
    QT_TRANSLATE_NOOP("CaptionTable", "User ID"),
    QT_TRANSLATE_NOOP("CaptionTable", "Password"),
    QT_TRANSLATE_NOOP("CaptionTable", "Server URL"),
    QT_TRANSLATE_NOOP("CaptionTable", "Get"),
    QT_TRANSLATE_NOOP("CaptionTable", "P2P save ok"),
    QT_TRANSLATE_NOOP("CaptionTable", "P2P save fail"),
};

}  // namespace

// Turns an index into display text in two steps: the index picks the English source from
// kCaptions, and Qt looks that source up in the "CaptionTable" context. The array is positional,
// so its order must match CaptionIndex exactly: kCaptionIpExisted is 9 and picks the tenth entry.
// Inserting a text in one place but not the other would shift each caption after it.
QString Caption(CaptionIndex index) {
    // An enum can carry a cast integer, so both ends are checked before the array is read.
    // kCaptionCount itself is 37, one past the last entry, and gives an empty string too.
    if (index < 0 || index >= kCaptionCount)
        return {};
    // The lookup runs on each call, so a translator installed later takes effect on the next one.
    // The English text is the key, including its double or trailing spaces; changing it loses the
    // match with an existing translation, and the English is then shown.
    return QCoreApplication::translate("CaptionTable", kCaptions[index]);
}
