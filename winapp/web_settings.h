// SPDX-License-Identifier: MIT
#pragma once
// The operator's settings for the device web interface and the window's language, kept in the
// profile under the keys the Linux window uses. The password lives in memory only.
#include <string>

#include "core/webapi/http_client.h"
#include "winapp/profile.h"

namespace vorlisk::winapp {

struct WebSettings {
    std::wstring user;
    std::wstring password;  // never written anywhere
    std::wstring default_p2p_server;
    std::wstring device_encoding;  // empty: the system's code page
    std::wstring language;         // "en", "zh_CN"; empty: the system's. Read at start.

    static WebSettings Load(const Profile& profile);
    bool Save(const Profile& profile) const;  // all but the password
    HttpCredentials Credentials() const;
    std::string Encoding() const;
};

}  // namespace vorlisk::winapp
