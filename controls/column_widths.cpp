#include "controls/column_widths.h"

#include <QSettings>
#include <cstdint>

namespace {

int32_t ReadLittleEndian32(const QByteArray& bytes, qsizetype offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return static_cast<int32_t>(value);
}

void AppendLittleEndian32(QByteArray& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(bits >> (8 * i) & 0xFF));
}

QString ColumnWidthsKey(int list_id) {
    return QStringLiteral("ListCtrls/%1").arg(list_id);
}

}  // namespace

std::optional<QByteArray> DecodeProfileBytes(const QString& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int low = text[i].unicode() - 'A';
        const int high = text[i + 1].unicode() - 'A';
        if (low < 0 || low > 15 || high < 0 || high > 15)
            return std::nullopt;
        bytes.append(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

QString EncodeProfileBytes(const QByteArray& bytes) {
    QString text;
    for (char byte : bytes) {
        const auto value = static_cast<uint8_t>(byte);
        text += QChar('A' + (value & 0x0F));
        text += QChar('A' + (value >> 4));
    }
    return text;
}

std::optional<std::vector<int>> ParseColumnWidths(const QByteArray& value, int column_count) {
    if (value.size() < 4 || ReadLittleEndian32(value, 0) != column_count)
        return std::nullopt;
    if (value.size() < 4 + 4 * static_cast<qsizetype>(column_count))
        return std::nullopt;
    std::vector<int> widths;
    for (int i = 0; i < column_count; ++i) {
        const int32_t width = ReadLittleEndian32(value, 4 + 4 * i);
        if (width < 0)
            return std::nullopt;
        widths.push_back(width);
    }
    return widths;
}

QByteArray FormatColumnWidths(const std::vector<int>& widths) {
    QByteArray value;
    AppendLittleEndian32(value, static_cast<int32_t>(widths.size()));
    for (int width : widths) AppendLittleEndian32(value, width);
    return value;
}

std::optional<QByteArray> ReadSavedColumnWidths(const QString& profile_path, int list_id) {
    QSettings profile(profile_path, QSettings::IniFormat);
    const QVariant value = profile.value(ColumnWidthsKey(list_id));
    if (!value.isValid())
        return std::nullopt;
    auto bytes = DecodeProfileBytes(value.toString());
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

void WriteColumnWidths(QSettings& profile, int list_id, const std::vector<int>& widths) {
    profile.setValue(ColumnWidthsKey(list_id), EncodeProfileBytes(FormatColumnWidths(widths)));
}
