// Converts dialog units to pixels for a font.
#include "window/platform/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace corvale {
namespace {

// a * b / c rounded to nearest, halves away from zero.
int ScaleRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Rounded up, not to the nearest: the templates' texts were fitted to one
// particular font, and a font whose text runs wider for its average (as most
// do) would otherwise wrap or cut labels that fit there.
int AverageLetterWidth(const QFontMetrics& metrics) {
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int total = metrics.horizontalAdvance(kLetters);
    return (total + 51) / 52;
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font)
    : CDialogUnits(AverageLetterWidth(QFontMetrics(font)), QFontMetrics(font).height()) {}

CDialogUnits::CDialogUnits(int baseX, int baseY)
    : m_nBaseX(baseX > 0 ? baseX : 1), m_nBaseY(baseY > 0 ? baseY : 1) {}

int CDialogUnits::ToPixelsX(int units) const {
    return ScaleRounded(units, m_nBaseX, 4);
}

int CDialogUnits::ToPixelsY(int units) const {
    return ScaleRounded(units, m_nBaseY, 8);
}

QRect CDialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    // Edges are converted, not the size, so that neighbouring controls whose
    // unit edges meet still meet in pixels.
    const int left = ToPixelsX(x);
    const int top = ToPixelsY(y);
    return QRect(left, top, ToPixelsX(x + cx) - left, ToPixelsY(y + cy) - top);
}

QSize CDialogUnits::ToPixels(int cx, int cy) const {
    return QSize(ToPixelsX(cx), ToPixelsY(cy));
}

}  // namespace corvale
