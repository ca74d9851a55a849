#include "winlib/qt/ControlBridge.h"
#include "winlib/qt/FontBridge.h"
#include "winlib/qt/FrameFit.h"
#include "winlib/qt/GraphicBridge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

// The windows of forms and controls on Qt: a top-level widget, push buttons and image panels.

namespace winlib {

namespace {

// A widget of the kind, with the factory that presents its kind to assistive technology installed
// before the first one exists, which assistive technology may be told of as soon as it is made.
template <class TWidget, QAccessible::InterfaceFactory Factory>
std::unique_ptr<QWidget> NewAccessibleWidget(TWindowEvents& events)
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(Factory), true);
    return std::make_unique<TWidget>(events);
}

// The form's top-level window; it tells the form what the window system does to it.
class TFormWidget : public QWidget
{
public:
    explicit TFormWidget(TWindowEvents& events) : m_events(events) { setAutoFillBackground(true); }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            m_events.Activated();
        else if (event->type() == QEvent::ApplicationPaletteChange)
            m_events.ColorsChanged();
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        m_events.CloseAsked();
    }

private:
    TWindowEvents& m_events;
};

// A form is a frame to assistive technology, named by its caption: screen readers say the title
// of the frame that holds the focus. A top-level QWidget of its own would be a filler.
QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<TFormWidget*>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

class TQtFormWindow : public TQtWindow<TFormWindow>
{
public:
    explicit TQtFormWindow(TWindowEvents& events)
        : TQtWindow(NewAccessibleWidget<TFormWidget, &FormAccessibleFactory>(events))
    {
    }

    // Taken when the window is shown.
    void SetBounds(int left, int top, int width, int height) override
    {
        m_outer = QRect(left, top, width, height);
    }
    std::string Text() const override { return Widget()->windowTitle().toStdString(); }
    void SetText(const std::string& text) override
    {
        Widget()->setWindowTitle(QString::fromStdString(text));
    }
    void SetColor(std::uint32_t color) override
    {
        QPalette palette = Widget()->palette();
        palette.setColor(QPalette::Window,
                         QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        Widget()->setPalette(palette);
    }
    void SetFont(const TFontSpec& font) override { Widget()->setFont(ToQFont(font)); }
    void Show(TShowState state, bool activate) override
    {
        QWidget& window = *Widget();
        // Until the window manager has framed the window, its client area takes the outer size.
        window.move(m_outer.topLeft());
        window.resize(m_outer.size());
        window.setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        if (state == TShowState::Normal && !m_frameFit)
            m_frameFit = std::make_unique<TFrameFit>(window, m_outer.size());
        switch (state) {
        case TShowState::Normal:
            window.show();
            break;
        case TShowState::Minimized:
            window.showMinimized();
            break;
        case TShowState::Maximized:
            window.showMaximized();
            break;
        }
        if (m_frameFit)
            m_frameFit->Shown();
    }
    void Close() override { Widget()->close(); }
    bool Visible() const override { return Widget()->isVisible(); }
    bool FocusInside() const override { return Widget()->focusWidget() != nullptr; }

private:
    QRect m_outer;
    std::unique_ptr<TFrameFit> m_frameFit;
};

// Enter and the keypad's Enter press the focused button, as Space does; outside a dialog a
// QPushButton would let them pass.
class ButtonWidget : public QPushButton
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QPushButton::keyPressEvent(event);
            return;
        }
        // Held down, Space clicks once; so does Enter.
        if (!event->isAutoRepeat())
            click();
        event->accept();
    }
};

class TQtButtonWindow : public TQtWindow<TButtonWindow>
{
public:
    explicit TQtButtonWindow(TWindowEvents& events) : TQtWindow(std::make_unique<ButtonWidget>())
    {
        QObject::connect(Button(), &QPushButton::clicked, [&events] { events.Clicked(); });
    }

    std::string Text() const override { return Button()->text().toStdString(); }
    void SetText(const std::string& text) override
    {
        Button()->setText(QString::fromStdString(text));
    }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(Widget()); }
};

// What assistive technology says when a panel shows a new picture: its name, from its hint, and
// that it changed.
QString ChangeText(const TWindowEvents& events)
{
    return QString::fromStdString(events.AccessibleName()) + QStringLiteral(" changed");
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement event, and Orca 43 drops what objects other than the focused
// one report, except that a notification has shown, which it speaks whatever has the focus. So
// the panel's notice is an empty widget that shows for a moment; its name says what changed. A
// changed description on the focused button would be spoken too, but Qt 6.4 sends the object in
// place of the new text, which Orca refuses.
class ChangeNotice : public QWidget
{
public:
    explicit ChangeNotice(QWidget* panel) : QWidget(panel)
    {
        setGeometry(0, 0, 0, 0);
        hide();
    }

    void Announce()
    {
        show();
        hide();
    }
};
#endif

class ImageWidget : public QWidget
{
public:
    explicit ImageWidget(TWindowEvents& events) : m_events(events) {}

    const TWindowEvents& Events() const { return m_events; }
    void PictureChanged()
    {
        m_changed = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TPainter painter(this);
        m_events.Paint(painter);
        // Assistive technology hears of a new picture once it is on screen: once per command,
        // however many pixels it wrote. The first paint shows the panel as it starts, which is
        // no change. Qt passes no VisibleDataChanged on to AT-SPI; of the events it does pass
        // on, a changed description is the one that sends a listener back to read the panel.
        // Screen readers speak the announcement.
        if (m_changed && m_painted && QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            // From the window: Orca 48 drops an event of a kind that the same program sent less
            // than 0.1 s before, unless it comes from the window, the focus or a notification.
            QAccessibleAnnouncementEvent announcement(window(), ChangeText(m_events));
            QAccessible::updateAccessibility(&announcement);
#else
            m_notice->Announce();
#endif
        }
        m_changed = false;
        m_painted = true;
    }

private:
    TWindowEvents& m_events;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    ChangeNotice* m_notice = new ChangeNotice(this); // a child, which this widget owns
#endif
    bool m_changed = false;
    bool m_painted = false;
};

// A panel is a picture to assistive technology. It has no caption, so its hint names it.
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(ImageWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(
                static_cast<ImageWidget*>(widget())->Events().AccessibleName());
        return QAccessibleWidget::text(t);
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(ChangeNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return ChangeText(static_cast<ImageWidget*>(widget()->parentWidget())->Events());
        return QAccessibleWidget::text(t);
    }
};
#endif

QAccessibleInterface* ImageAccessibleFactory(const QString&, QObject* object)
{
    if (auto* widget = dynamic_cast<ImageWidget*>(object))
        return new ImageAccessible(widget);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto* notice = dynamic_cast<ChangeNotice*>(object))
        return new NoticeAccessible(notice);
#endif
    return nullptr;
}

class TQtImageWindow : public TQtWindow<TImageWindow>
{
public:
    explicit TQtImageWindow(TWindowEvents& events)
        : TQtWindow(NewAccessibleWidget<ImageWidget, &ImageAccessibleFactory>(events))
    {
    }

    void PictureChanged() override { static_cast<ImageWidget*>(Widget())->PictureChanged(); }
};

} // namespace

std::unique_ptr<TFormWindow> NewFormWindow(TWindowEvents& events)
{
    return std::make_unique<TQtFormWindow>(events);
}

std::unique_ptr<TButtonWindow> NewButtonWindow(TWindowEvents& events)
{
    return std::make_unique<TQtButtonWindow>(events);
}

std::unique_ptr<TImageWindow> NewImageWindow(TWindowEvents& events)
{
    return std::make_unique<TQtImageWindow>(events);
}

void SetTabOrder(const std::vector<TWindow*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(WidgetOf(*order[i - 1]), WidgetOf(*order[i]));
}

} // namespace winlib
