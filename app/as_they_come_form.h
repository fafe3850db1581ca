// SPDX-License-Identifier: MIT
#pragma once
// "Assign as they come" in Qt: the form for the factory address and the plan, and the running
// list beside the window of what the loop waits for and each device done.
#include <QDialog>
#include <memory>

#include "ui/as_they_come_form.h"

class QLabel;
class QListWidget;

// The running list; its signals tell whoever watches (a test) what it shows.
class CAsTheyComeList : public QDialog {
    Q_OBJECT

  public:
    explicit CAsTheyComeList(QWidget* parent);
    void ShowWaiting(const QString& text);
    void AddDone(const QString& text);

  signals:
    void WaitingChanged(const QString& text);
    void DeviceDone(const QString& text);

  private:
    QLabel* waiting_;
    QListWidget* done_;
};

class CQtAsTheyComeForm : public vorlisk::ui::AsTheyComeForm {
  public:
    explicit CQtAsTheyComeForm(QWidget* parent);
    ~CQtAsTheyComeForm() override;

    std::optional<vorlisk::ui::AsTheyComePlan> AskPlan(
        const vorlisk::ui::AsTheyComePlan& shown) override;
    void ShowWaiting(const std::wstring& text) override;
    void ShowDone(const vorlisk::ui::AsTheyComeDone& done) override;

  private:
    CAsTheyComeList& List();

    QWidget* parent_;
    std::unique_ptr<CAsTheyComeList> list_;  // shown from the first turn on
};
