// SPDX-License-Identifier: MIT
#pragma once
// The window logic's operator in Qt: message boxes titled with the application name, the
// status line and busy work behind the progress dialog.
#include <QWidget>
#include <functional>

#include "ui/operator.h"

class CQtOperator : public vorlisk::ui::Operator {
  public:
    // `set_status` shows a text in the window's status line.
    CQtOperator(QWidget* parent, std::function<void(const QString&)> set_status);

    void Tell(const std::wstring& text, vorlisk::ui::Icon icon) override;
    bool Confirm(const std::wstring& text, vorlisk::ui::Icon icon) override;
    void SetStatus(const std::wstring& text) override;
    void RunBusy(const std::wstring& label, const vorlisk::ui::BusyOptions& options,
                 vorlisk::ui::TaskControl& control, const std::function<void()>& work) override;
    void Post(std::function<void()> call) override;

  private:
    QWidget* parent_;
    std::function<void(const QString&)> set_status_;
};
