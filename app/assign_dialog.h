// SPDX-License-Identifier: MIT
#pragma once
// "Assign addresses" in Qt: the form for start, step, mask, gateway and DNS server, and the
// preview of the plan with its Send and Cancel.
#include <QWidget>

#include "ui/assign_form.h"

class CQtAssignForm : public vorlisk::ui::AssignForm {
  public:
    explicit CQtAssignForm(QWidget* parent) : parent_(parent) {}

    std::optional<vorlisk::AssignSettings> AskSettings(
        const vorlisk::AssignSettings& shown) override;
    bool ConfirmPlan(const vorlisk::ui::AssignPreview& preview) override;

  private:
    QWidget* parent_;
};
