// SPDX-License-Identifier: MIT
#pragma once
// An IPv4 address entry that types like the four-part address control installers know: one tab
// stop; ".", a third digit and the arrow keys move between the parts; a pasted dotted address
// fills all four. Read and written as a host-order value (first octet in the most significant
// byte); an empty part counts as 0.
#include <QWidget>
#include <array>
#include <cstdint>

class QKeyEvent;
class QLineEdit;

class CIpAddressEdit : public QWidget {
    Q_OBJECT

  public:
    explicit CIpAddressEdit(QWidget* parent = nullptr);

    uint32_t Address() const;
    void SetAddress(uint32_t address);
    QString Text() const;  // dotted form of Address()
    QLineEdit* Octet(int index) const { return octets_[index]; }
    // Fills all four parts from a dotted address; any other text changes nothing.
    bool PasteAddress(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int IndexOf(QObject* field) const;
    // True when the key was taken here and the part must not see it.
    bool OnKey(int index, const QKeyEvent& key);
    bool OnMovementKey(int index, const QKeyEvent& key);
    // A digit that would make the part larger than 255 sets it to 255; true when it did.
    bool ClampedAbove255(int index, const QString& digit);
    void OnEdited(int index, const QString& text);
    void ShowMenu(int index, const QPoint& position);
    void LeaveBackwards();
    // Moving in from a neighbour selects the part, so typing replaces it.
    void EnterPart(int index);
    void PlaceCaret(int index, int position);

    std::array<QLineEdit*, 4> octets_{};
    // The part a third digit moved into, until the next key: a "." there stays put.
    int advanced_into_ = -1;
};
