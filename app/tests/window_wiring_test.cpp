// SPDX-License-Identifier: MIT
// Where the window's clicks and row-menu choices go: each control with a command and each
// entry of the row menu hands its own command on to the router, and nothing else does. What
// the commands then do is tested in ui/ against the router.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QtTest>
#include <set>
#include <utility>
#include <vector>

#include "app/tests/window_fixtures.h"
#include "app/vorlisk_dlg.h"
#include "ui/dialog_template.h"
#include "ui/row_menu.h"

namespace {

using vorlisk::ui::Command;
using vorlisk::ui::RowAction;
using RowChoice = std::pair<RowAction, int>;

}  // namespace

class WindowWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        commands_.clear();
        row_choices_.clear();
        DialogEnvironment environment;
        environment.local_addresses = [] { return std::vector<uint32_t>{}; };  // no discovery
        environment.profile_path = window_test::ScratchProfilePath();
        environment.take_command = [this](Command command) { commands_.push_back(command); };
        environment.take_row_action = [this](RowAction action, int row) {
            row_choices_.emplace_back(action, row);
        };
        dialog_ = std::make_unique<CVorliskDlg>(environment);
    }
    void cleanup() { dialog_.reset(); }

    // A hidden control is clicked as its signal fires: its wiring holds for when it shows.
    void eachControlsClickRunsItsCommand() {
        for (const vorlisk::ui::TemplateControl& control : vorlisk::ui::DialogTemplate()) {
            if (control.command == Command::kNone)
                continue;
            const QByteArray id = QByteArray::number(control.id);
            auto* button = qobject_cast<QAbstractButton*>(dialog_->Control(control.id));
            QVERIFY2(button, id);
            QVERIFY2(button->isEnabled(), id);
            commands_.clear();
            button->click();
            const std::vector<Command> expected = {control.command};
            QVERIFY2(commands_ == expected, id);
        }
        QVERIFY(row_choices_.empty());
    }

    // Each entry of the menu over a row and beside the rows, in the menu's order; over a row
    // the menu holds every entry of the table.
    void eachRowMenuEntryRunsItsActionOnItsRow_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("over a row") << 1;
        QTest::newRow("beside the rows") << -1;
    }
    void eachRowMenuEntryRunsItsActionOnItsRow() {
        QFETCH(int, row);
        QMenu menu;
        dialog_->FillDeviceListMenu(menu, row);
        const std::vector<vorlisk::ui::RowMenuEntry> entries =
            vorlisk::ui::RowMenuEntries(row >= 0);
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions.size(), static_cast<qsizetype>(entries.size()));
        std::set<RowAction> run;
        for (size_t i = 0; i < entries.size(); ++i) {
            const QByteArray at = QByteArray::number(static_cast<qulonglong>(i));
            QCOMPARE(actions[i]->isSeparator(), !entries[i].caption);
            if (!entries[i].caption)
                continue;
            row_choices_.clear();
            actions[i]->trigger();
            const std::vector<RowChoice> expected = {{entries[i].action, row}};
            QVERIFY2(row_choices_ == expected, at);
            run.insert(entries[i].action);
        }
        QVERIFY(commands_.empty());
        if (row < 0)
            return;
        std::set<RowAction> table;
        for (const vorlisk::ui::RowMenuEntry& entry : vorlisk::ui::RowMenuTable())
            if (entry.caption)
                table.insert(entry.action);
        QVERIFY(run == table);
    }

  private:
    std::vector<Command> commands_;
    std::vector<RowChoice> row_choices_;
    std::unique_ptr<CVorliskDlg> dialog_;
};

QTEST_MAIN(WindowWiringTest)
#include "window_wiring_test.moc"
