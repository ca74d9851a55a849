#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

// Records every error box the application shows while it lives, and dismisses it with OK.
class TBoxWatcher
{
public:
    struct TBox
    {
        QString Title;
        QString Text;
        bool ErrorIcon = false;
        bool OkOnly = false;
        bool Modal = false;
        QWidget* Owner = nullptr;
    };

    TBoxWatcher();

    const std::vector<TBox>& Boxes() const { return m_boxes; }

private:
    void Poll();

    QTimer m_timer;
    std::vector<TBox> m_boxes;
};
