/*
 * Provides an icon that puts off asking the style for its picture until something needs it. The
 * QIcon handed out wraps an engine that remembers the owner and the wanted picture; its drawing
 * and size calls go through icon(), which fetches the real icon and keeps it.
 */
#include "uicommon/standardicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace qeb {

namespace {

class WhenDrawn final : public QIconEngine
{
public:
    WhenDrawn(const QWidget *owner, QStyle::StandardPixmap which) : m_owner(owner), m_which(which)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    // With size 64 and scale 2 the real icon is asked for 32 logical pixels at ratio 2.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // size counts device pixels here.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Every style has a picture of its own for each standard icon: asking whether there is one
    // needs no look-up.
    bool isNull() override { return false; }
    // The copy takes along an icon already fetched, so it need not look it up again.
    QIconEngine *clone() const override
    {
        auto *copy = new WhenDrawn(m_owner, m_which);
        copy->m_icon = m_icon;
        return copy;
    }
    QString key() const override { return QStringLiteral("qeb.WhenDrawn"); }

private:
    // Once fetched, the icon stays as it is, even if the style changes later. A null result is not
    // kept as an answer: the next call asks again.
    const QIcon &icon()
    {
        if (m_icon.isNull()) {
            const QStyle *style = m_owner ? m_owner->style() : QApplication::style();
            m_icon = style->standardIcon(m_which, nullptr, m_owner);
        }
        return m_icon;
    }

    // Turns null when the widget is destroyed; icon() then uses the application's style.
    QPointer<const QWidget> m_owner;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

} // namespace

QIcon standardIconWhenDrawn(const QWidget *owner, QStyle::StandardPixmap which)
{
    return QIcon(new WhenDrawn(owner, which));
}

} // namespace qeb
