// SPDX-License-Identifier: MIT
// The window's construction, layout, captions, drawing and dragging.
#include "app/vorlisk_dlg.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSizeGrip>
#include <QStyle>
#include <QWindow>

#include "app/qt_ui.h"
#include "app/skin_pictures.h"
#include "app/skinned_canvas.h"
#include "app/window_profile.h"
#include "controls/bit_button_vx.h"
#include "controls/color_static.h"
#include "controls/filter_edit.h"
#include "controls/ip_address_edit.h"
#include "controls/qt_profile_store.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/local_addresses.h"
#include "ui/columns.h"
#include "ui/dialog_template.h"

using namespace vorlisk::ui;

namespace {

// The top band of the picture, by which the window is dragged.
constexpr int kDragBandHeight = 26;
constexpr int kTitlePixelHeight = 14;

// The QSettings object is built only to ask Qt where the per-user INI file lies. No key is read or
// written here, and the temporary ends with the statement.
QString DefaultProfilePath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "vorlisk", "vorlisk").fileName();
}

// Plain text format makes a caption with angle brackets or ampersand entities show as typed
// instead of being taken for rich text. The black is set in the label's own palette, so a desktop
// theme with light text doesn't change it.
QLabel* NewStaticText(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    return label;
}

// White on the bottom band, like the title on the top one.
QLabel* NewStatusLine(QWidget* parent) {
    // Starting from NewStaticText keeps the plain text format, which matters for status lines
    // built at run time. Only the black is then replaced.
    QLabel* label = NewStaticText(parent, QString());
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* NewPushButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);  // Enter always searches
    return button;
}

}  // namespace

CVorliskDlg::CVorliskDlg(DialogEnvironment environment, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint),
      environment_(std::move(environment)),
      settings_(LoadWindowSettings()),
      device_encoding_(settings_.web.device_encoding),
      operator_(this, [this](const QString& text) { SetStatus(text); }) {
    if (environment_.profile_path.isEmpty())
        environment_.profile_path = DefaultProfilePath();
    // The dialog's font is rarely installed here; these have its width, so captions fit.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed")});
    QFont dialog_font(QStringLiteral("MS Sans Serif"));
    // 10 px rather than 8 points (11 px): the substitutes are wider than the original, and at
    // 11 px "Firmware Version" no longer fits its label.
    dialog_font.setPixelSize(10);
    setFont(dialog_font);
    setWindowIcon(ApplicationIcon());
    setWindowTitle(Tr(vorlisk::ui::TextId::kTitle));

    CreateContentArea();
    CreateControls();
    SetCaptions();
    SetUpDeviceList();
    SizeToProfile();
    ConnectHandlers();
    ListenForWindowMessages();
    if (environment_.print_row_timing)
        WatchEventLoop();

    session_ = std::make_unique<vorlisk::ui::SearchSession>(
        environment_.local_addresses
            ? environment_.local_addresses
            : vorlisk::InterfaceSocketSet::AddressSource(&vorlisk::LocalIpv4Addresses),
        device_encoding_, QtCatalogue(), device_list_->Rows(),
        static_cast<vorlisk::ui::SearchSession::Window&>(*this));
    commands_ = std::make_unique<WindowCommands>(
        *this, operator_, *this, QtCatalogue(),
        CommandContext{session_->Sockets(), environment_.targets, environment_.probe,
                       environment_.client_config_path.toStdString(),
                       [this] { return Networks(); }});
    commands_->Settings() = settings_.web;
    router_ = std::make_unique<vorlisk::ui::CommandRouter>(
        *commands_, device_list_->Rows(), static_cast<vorlisk::ui::WindowActions&>(*this),
        operator_, QtCatalogue());
    SetUpAutoRefresh();
    session_->StartReceiver();

    QFont title_font(QString::fromUtf16(u"\u5B8B\u4F53"));
    title_font.setPixelSize(kTitlePixelHeight);
    title_->setFont(title_font);
    title_->SetTextColour(0xFFFFFF);
    close_button_->SetBitmaps(CloseNormalPicture(), ClosePressedPicture(), CloseHoverPicture());
}

CVorliskDlg::~CVorliskDlg() {
    ShutDown();
    // A browser start still running ends with the window; its outcome has no one to tell.
    for (QProcess* handler : findChildren<QProcess*>()) handler->disconnect();
}

// Registers a control under its template identifier and hands it back with its own type, so the
// caller can store it in a typed member in the same expression. Identifier 0 isn't registered, so
// Control(0) gives nullptr. A repeated identifier would replace the earlier entry.
template <typename Widget>
Widget* CVorliskDlg::Add(int id, Widget* widget) {
    if (id != 0)
        controls_.insert(id, widget);
    return widget;
}

// Below the template size the content scrolls; above it, it grows with the window. The close
// button and the size grip sit on the window itself, so they stay in its corners.
void CVorliskDlg::CreateContentArea() {
    content_area_ = new QScrollArea(this);
    content_area_->setFrameShape(QFrame::NoFrame);
    // The canvas follows the viewport's size but stops shrinking at its minimum, the template size
    // set below. From there on the scroll area shows scroll bars.
    content_area_->setWidgetResizable(true);
    canvas_ = new CSkinnedCanvas;
    canvas_->setMinimumSize(TemplatePixels());
    content_area_->setWidget(canvas_);
    content_area_->viewport()->setAutoFillBackground(false);
    // Layout follows the canvas rather than the window, because scroll bars can make the viewport
    // smaller than the window.
    connect(canvas_, &CSkinnedCanvas::Resized, this, &CVorliskDlg::LayOutContent);
    size_grip_ = new QSizeGrip(this);
}

// Builds one widget per template entry, places it at its template size and remembers it for later
// layout. Creation order is also Qt's default Tab order, so reordering the template changes how
// Tab moves.
void CVorliskDlg::CreateControls() {
    for (const TemplateControl& control : DialogTemplate()) {
        const QString caption =
            control.caption ? Tr(*control.caption) : QString::fromUtf16(control.template_caption);
        // Each control kind has to set this in the switch, since the geometry call after it uses
        // the pointer without a check. A new kind therefore needs its own case.
        QWidget* widget = nullptr;
        switch (control.kind) {
            case ControlKind::kPushButton:
                widget = Add(control.id, NewPushButton(canvas_, caption));
                break;
            case ControlKind::kAddressEntry:
                widget = Add(control.id, new CIpAddressEdit(canvas_));
                break;
            case ControlKind::kDeviceList:
                widget = device_list_ = Add(control.id, new CSortListCtrl(canvas_));
                break;
            case ControlKind::kStaticText:
                widget = Add(control.id, NewStaticText(canvas_, caption));
                break;
            case ControlKind::kTitleLabel:
                widget = title_ = Add(control.id, new CColorStatic(canvas_));
                title_->setText(caption);
                break;
            case ControlKind::kCheckBox:
                widget = use_dhcp_ = Add(control.id, new QCheckBox(caption, canvas_));
                break;
            case ControlKind::kEdit:
            case ControlKind::kPasswordEdit: {
                auto* edit = Add(control.id, new QLineEdit(canvas_));
                if (control.kind == ControlKind::kPasswordEdit)
                    edit->setEchoMode(QLineEdit::Password);
                widget = edit;
                break;
            }
            case ControlKind::kCloseButton:
                // Its parent is the window, not the canvas, so its geometry is in window
                // coordinates. That is why resizeEvent places it and LayOutContent leaves it out.
                widget = close_button_ = Add(control.id, new CBitButtonVx(this));
                close_button_->setText(caption);
                break;
            case ControlKind::kFilterEdit:
                widget = filter_ = Add(control.id, new CFilterEdit(canvas_));
                filter_->setPlaceholderText(Tr(TextId::kFilterPlaceholder));
                break;
            case ControlKind::kStatusLine:
                widget = status_ = Add(control.id, NewStatusLine(canvas_));
                break;
        }
        widget->setGeometry(ToQRect(DialogUnitsToPixels(control.units)));
        // A child hidden explicitly stays hidden when the window is shown later. For the others
        // this only marks them to appear together with the window.
        widget->setVisible(!control.hidden);
        // Stores a pointer to the template entry, not a copy, so DialogTemplate() must return
        // storage that lasts as long as the window.
        placed_controls_.emplace_back(widget, &control);
    }
    // The close button and grip are siblings of the content area, which resizeEvent stretches over
    // the whole window. They have to lie above it to be seen and clicked.
    close_button_->raise();
    size_grip_->raise();
    // These casts aren't checked at run time: the template must give each of these identifiers the
    // matching control kind. An identifier missing from the template would leave a null member.
    old_ip_ = static_cast<CIpAddressEdit*>(Control(IDC_OLD_IP));
    new_ip_ = static_cast<CIpAddressEdit*>(Control(IDC_NEW_IP));
    subnet_mask_ = static_cast<CIpAddressEdit*>(Control(IDC_SUBNET_MASK));
    gateway_ = static_cast<CIpAddressEdit*>(Control(IDC_GATEWAY));
    dns_ = static_cast<CIpAddressEdit*>(Control(IDC_DNS));
    package_path_ = static_cast<QLineEdit*>(Control(IDC_PACKAGE_PATH));
    firmware_version_ = static_cast<QLineEdit*>(Control(IDC_FIRMWARE_VERSION));
    p2p_user_id_ = static_cast<QLineEdit*>(Control(IDC_P2P_USER_ID));
    p2p_password_ = static_cast<QLineEdit*>(Control(IDC_P2P_PASSWORD));
    p2p_server_ = static_cast<QLineEdit*>(Control(IDC_P2P_SERVER));
    subnet_mask_->SetAddress(vorlisk::ParseDottedAddress(std::string_view("255.255.255.0")));
}

// Updates only entries with a translatable caption; text taken literally from the template stays
// as created. An entry with identifier 0 gives a null widget, which both casts turn into null, so
// it is skipped.
void CVorliskDlg::SetCaptions() {
    for (const TemplateControl& control : DialogTemplate()) {
        if (!control.caption)
            continue;
        QWidget* widget = Control(control.id);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(Tr(*control.caption));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(Tr(*control.caption));
    }
}

// Each text is looked up again through Tr(), so the new language must be in effect before this
// runs. The headers are passed without widths here, unlike in SetUpDeviceList.
void CVorliskDlg::Retranslate() {
    setWindowTitle(Tr(TextId::kTitle));
    SetCaptions();
    QStringList headers;
    for (const ColumnSetup& column : kColumns) headers << Tr(column.header);
    device_list_->SetHeaders(headers, {});
    filter_->setPlaceholderText(Tr(TextId::kFilterPlaceholder));
    ShowListStatus();
}

// Sets the headers with their default widths first and then lets InitColumns work with the
// profile. IDC_DEVICE_LIST is the key here and in SaveLayout, so the two must stay the same for
// saved widths to be found again.
void CVorliskDlg::SetUpDeviceList() {
    QStringList headers;
    std::vector<int> widths;
    for (const vorlisk::ui::ColumnSetup& column : vorlisk::ui::kColumns) {
        headers << Tr(column.header);
        widths.push_back(column.width);
    }
    device_list_->SetHeaders(headers, widths);
    device_list_->SetCatalogue(QtCatalogue());
    device_list_->InitColumns(CQtProfileStore(environment_.profile_path), IDC_DEVICE_LIST);
    // Makes the list emit customContextMenuRequested, which ConnectHandlers ties to
    // OnDeviceListMenu. Under the default policy that signal isn't emitted.
    device_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab leaves the list for the next control instead of walking its cells.
    device_list_->setTabKeyNavigation(false);
}

void CVorliskDlg::ConnectHandlers() {
    // An entry with a command must be a button with a nonzero identifier, as the cast isn't
    // checked. The command is copied into the lambda because the loop variable is gone by the time
    // of a click.
    for (const TemplateControl& control : DialogTemplate())
        if (control.command != Command::kNone)
            connect(static_cast<QAbstractButton*>(Control(control.id)), &QAbstractButton::clicked,
                    this, [this, command = control.command] { OnCommand(command); });
    // The current row is the target however it was chosen (mouse, arrows, page keys, Home,
    // End); a click on the current row fills Old IP again after the operator typed over it.
    connect(device_list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnDeviceListClick(current.row()); });
    // A click that also changes the current row reaches OnDeviceListClick twice, once through each
    // connection, so the handler must give the same result when repeated for one row.
    connect(device_list_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { OnDeviceListClick(index.row()); });
    connect(device_list_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OnNMDblclkDeviceList(index.row()); });
    connect(device_list_, &QWidget::customContextMenuRequested, this,
            &CVorliskDlg::OnDeviceListMenu);
    connect(filter_, &QLineEdit::textChanged, this, &CVorliskDlg::OnFilterChanged);
    // The shortcuts belong to the window and work wherever the focus is inside it. A focused line
    // edit still keeps Ctrl+C for its own text, because Qt lets it override the shortcut.
    auto on_keys = [this](const QKeySequence& keys, void (CVorliskDlg::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    on_keys(QKeySequence(Qt::CTRL | Qt::Key_Comma), &CVorliskDlg::OnSettings);
    on_keys(QKeySequence::Copy, &CVorliskDlg::OnCopy);
    on_keys(QKeySequence::Save, &CVorliskDlg::OnExport);
    on_keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &CVorliskDlg::OnAssignAddresses);
}

void CVorliskDlg::OnCommand(Command command) {
    if (environment_.take_command)
        return environment_.take_command(command);
    router_->Run(command);
}

QWidget* CVorliskDlg::Control(int id) const {
    return controls_.value(id, nullptr);
}

// Uses the saved size, or a first size worked out from the screen when none was saved. The screen
// limit is applied last, so it wins: with a minimum of 400x300 and 1280x720 available, a saved
// 2000x200 becomes 2000x300 and then 1280x300.
void CVorliskDlg::SizeToProfile() {
    const QSize available = screen()->availableSize();
    setMinimumSize(SmallestWindowSize(available));
    const QSize wanted =
        ReadSavedWindowSize(environment_.profile_path)
            .value_or(FirstWindowSize(available, style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    resize(wanted.expandedTo(minimumSize()).boundedTo(available));
}

void CVorliskDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    content_area_->setGeometry(rect());
    // The difference from the template size is negative in a direction where the window is smaller
    // than the template. Only the close button is placed from it here; the other controls follow
    // the canvas.
    const QSize extra = size() - TemplatePixels();
    for (const auto& [widget, control] : placed_controls_)
        if (widget == close_button_)
            widget->setGeometry(PlaceControl(*control, extra));
    // Puts the grip flush in the bottom right corner: in an 800x600 window, a 16x16 grip lands at
    // (784, 584).
    const QSize grip = size_grip_->sizeHint();
    size_grip_->setGeometry(
        QRect(QPoint(width(), height()) - QPoint(grip.width(), grip.height()), grip));
}

// Since the canvas doesn't shrink below the template size, the extra space here is zero or more,
// and controls keep at least their template layout while the content scrolls.
void CVorliskDlg::LayOutContent(const QSize& content_size) {
    const QSize extra = content_size - TemplatePixels();
    for (const auto& [widget, control] : placed_controls_)
        if (widget != close_button_)
            widget->setGeometry(PlaceControl(*control, extra));
}

bool CVorliskDlg::SaveLayout() const {
    return SaveWindowLayout(environment_.profile_path, size(), IDC_DEVICE_LIST,
                            device_list_->ColumnWidths());
}

// When the system takes over the move, drag_offset_ stays empty and mouseMoveEvent does nothing.
// Otherwise the offset from the frame's corner to the pointer is kept: with the window at (100,
// 100), a press at (150, 110) stores (50, 10), and moving the pointer to (200, 130) puts the
// window at (150, 120).
void CVorliskDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < kDragBandHeight) {
        // Without a window manager there is no system move; follow the mouse ourselves.
        if (!windowHandle() || !windowHandle()->startSystemMove())
            drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void CVorliskDlg::mouseMoveEvent(QMouseEvent* event) {
    if (drag_offset_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *drag_offset_);
    QDialog::mouseMoveEvent(event);
}

void CVorliskDlg::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing whichever button ends the drag, so a later move can't use an old offset.
    drag_offset_.reset();
    QDialog::mouseReleaseEvent(event);
}

// The point is in window coordinates. Only y counts, as the band spans the full width: rows 0 to
// 25 belong to it and row 26 doesn't.
bool CVorliskDlg::DragBandContains(const QPoint& point) {
    return point.y() < kDragBandHeight;
}

void CVorliskDlg::keyPressEvent(QKeyEvent* event) {
    // The filter field took its own Escape; what comes here is from elsewhere.
    if (router_->RunKey(WindowKeyOf(*event), KeyModifiersOf(*event),
                        vorlisk::ui::KeyPlace::kElsewhere))
        return;
    switch (event->key()) {
        case Qt::Key_F4:
            if (event->modifiers() & Qt::AltModifier) {
                close();
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

// Outside the drag band no menu opens. exec() runs its own event loop until the menu closes, so
// the menu can live on the stack, but timers and posted calls still run meanwhile.
void CVorliskDlg::contextMenuEvent(QContextMenuEvent* event) {
    if (!DragBandContains(event->pos()))
        return;
    QMenu menu(this);
    menu.addAction(Tr(TextId::kSettingsMenu), this, &CVorliskDlg::OnSettings);
    menu.exec(event->globalPos());
}

// Doesn't call QDialog::accept(), so the window stays open. Code that means to end the window has
// to use another way, such as done().
void CVorliskDlg::accept() {
    OnSearch();
}

// Empty so that no path through reject() ends the window. QDialog's own closeEvent goes through
// reject() too, so the closeEvent override can't rely on the base class to close it.
void CVorliskDlg::reject() {}

// Accessors for the commands.

std::vector<DeviceListRow> CVorliskDlg::SelectedRows() const {
    std::vector<DeviceListRow> rows;
    for (int row : device_list_->SelectedRows()) rows.push_back(Row(row));
    return rows;
}

// Copies the cell texts and the tag as they are now. The row number refers to the list as shown,
// so it may point to another device once rows are sorted, filtered or added.
DeviceListRow CVorliskDlg::Row(int row) const {
    return {row, device_list_->CellText(row, vorlisk::kColumnIp),
            device_list_->CellText(row, vorlisk::kColumnHttpPort), device_list_->GetRowTag(row)};
}

QString CVorliskDlg::FirmwareVersionText() const {
    return firmware_version_->text();
}

void CVorliskDlg::SetFirmwareVersionText(const QString& text) {
    firmware_version_->setText(text);
}

QString CVorliskDlg::P2pUserId() const {
    return p2p_user_id_->text();
}

QString CVorliskDlg::P2pPassword() const {
    return p2p_password_->text();
}

QString CVorliskDlg::P2pServer() const {
    return p2p_server_->text();
}

// Replaces all three fields together, so an empty argument clears its field instead of leaving the
// previous device's value beside the new ones.
void CVorliskDlg::SetP2pFields(const QString& user_id, const QString& password,
                               const QString& server) {
    p2p_user_id_->setText(user_id);
    p2p_password_->setText(password);
    p2p_server_->setText(server);
}

QString CVorliskDlg::PackagePath() const {
    return package_path_->text();
}

void CVorliskDlg::SetPackagePath(const QString& path) {
    package_path_->setText(path);
}
