// SPDX-License-Identifier: MIT
#pragma once
// A scripted operator and a window of plain fields, for the commands' flow tests.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/discovery/dotted_address.h"
#include "ui/firmware_column.h"
#include "ui/operator.h"
#include "ui/window_view.h"

namespace vorlisk::ui {

// Answers questions from a script (OK when it runs out), keeps every text and runs busy work
// on the calling thread; calls posted to the window run once the busy work has ended, as a
// window's loop would run them after the work's own turn.
class ScriptedOperator : public Operator {
  public:
    std::deque<bool> answers;
    std::vector<std::wstring> told;
    std::vector<std::wstring> asked;
    std::wstring status;
    std::vector<std::wstring> status_while_busy;  // the status line as each busy work began
    BusyOptions last_options;
    int overall_permille = -1;
    std::vector<std::wstring> busy_labels;
    // From this busy work on (counted from 1), the operator has pressed Cancel before it runs.
    size_t cancel_from_busy = 0;
    // The busy work's control while it runs: a test's peer presses Cancel through it.
    std::atomic<TaskControl*> running{nullptr};

    void Tell(const std::wstring& text, Icon) override { told.push_back(text); }
    bool Confirm(const std::wstring& text, Icon) override {
        asked.push_back(text);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetStatus(const std::wstring& text) override { status = text; }
    void RunBusy(const std::wstring& label, const BusyOptions& options, TaskControl& control,
                 const std::function<void()>& work) override {
        last_options = options;
        busy_labels.push_back(label);
        status_while_busy.push_back(status);
        running = &control;
        if (cancel_from_busy != 0 && busy_labels.size() >= cancel_from_busy)
            control.Cancel();
        work();
        running = nullptr;
        overall_permille = control.OverallPermille();
        RunPosted();
    }
    void Post(std::function<void()> call) override {
        const std::lock_guard lock(posted_mutex_);
        posted_.push_back(std::move(call));
    }
    size_t PostedCount() {
        const std::lock_guard lock(posted_mutex_);
        return posted_.size();
    }
    void RunPosted() {
        std::vector<std::function<void()>> calls;
        {
            const std::lock_guard lock(posted_mutex_);
            calls.swap(posted_);
        }
        for (const auto& call : calls) call();
    }

  private:
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
};

class FakeWindow : public WindowView, public WindowServices {
  public:
    ModifySettings fields{0, 0, ParseDottedAddress(std::string_view("255.255.255.0")), 0, 0};
    std::map<DialogControlId, std::wstring> texts;
    std::vector<DeviceRef> selected;
    std::optional<std::wstring> package;
    std::wstring posted_title;
    std::vector<ClientMessage> posted;
    bool client_open = true;                        // whether a window of the posted title is open
    std::map<std::wstring, FirmwareCell> firmware;  // by MAC, as ShowFirmware got them
    std::vector<AddressChange> followed;            // every FollowAddressChanges, in order
    int firmware_column_scrolls = 0;
    std::vector<std::string> opened;       // every web address asked to open
    std::set<std::string> no_browser_for;  // addresses no browser takes
    bool fail_later = false;               // their failure comes after the command returned
    std::vector<std::function<void()>> late_failures;

    ModifySettings AddressFields() const override { return fields; }
    void SetAddressFields(const ModifySettings& value) override { fields = value; }
    void EnableStaticAddressFields(bool enabled) override { fields.write_static = enabled; }
    std::wstring FieldText(DialogControlId id) const override {
        const auto found = texts.find(id);
        return found == texts.end() ? std::wstring() : found->second;
    }
    void SetFieldText(DialogControlId id, const std::wstring& text) override { texts[id] = text; }
    void HideControl(DialogControlId) override {}
    std::vector<DeviceRef> SelectedDevices() const override { return selected; }
    void ShowFirmware(const std::wstring& mac, const FirmwareCell& cell) override {
        firmware[mac] = cell;
    }
    void FollowAddressChanges(std::span<const AddressChange> changes) override {
        followed.insert(followed.end(), changes.begin(), changes.end());
    }
    void ScrollFirmwareColumnIntoView() override { ++firmware_column_scrolls; }
    void OpenWebAddress(const std::string& address, std::function<void()> failed) override {
        opened.push_back(address);
        if (!no_browser_for.contains(address))
            return;
        if (fail_later)
            late_failures.push_back(std::move(failed));
        else
            failed();
    }
    std::optional<std::wstring> ChoosePackageFile() override { return package; }
    bool PostToWindow(const std::wstring& title,
                      const std::vector<ClientMessage>& messages) override {
        posted_title = title;
        if (client_open)
            posted = messages;
        return client_open;
    }
};

}  // namespace vorlisk::ui
