// Draws the picture control's SVG at paint time, in the painter's own scale.
#include "window/platform/picture.h"

#include <QPainter>

namespace corvale {

CPicture::CPicture(QWidget* parent) : QWidget(parent) {
    m_renderer.setAspectRatioMode(Qt::KeepAspectRatio);
}

bool CPicture::SetPicture(const QString& file) {
    // The widget repaints whether or not the load worked.
    const bool loaded = m_renderer.load(file);
    update();
    return loaded;
}

QRectF CPicture::PictureRect() const {
    if (!HasPicture())
        return QRectF();
    // For example, a 100x50 view box in a 300x300 widget scales to 300x150 and is placed at (0,
    // 75).
    QSizeF size = m_renderer.viewBoxF().size();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QPointF corner((width() - size.width()) / 2, (height() - size.height()) / 2);
    return QRectF(corner, size);
}

void CPicture::paintEvent(QPaintEvent*) {
    if (!HasPicture())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rendering into the rectangle at paint time uses the painter's device scale, so nothing
    // passes through a fixed-size bitmap.
    m_renderer.render(&painter, PictureRect());
}

}  // namespace corvale
