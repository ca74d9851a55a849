#include "winlib/classes/EventDispatch.h"
#include "winlib/platform/Platform.h"
#include "winlib/qt/ControlBridge.h"
#include "winlib/qt/Display.h"
#include "winlib/qt/IconBridge.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QResource>

#include <cerrno>

// The program and its event loop on Qt.

namespace winlib {

namespace {

// Errors thrown while Qt delivers an event stop here, so none unwinds through Qt.
class TQtApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (!ApplicationHandleException)
                throw;
            ApplicationHandleException();
            return false;
        }
    }
};

// Not a static object with a destructor: a process that ends through exit(), as Qt ends it when
// the display is lost, must not tear Qt down beneath itself.
TQtApplication* s_qt = nullptr;

} // namespace

std::string StartPlatform(int argc, char** argv)
{
    // Without a display Qt would abort and suggest a reinstall, so that case is told here, with
    // what is missing, or as Qt fails to connect.
    const std::string platform = ChoosePlatform();
    if (std::string failure = DisplayOpenFailure(platform); !failure.empty())
        return failure;
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    // The program takes no command line, and Qt gets none: its own options (-display,
    // -platform, ...) would go around the check above. Qt keeps these for its lifetime.
    static char* s_arguments[] = {argc > 0 ? argv[0] : program_invocation_name, nullptr};
    static int s_count = 1;
    SayWhenDisplayCannotOpen(program_invocation_short_name, platform);
    s_qt = new TQtApplication(s_count, s_arguments);
    DisplayOpened();
    SayWhenDisplayIsLost(program_invocation_short_name);
    // Lets a desktop match the windows to the program's desktop entry, named after its file.
    QGuiApplication::setDesktopFileName(
        QFileInfo(QCoreApplication::applicationFilePath()).baseName());
    s_qt->setQuitOnLastWindowClosed(false);
    if (const QResource icon(QStringLiteral(":/MAINICON")); icon.isValid()) {
        const QByteArray file = icon.uncompressedData();
        QApplication::setWindowIcon(
            ReadIcon({reinterpret_cast<const std::uint8_t*>(file.constData()),
                      static_cast<std::size_t>(file.size())}));
    }
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &TIdleWatch::RunAll);
    return "";
}

void StopPlatform()
{
    // Qt's Wayland client can deadlock joining its event thread when it is torn down, which
    // left the program hanging after its window had closed. The process is ending: Qt is left
    // to the exit, held where the leak checker sees it.
    [[maybe_unused]] static TQtApplication* s_leftToExit = nullptr;
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        s_leftToExit = s_qt;
    else
        delete s_qt;
    s_qt = nullptr;
}

std::string ProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

int LauncherShowCommand()
{
    return 1;
}

void SetProgramTitle(const std::string& title)
{
    // Names the program to the desktop (the X11 class) without touching window titles.
    QCoreApplication::setApplicationName(QString::fromStdString(title));
}

std::string LowerCase(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toLower()
        .toStdString();
}

std::optional<std::span<const std::uint8_t>> ProgramResource(const std::string& name)
{
    const QResource resource(QStringLiteral(":/") + QString::fromStdString(name));
    // Only plainly stored bytes stay in the program's image to be read in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return std::span(resource.data(), static_cast<std::size_t>(resource.size()));
}

void RunEventLoop()
{
    QApplication::exec();
}

void QuitEventLoop()
{
    QCoreApplication::quit();
}

void ShowErrorBox(TWindow* owner, const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok,
                    owner ? WidgetOf(*owner) : nullptr);
    box.exec();
}

} // namespace winlib
