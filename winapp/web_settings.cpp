// SPDX-License-Identifier: MIT
#include "winapp/web_settings.h"

#include "core/platform/text_codec.h"
#include "core/webapi/p2p_settings.h"
#include "core/platform/trace.h"

namespace vorlisk::winapp {
namespace {

// Moves the settings between the profile and memory, and hands them to the web code as UTF-8. Load
// supplies defaults and clears an encoding that is not known, so that Encoding returns a known
// name or an empty string until the field is changed.
constexpr const wchar_t* kDefaultUser = L"admin";
constexpr const wchar_t* kDefaultPassword = L"admin";

}  // namespace

WebSettings WebSettings::Load(const Profile& profile) {
    WebSettings settings;
    settings.user = profile.Read(L"web", L"HttpUser", kDefaultUser);
    // Not read from the profile, since Save has no key for it: a password typed in one run is gone
    // in the next.
    settings.password = kDefaultPassword;
    settings.default_p2p_server = profile.Read(L"web", L"DefaultP2pServer", kDefaultP2pServer);
    settings.device_encoding = profile.Read(L"web", L"DeviceEncoding");
    // An unknown encoding would decode every device text to nothing.
    if (!IsKnownEncoding(ToUtf8(settings.device_encoding))) {
        Trace("the saved device text encoding is not known here; using the system's");
        settings.device_encoding.clear();
    }
    settings.language = profile.Read(L"ui", L"Language");
    return settings;
}

bool WebSettings::Save(const Profile& profile) const {
    // The first failed write stops the rest, so after false the earlier keys may hold new values
    // and the later ones old.
    return profile.Write(L"web", L"HttpUser", user) &&
           profile.Write(L"web", L"DefaultP2pServer", default_p2p_server) &&
           profile.Write(L"web", L"DeviceEncoding", device_encoding) &&
           profile.Write(L"ui", L"Language", language);
}

HttpCredentials WebSettings::Credentials() const {
    return {ToUtf8(user), ToUtf8(password)};
}

std::string WebSettings::Encoding() const {
    return ToUtf8(device_encoding);
}

}  // namespace vorlisk::winapp
