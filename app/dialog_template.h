#pragma once
// The window's layout in dialog units, and their conversion to pixels the way its dialog font
// (MS Sans Serif 8 pt at 96 dpi: 6 x 13 base units) converts them.
#include <QRect>
#include <vector>

enum class ControlKind {
    kPushButton,
    kAddressEntry,
    kDeviceList,
    kStaticText,
    kTitleLabel,
    kCheckBox,
    kEdit,
    kPasswordEdit,
    kCloseButton
};

struct TemplateControl {
    int id;  // 0: a static text without an identifier
    ControlKind kind;
    QRect units;  // x, y, width, height in dialog units
    const char16_t* caption;
    bool hidden = false;
};

constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;
constexpr QSize kDialogUnits(469, 377);

// Dialog units to pixels, rounded like the dialog manager rounds them.
QRect DialogUnitsToPixels(const QRect& units);
QSize DialogUnitsToPixels(const QSize& units);

// The controls in template order, which is also the tab order.
const std::vector<TemplateControl>& DialogTemplate();
