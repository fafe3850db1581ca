// SPDX-License-Identifier: MIT
#pragma once
// What "Assign addresses" asks of the front end: a form for the plan's inputs and a preview
// of the plan to confirm. Each front end draws them its own way; tests script them.
#include <optional>
#include <string>
#include <vector>

#include "core/discovery/address_plan.h"

namespace vorlisk::ui {

// One device of the plan as the preview shows it, texts in the operator's language.
struct AssignPreviewRow {
    std::wstring mac;
    std::wstring old_ip;
    std::wstring new_ip;  // empty for a device left out
    std::wstring note;    // why it is left out; empty otherwise
};

struct AssignPreview {
    std::vector<AssignPreviewRow> rows;  // in list order
    std::vector<std::wstring> passed;    // addresses passed over, each with why
    std::wstring summary;
};

class AssignForm {
  public:
    virtual ~AssignForm() = default;
    // Asks for start, step, mask, gateway and DNS server, showing `shown` first (a gateway or
    // DNS server of 0 shows empty: the start with last octet 1); nullopt on Cancel.
    virtual std::optional<AssignSettings> AskSettings(const AssignSettings& shown) = 0;
    // Shows the plan; true when the operator sends it.
    virtual bool ConfirmPlan(const AssignPreview& preview) = 0;
};

}  // namespace vorlisk::ui
