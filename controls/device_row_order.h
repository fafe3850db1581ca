// SPDX-License-Identifier: MIT
#pragma once
// The device list's text order and case folding through Qt: the locale's collator
// (case-sensitive) with one sort key per text, and Unicode case folding for the filter.
#include <QCollator>
#include <memory>
#include <span>

#include "ui/device_rows.h"

class QtCollation : public vorlisk::ui::Collation {
  public:
    // The collator of the default locale when the keys are made.
    std::unique_ptr<Keys> NewKeys() const override;
    std::wstring Fold(std::wstring_view text) const override;
};
