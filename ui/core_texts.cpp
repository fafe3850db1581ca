// SPDX-License-Identifier: MIT
// The core's English operator texts that reach the operator through the window. The core owns
// them; this list names them for the translation tools, and a test checks none is missing.
#include "ui/texts.h"

namespace vorlisk::ui {

const std::vector<const char*>& CoreTexts() {
    static const std::vector<const char*> texts = {
        VK_TEXT("CoreText", "The upgrade file upload successful, equipment upgrading ... ...")
            .english,
        VK_TEXT("CoreText", "The upgrade file transfer failed \uFF01 ").english,
        VK_TEXT("CoreText", "Network anomaly,the upgrade file transfer failed \uFF01").english,
        VK_TEXT("CoreText", "not started (cancelled)").english,
        VK_TEXT("CoreText", "upload complete").english,
        VK_TEXT("CoreText", "the device reports a failed transfer").english,
        VK_TEXT("CoreText", "the package file cannot be read").english,
        VK_TEXT("CoreText", "the package file is empty").english,
        VK_TEXT("CoreText", "the package is 2 GiB or larger").english,
        VK_TEXT("CoreText", "the package file changed while it was sent").english,
        VK_TEXT("CoreText", "the address cannot be resolved").english,
        VK_TEXT("CoreText", "no socket could be opened").english,
        VK_TEXT("CoreText", "no connection").english,
        VK_TEXT("CoreText", "the device did not answer the upgrade command").english,
        VK_TEXT("CoreText", "the connection broke during the upload").english,
        VK_TEXT("CoreText", "cancelled").english,
        VK_TEXT("CoreText", "cancelled during the upload").english,
        VK_TEXT("CoreText", "no completion code from the device").english,
        VK_TEXT("CoreText", "Warnning!! This IP address is  existed!").english,
        VK_TEXT("CoreText", "This IP address is available!").english,
        VK_TEXT("CoreText", "This IP address could not be checked: ").english,
        VK_TEXT("CoreText", "The P2P user ID must not contain \":\".").english,
        VK_TEXT("CoreText", "The P2P user ID is longer than 31 bytes.").english,
        VK_TEXT("CoreText", "The P2P password is longer than 31 bytes.").english,
        VK_TEXT("CoreText", "The P2P server address is longer than 63 bytes.").english,
        VK_TEXT("CoreText", "The P2P settings are too long for one request.").english,
        VK_TEXT("CoreText", "A P2P value holds a character the device text encoding cannot carry.")
            .english,
        VK_TEXT("CoreText",
                "A P2P value holds a character other than ASCII and the device text encoding is "
                "Automatic: choose the device's encoding to write it.")
            .english,
        VK_TEXT("CoreText", "the device's IP address is not a dotted IPv4 address").english,
        VK_TEXT("CoreText", "the device cannot be reached (connection refused or no route)")
            .english,
        VK_TEXT("CoreText", "the device did not answer in time").english,
        VK_TEXT("CoreText", "the device closed the connection without an answer").english,
        VK_TEXT("CoreText", "the device refused the HTTP user name or password").english,
        VK_TEXT("CoreText", "the device's answer does not hold the value").english,
        VK_TEXT("CoreText", "the request is too long for the device").english,
        VK_TEXT("CoreText",
                "No P2P server was given, no default server is set and the device reports none.")
            .english,
        // The address rules, named where the window refuses an address.
        VK_TEXT("CoreText", "the new address may not end in .0 or .255").english,
        VK_TEXT("CoreText", "the new address may not start with 0").english,
        VK_TEXT("CoreText", "the new address may not start with 127 (loopback)").english,
        VK_TEXT("CoreText", "the new address may not start with 224 or above (multicast, reserved)")
            .english,
        VK_TEXT("CoreText", "the subnet mask may not be 0.0.0.0").english,
        VK_TEXT("CoreText",
                "the subnet mask must be ones followed by zeros (such as 255.255.255.0)")
            .english,
        VK_TEXT("CoreText", "the subnet mask may not be shorter than /8 (255.0.0.0)").english,
        VK_TEXT("CoreText", "the subnet mask may not be longer than /30 (255.255.255.252)").english,
        VK_TEXT("CoreText", "the new address may not be the network address of its subnet").english,
        VK_TEXT("CoreText", "the new address may not be the broadcast address of its subnet")
            .english,
        VK_TEXT("CoreText",
                "give a gateway: the default one (last octet 1) is the new address itself")
            .english,
        VK_TEXT("CoreText", "the gateway may not be the new address itself").english,
        VK_TEXT("CoreText", "the gateway may not be a multicast address (224 to 239)").english,
        VK_TEXT("CoreText", "the gateway may not be the broadcast address 255.255.255.255").english,
        VK_TEXT("CoreText",
                "the gateway may not be the network address of the new address's subnet")
            .english,
        VK_TEXT("CoreText",
                "the gateway may not be the broadcast address of the new address's subnet")
            .english,
        VK_TEXT("CoreText", "the DNS server may not start with 0").english,
        VK_TEXT("CoreText", "the DNS server may not start with 127 (loopback)").english,
        VK_TEXT("CoreText", "the DNS server may not be a multicast address (224 to 239)").english,
        VK_TEXT("CoreText", "the DNS server may not be the broadcast address 255.255.255.255")
            .english,
        VK_TEXT("CoreText", "the device's answer ended early").english,
        VK_TEXT("CoreText", "the device's answer is too long").english,
        VK_TEXT("CoreText", "the HTTP user name holds a control character (such as a line break)")
            .english,
    };
    return texts;
}

}  // namespace vorlisk::ui
