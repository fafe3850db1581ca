// SPDX-License-Identifier: MIT
#pragma once
// What "Assign as they come" asks of the front end: a form for the factory address and the
// plan, and the running list of the devices done with what the loop waits for. Each front end
// draws them its own way; tests script them. Called on the window's thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "core/discovery/address_plan.h"

namespace vorlisk::ui {

struct AsTheyComePlan {
    uint32_t factory_ip = 0;
    AssignSettings settings;
};

// One device done, texts in the operator's language.
struct AsTheyComeDone {
    std::wstring mac;
    std::wstring new_ip;
    bool confirmed = false;  // seen answering at its new address with its MAC
    std::wstring text;       // "MAC → address: confirmed" or "… not confirmed"
};

class AsTheyComeForm {
  public:
    virtual ~AsTheyComeForm() = default;
    // Asks for the factory address, start, step, mask, gateway and DNS server, showing `shown`
    // first; nullopt on Cancel.
    virtual std::optional<AsTheyComePlan> AskPlan(const AsTheyComePlan& shown) = 0;
    // What the loop waits for now (the next device, or one of several to be taken away).
    virtual void ShowWaiting(const std::wstring& text) = 0;
    // Adds a device to the running list.
    virtual void ShowDone(const AsTheyComeDone& done) = 0;
};

}  // namespace vorlisk::ui
