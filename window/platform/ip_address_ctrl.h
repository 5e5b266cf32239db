// The IP-address control: four fields of 0 to 255 with dots between them.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;

namespace corvale {

// Only digits can be typed; a field takes at most three and never more than
// 255; "." or a full field moves on to the next field. The whole control is
// one tab stop.
class CIPAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit CIPAddressEdit(QWidget* parent = nullptr);

    // All four octets at once, first octet in the most significant byte.
    void SetAddress(std::uint32_t address);
    // A blank field reads as 0. Returns how many fields are not blank.
    int GetAddress(std::uint32_t& address) const;
    void ClearAddress();
    bool IsBlank() const;

    // Field 0 to 3, for tests and keyboard handling.
    QLineEdit* Field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int IndexOf(const QObject* field) const;
    void MoveTo(int index, bool toEnd);
    void OnFieldEdited(int index);
    void LayOutFields();

    std::array<QLineEdit*, 4> m_fields{};
    std::array<QWidget*, 3> m_dots{};
};

}  // namespace corvale
