// SPDX-License-Identifier: MIT
#pragma once
// Devices of a search for the refresh tests: the last MAC byte, the IP text and the name.
#include <string>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/tests/reply_fixture.h"
#include "ui/device_rows.h"

namespace vorlisk::ui::test {

struct Seen {
    uint8_t mac;
    const char* ip;
    const char* name = "Door";
};

inline DeviceReply ReplyOf(const Seen& seen) {
    vorlisk::test::ReplyFields fields;
    fields.mac[5] = seen.mac;
    fields.ip = seen.ip;
    fields.name = seen.name;
    return {vorlisk::test::MakeReply(fields), 0x0A000064};
}

inline void ListInto(DeviceTable& table, const std::vector<Seen>& listed) {
    table.Clear();
    for (const Seen& seen : listed) table.Add(ReplyOf(seen));
}

// One letter per row in arrival order: '-' plain, 'N' new, 'D' not answering.
inline std::string MarksOf(const DeviceRows& rows) {
    std::string marks;
    for (size_t arrival = 0; arrival < rows.ListedCount(); ++arrival) {
        const RowMark mark = rows.Mark(*rows.ShownRowOf(arrival));
        marks += mark == RowMark::kNew ? 'N' : mark == RowMark::kNotAnswering ? 'D' : '-';
    }
    return marks;
}

// The rows' IP texts as shown, top to bottom.
inline std::vector<std::wstring> ShownIps(const DeviceRows& rows) {
    std::vector<std::wstring> ips;
    for (size_t row = 0; row < rows.ShownCount(); ++row)
        ips.push_back(rows.CellText(row, kColumnIp));
    return ips;
}

// ASCII order and folding: enough for IP and name texts.
class AsciiCollation : public Collation {
  public:
    class AsciiKeys : public Keys {
      public:
        void Add(std::span<const std::wstring* const> texts) override {
            for (const std::wstring* text : texts) keys_.push_back(*text);
        }
        int Compare(size_t a, size_t b) const override { return keys_[a].compare(keys_[b]); }

      private:
        std::vector<std::wstring> keys_;
    };
    std::unique_ptr<Keys> NewKeys() const override { return std::make_unique<AsciiKeys>(); }
    std::wstring Fold(std::wstring_view text) const override { return std::wstring(text); }
};

}  // namespace vorlisk::ui::test
