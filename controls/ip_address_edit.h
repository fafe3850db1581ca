#pragma once
// An IPv4 address entry: four octet fields between dots, read and written as a host-order
// value (first octet in the most significant byte). An empty field counts as 0.
#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;

class CIpAddressEdit : public QWidget {
    Q_OBJECT

  public:
    explicit CIpAddressEdit(QWidget* parent = nullptr);

    uint32_t Address() const;
    void SetAddress(uint32_t address);
    QString Text() const;  // dotted form of Address()
    QLineEdit* Octet(int index) const { return octets_[index]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int IndexOf(QObject* field) const;

    std::array<QLineEdit*, 4> octets_{};
};
