// The picture control: draws a vector picture (SVG) at the size and scale of
// its rectangle, so that it is sharp on any screen.
#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace corvale {

// Draws its picture as large as its rectangle allows, keeping the
// picture's proportions, centred; nothing while it has none.
class CPicture : public QWidget {
    Q_OBJECT
public:
    explicit CPicture(QWidget* parent = nullptr);

    // Loads the SVG file (a resource path such as ":/corvale/logo.svg");
    // returns whether it could be read.
    bool SetPicture(const QString& file);
    bool HasPicture() const { return m_renderer.isValid(); }

    // Where the picture is drawn.
    QRectF PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer m_renderer;
};

}  // namespace corvale
