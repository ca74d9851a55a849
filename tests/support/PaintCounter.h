#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events of a widget, to know that a result was painted and how often. It is
// the widget's child, so it goes with it if not before.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject* watched) : QObject(watched)
    {
        watched->installEventFilter(this);
    }

    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};
