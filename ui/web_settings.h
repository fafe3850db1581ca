// SPDX-License-Identifier: MIT
#pragma once
// The operator's settings for the device web interface, as the commands use them. The
// password lives in memory only.
#include <string>

#include "core/webapi/http_client.h"

namespace vorlisk::ui {

struct WebSettings {
    std::wstring user;
    std::wstring password;
    std::wstring default_p2p_server;  // empty: none set
    std::string device_encoding;      // empty: the locale's
    HttpCredentials Credentials() const;
};

// A stored default server as the settings hold it: the placeholder every earlier save wrote
// ("p2p.example.net") counts as none.
std::wstring StoredDefaultP2pServer(const std::wstring& stored);

}  // namespace vorlisk::ui
