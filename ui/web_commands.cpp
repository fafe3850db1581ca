// SPDX-License-Identifier: MIT
// The window's commands of the device web interface: firmware version, P2P settings, web
// pages and the hand-off to the client program.
#include <memory>
#include <utility>

#include "core/discovery/dotted_address.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "core/webapi/client_handoff.h"
#include "core/webapi/device_target.h"
#include "core/webapi/firmware_query.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/query_result.h"
#include "core/webapi/web_page.h"
#include "ui/text_format.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

// Runs queries against the selected device's web interface, opens device pages and posts device
// addresses to another window. The query commands work on the first selected row: they copy it,
// build a target and a client, run the request inside RunBusy, then update fields and status line.
// The fields and fields_device_ are set by the same commands, so the texts can be matched to the
// device they belong to. Opening pages and the hand-off take the whole selection instead. With
// nothing selected, the query commands return at once without touching the fields.
DeviceTarget TargetOf(const DeviceRef& device) {
    return TargetFromRow(device.ip, device.http_port);
}

// The device's address as the status line shows it: escaped, a device text.
std::wstring HostText(const DeviceTarget& target) {
    return FromUtf8(TerminalSafe(FromUtf8(target.host)));
}

// "what of 10.0.0.5: outcome" for the status line.
std::wstring QueryOutcome(const Catalogue& texts, const std::wstring& what,
                          const DeviceTarget& target, QueryStatus status) {
    const std::wstring host = HostText(target);
    if (status == QueryStatus::kOk)
        return Format(texts.Text(TextId::kValueRead), {what, host});
    return Format(texts.Text(TextId::kValueNotRead),
                  {what, host, texts.Core(DescribeQueryStatus(status))});
}

// A value the device sent longer than the field keeps is said to be cut.
std::wstring CutNoted(const Catalogue& texts, const std::wstring& outcome, bool cut) {
    if (!cut)
        return outcome;
    return Format(texts.Text(TextId::kValueCut), {outcome, Number(kMaxAnswerValueChars)});
}

}  // namespace

std::optional<DeviceRef> WindowCommands::FirstSelected() {
    const std::vector<DeviceRef> rows = view_.SelectedDevices();
    if (rows.empty())
        return std::nullopt;
    DeviceRef device = rows.front();
    if (!UseNewAddress(device))
        return std::nullopt;
    return device;
}

void WindowCommands::FieldsReadFor(const DeviceRef& device) {
    fields_device_ = device;
}

// Empties the fields and forgets their device in one go; doing only one would leave texts without
// an owner or an owner without texts.
void WindowCommands::ClearDeviceFields() {
    for (DialogControlId id :
         {IDC_FIRMWARE_VERSION, IDC_P2P_USER_ID, IDC_P2P_PASSWORD, IDC_P2P_SERVER})
        view_.SetFieldText(id, {});
    fields_device_.reset();
}

CHttpClient WindowCommands::CancellableClient(const TaskControl& control) const {
    CHttpClient client(settings_.Credentials());
    client.SetStopCheck([&control] { return control.Cancelled(); });
    return client;
}

void WindowCommands::ReadFirmwareVersion() {
    const auto device = FirstSelected();
    if (!device)
        return;
    const DeviceTarget target = TargetOf(*device);
    const std::wstring host = HostText(target);
    const auto result = RunNow(Format(texts_.Text(TextId::kReadingFirmware), {host}),
                               [&](TaskControl& control) {
                                   return QueryFirmwareVersion(CancellableClient(control), target,
                                                               settings_.device_encoding);
                               },
                               {.cancellable = true});
    if (result.status == QueryStatus::kCancelled) {
        operator_.SetStatus(Format(texts_.Text(TextId::kReadCancelled), {host}));
        return;
    }
    view_.SetFieldText(IDC_FIRMWARE_VERSION, result.version);
    FieldsReadFor(*device);
    operator_.SetStatus(CutNoted(
        texts_, QueryOutcome(texts_, texts_.Text(TextId::kMenuFirmware), target, result.status),
        result.cut));
}

void WindowCommands::ReadP2pSettings() {
    const auto device = FirstSelected();
    if (!device)
        return;
    const DeviceTarget target = TargetOf(*device);
    const std::wstring host = HostText(target);
    const auto result =
        RunNow(Format(texts_.Text(TextId::kReadingP2p), {host}),
               [&](TaskControl& control) {
                   return vorlisk::ReadP2pSettings(CancellableClient(control), target,
                                                   settings_.device_encoding);
               },
               {.cancellable = true});
    if (result.id_status == QueryStatus::kCancelled ||
        result.server_status == QueryStatus::kCancelled) {
        operator_.SetStatus(Format(texts_.Text(TextId::kReadCancelled), {host}));
        return;
    }
    view_.SetFieldText(IDC_P2P_USER_ID, result.user_id);
    if (result.password)
        view_.SetFieldText(IDC_P2P_PASSWORD, *result.password);
    view_.SetFieldText(IDC_P2P_SERVER, result.server);
    FieldsReadFor(*device);
    operator_.SetStatus(
        CutNoted(texts_,
                 QueryOutcome(texts_, texts_.Text(TextId::kP2pSettings), target,
                              result.id_status != QueryStatus::kOk ? result.id_status
                                                                   : result.server_status),
                 result.cut));
}

void WindowCommands::SaveP2pSettings() {
    const auto device = FirstSelected();
    if (!device)
        return;
    const DeviceTarget target = TargetOf(*device);
    const std::wstring host = HostText(target);
    const P2pFields fields{view_.FieldText(IDC_P2P_USER_ID), view_.FieldText(IDC_P2P_PASSWORD),
                           view_.FieldText(IDC_P2P_SERVER)};
    const std::wstring& default_server = settings_.default_p2p_server;
    const std::string& encoding = settings_.device_encoding;
    P2pSavePlan plan = PlanP2pSave(fields, default_server, encoding);
    if (plan.refusal == P2pSaveRefusal::kNoServer) {
        // No server given and no default: the device's own is sent back unchanged.
        const P2pServerResolution current =
            RunNow(Format(texts_.Text(TextId::kReadingP2pServer), {host}),
                   [&](TaskControl& control) {
                       return ResolveP2pServer(CancellableClient(control), target, fields,
                                               default_server, encoding);
                   },
                   {.cancellable = true});
        if (current.status == QueryStatus::kCancelled) {
            operator_.SetStatus(Format(texts_.Text(TextId::kP2pSaveCancelled), {host}));
            return;
        }
        if (current.status != QueryStatus::kOk) {
            operator_.SetStatus(
                QueryOutcome(texts_, texts_.Text(TextId::kP2pSettings), target, current.status));
            operator_.Tell(
                texts_.Text(TextId::kNotSaved) + texts_.Core(DescribeQueryStatus(current.status)),
                Icon::kWarning);
            return;
        }
        plan = PlanP2pSave(current.fields, default_server, encoding);
    }
    if (plan.refusal != P2pSaveRefusal::kNone) {
        operator_.Tell(
            texts_.Text(TextId::kNotSaved) + texts_.Core(DescribeP2pSaveRefusal(plan.refusal)),
            Icon::kWarning);
        return;
    }
    view_.SetFieldText(IDC_P2P_USER_ID, plan.shown.user_id);
    view_.SetFieldText(IDC_P2P_PASSWORD, plan.shown.password);
    view_.SetFieldText(IDC_P2P_SERVER, plan.shown.server);
    FieldsReadFor(*device);
    const auto result = RunNow(Format(texts_.Text(TextId::kSavingP2p), {host}),
                               [&](TaskControl& control) {
                                   return vorlisk::SaveP2pSettings(CancellableClient(control),
                                                                   target, plan, encoding);
                               },
                               {.cancellable = true});
    if (result.status == QueryStatus::kCancelled) {
        operator_.SetStatus(result.request_sent
                                ? texts_.Text(TextId::kP2pSaveMayHaveTaken)
                                : Format(texts_.Text(TextId::kP2pSaveCancelled), {host}));
        return;
    }
    if (result.status == QueryStatus::kRequestTooLong) {
        operator_.Tell(
            texts_.Text(TextId::kNotSaved) + texts_.Core(DescribeQueryStatus(result.status)),
            Icon::kWarning);
        return;
    }
    const std::wstring outcome =
        texts_.Text(result.saved ? TextId::kP2pSaveOk : TextId::kP2pSaveFail);
    // The status line says why a save failed (an answer cut off, say); the message box keeps
    // the plain outcome.
    const std::wstring reason =
        result.status == QueryStatus::kOk
            ? std::wstring()
            : L" (" + texts_.Core(DescribeQueryStatus(result.status)) + L")";
    operator_.SetStatus(host + L": " + outcome + reason);
    operator_.Tell(outcome, Icon::kInformation);
}

void WindowCommands::OpenWebPage(const DeviceRef& device) {
    OpenWebPages({device});
}

void WindowCommands::OpenSelectedWebPages() {
    OpenWebPages(view_.SelectedDevices());
}

void WindowCommands::OpenWebPages(const std::vector<DeviceRef>& devices) {
    // However many pages of one command fail, one message box says so.
    const auto told = std::make_shared<bool>(false);
    for (DeviceRef device : devices) {
        if (!UseNewAddress(device))
            continue;
        // Device texts go into the address only after they proved to be an address and a port.
        const auto address = WebPageAddress(device.ip, device.http_port);
        if (!address) {
            operator_.SetStatus(texts_.Text(TextId::kNoWebPage));
            continue;
        }
        services_.OpenWebAddress(*address, [this, told, shown = FromUtf8(*address)] {
            const std::wstring text = Format(texts_.Text(TextId::kWebPageNotOpened), {shown});
            operator_.SetStatus(text);
            if (!std::exchange(*told, true))
                operator_.Tell(text, Icon::kWarning);
        });
    }
}

void WindowCommands::HandOffSelected() {
    const std::vector<DeviceRef> devices = view_.SelectedDevices();
    if (devices.empty()) {
        operator_.SetStatus(texts_.Text(TextId::kNothingToSend));
        return;
    }
    // Read anew at each hand-off, off the window's thread: the window keeps painting whatever
    // config.ini turns out to be.
    const std::wstring title =
        RunBusy(operator_, texts_.Text(TextId::kReadingClientTitle), [this](TaskControl&) {
            return context_.client_title ? context_.client_title()
                                         : ReadClientWindowTitle(context_.client_config_path);
        });
    std::vector<ClientMessage> messages;
    for (const DeviceRef& device : devices)
        messages.push_back(
            {kClientHandoffMessage, ParseDottedAddress(std::wstring_view(device.ip)), device.tag});
    if (!services_.PostToWindow(title, messages)) {
        operator_.SetStatus(Format(texts_.Text(TextId::kNoClientWindow), {title}));
        return;
    }
    operator_.SetStatus(messages.size() == 1
                            ? Format(texts_.Text(TextId::kOneSentToClient), {title})
                            : Format(texts_.Text(TextId::kSentToClient),
                                     {Number(static_cast<long long>(messages.size())), title}));
}

}  // namespace vorlisk::ui
