// SPDX-License-Identifier: MIT
#pragma once
// "Assign addresses" in Qt: the form for start, step, mask, gateway and DNS server, and the
// preview of the plan with its Send and Cancel.
#include <QWidget>

#include "ui/assign_form.h"

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QSpinBox;
class CIpAddressEdit;

// The plan's fields, which "Assign as they come" asks for too.
class CAssignFields {
  public:
    // Adds the rows of the fields to `form`, showing `shown`.
    CAssignFields(QFormLayout& form, const vorlisk::AssignSettings& shown);
    vorlisk::AssignSettings Settings() const;
    CIpAddressEdit* Start() const { return start_; }

  private:
    CIpAddressEdit* start_;
    QSpinBox* step_;
    CIpAddressEdit* mask_;
    CIpAddressEdit* gateway_;
    CIpAddressEdit* dns_;
};

// OK and Cancel that accept and reject `dialog`.
QDialogButtonBox* OkAndCancel(QDialog& dialog);

// An address field named `name` for the tests, showing `address`.
CIpAddressEdit* AddressField(const char* name, uint32_t address);

class CQtAssignForm : public vorlisk::ui::AssignForm {
  public:
    explicit CQtAssignForm(QWidget* parent) : parent_(parent) {}

    std::optional<vorlisk::AssignSettings> AskSettings(
        const vorlisk::AssignSettings& shown) override;
    bool ConfirmPlan(const vorlisk::ui::AssignPreview& preview) override;

  private:
    QWidget* parent_;
};
