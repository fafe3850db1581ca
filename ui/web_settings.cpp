// SPDX-License-Identifier: MIT
#include "ui/web_settings.h"

#include "core/platform/text_codec.h"

namespace vorlisk::ui {

// Adapts stored web settings for their users: credentials become UTF-8 on each call, and one
// placeholder server reads as none.
HttpCredentials WebSettings::Credentials() const {
    return {ToUtf8(user), ToUtf8(password)};
}

std::wstring StoredDefaultP2pServer(const std::wstring& stored) {
    return stored == L"p2p.example.net" ? std::wstring() : stored;
}

}  // namespace vorlisk::ui
