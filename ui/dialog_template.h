// SPDX-License-Identifier: MIT
#pragma once
// The window as template rows: each control's identifier, kind, place in dialog units, caption
// and command, in tab order, so every window built on them creates, captions and connects its
// controls by one loop. Dialog units convert to pixels the way the dialog font (MS Sans Serif
// 8 pt: 6 x 13 base units at 96 dpi) converts them.
#include <optional>
#include <vector>

#include "ui/control_ids.h"
#include "ui/geometry.h"
#include "ui/texts.h"

namespace vorlisk::ui {

enum class ControlKind {
    kPushButton,
    kAddressEntry,
    kDeviceList,
    kStaticText,
    kTitleLabel,
    kCheckBox,
    kEdit,
    kPasswordEdit,
    kCloseButton,
    kFilterEdit,
    kStatusLine
};

// What a control does when clicked; kNone for controls without a command.
enum class Command {
    kNone,
    kSearch,
    kAdd,
    kOpenWeb,
    kModifyIp,
    kUseDhcp,
    kPing,
    kClose,
    kAddFile,
    kUpgrade,
    kFirmwareGet,
    kP2pGet,
    kP2pSave,
};

struct TemplateControl {
    DialogControlId id;
    ControlKind kind;
    Rect units;
    const char16_t* template_caption = u"";  // the template's own text, kept where none is shown
    std::optional<TextId> caption = std::nullopt;  // the catalogue's text shown instead
    Command command = Command::kNone;
    bool hidden = false;
};

// Pixels per 4 horizontal and per 8 vertical dialog units.
struct BaseUnits {
    int x = 6;
    int y = 13;
};

inline constexpr Size kDialogUnits{469, 377};

// Dialog units to pixels, rounded like the dialog manager rounds them.
Rect DialogUnitsToPixels(const Rect& units, BaseUnits base = {});
Size DialogUnitsToPixels(const Size& units, BaseUnits base = {});

// The base units at `dpi` (96 gives 6 x 13).
BaseUnits BaseUnitsAt(int dpi);

// The controls in tab order: a group's fields before its buttons.
const std::vector<TemplateControl>& DialogTemplate();

// The row of `id`, or nullptr.
const TemplateControl* FindControl(DialogControlId id);

}  // namespace vorlisk::ui
