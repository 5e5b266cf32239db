// Dialog units: template coordinates that scale with the dialog's font, so a
// page keeps its layout at any font size and screen scale.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace corvale {

class CDialogUnits {
public:
    // Horizontal base: the font's average width of the 52 Latin letters,
    // rounded up; vertical base: the font's line height. One horizontal unit is a
    // quarter of the first, one vertical unit an eighth of the second.
    explicit CDialogUnits(const QFont& font);
    CDialogUnits(int baseX, int baseY);

    int BaseX() const { return m_nBaseX; }
    int BaseY() const { return m_nBaseY; }

    // Rounded to the nearest pixel, halves away from zero.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int cx, int cy) const;
    QSize ToPixels(int cx, int cy) const;

private:
    int m_nBaseX;
    int m_nBaseY;
};

}  // namespace corvale
