// SPDX-License-Identifier: MIT
#pragma once
// The operator's settings for the device web interface, as the commands use them. The
// password lives in memory only.
#include <string>

#include "core/platform/text_codec.h"
#include "core/webapi/firmware_reader.h"
#include "core/webapi/http_client.h"

namespace vorlisk::ui {

struct WebSettings {
    std::wstring user;
    std::wstring password;
    std::wstring default_p2p_server;                   // empty: none set
    std::string device_encoding = kAutomaticEncoding;  // or a character set; empty: the locale's
    size_t uploads_at_once = 1;  // a batch upgrade's uploads that run at the same time
    // Devices asked for their firmware version at the same time.
    size_t firmware_connections = kDefaultFirmwareConnections;
    HttpCredentials Credentials() const;
};

inline constexpr size_t kMaxUploadsAtOnce = 16;
inline constexpr size_t kMaxFirmwareConnections = 64;  // as the CLI's inventory allows

// A stored default server as the settings hold it: the placeholder every earlier save wrote
// ("p2p.example.net") counts as none.
std::wstring StoredDefaultP2pServer(const std::wstring& stored);

}  // namespace vorlisk::ui
