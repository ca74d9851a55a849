#include "winlib/forms/Application.h"
#include "winlib/classes/EventDispatch.h"
#include "winlib/forms/Display.h"
#include "winlib/forms/FormBridge.h"
#include "winlib/graphics/IconBridge.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QResource>

TApplication* Application = nullptr;
int CmdShow = SW_SHOWNORMAL;
void (*InitProc)() = nullptr;

namespace winlib {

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
            Application->HandleException();
            return false;
        }
    }
};

} // namespace winlib

using namespace winlib;

namespace {

// Qt on the chosen platform. Without a display Qt would abort and suggest a reinstall, so that
// case is raised here, with what is missing.
std::unique_ptr<TQtApplication> StartQt(int argc, char** argv)
{
    const std::string platform = ChoosePlatform();
    if (const std::string failure = DisplayOpenFailure(platform); !failure.empty())
        throw EDisplayError(failure);
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    // The program takes no command line, and Qt gets none: its own options (-display,
    // -platform, ...) would go around the check above. Qt keeps these for its lifetime.
    static char* s_arguments[] = {argc > 0 ? argv[0] : program_invocation_name, nullptr};
    static int s_count = 1;
    auto qt = std::make_unique<TQtApplication>(s_count, s_arguments);
    winlib::SayWhenDisplayIsLost(program_invocation_short_name);
    return qt;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), m_qt(StartQt(argc, argv))
{
    Application = this;
    const QString file = QCoreApplication::applicationFilePath();
    SetTitle(TitleFromFileName(file.toStdString()));
    // Lets a desktop match the windows to the program's desktop entry, named after its file.
    QGuiApplication::setDesktopFileName(QFileInfo(file).baseName());
    m_qt->setQuitOnLastWindowClosed(false);
    if (const QResource icon(QStringLiteral(":/MAINICON")); icon.isValid()) {
        const QByteArray file = icon.uncompressedData();
        QApplication::setWindowIcon(
            ReadIcon({reinterpret_cast<const std::uint8_t*>(file.constData()),
                      static_cast<std::size_t>(file.size())}));
    }
    ApplicationHandleException = [] { Application->HandleException(); };
}

TApplication::~TApplication()
{
    // The forms go while Qt is still there.
    DestroyComponents();
    if (Application == this) {
        Application = nullptr;
        ApplicationHandleException = nullptr;
    }
    // Qt's Wayland client can deadlock joining its event thread when it is torn down, which
    // left the program hanging after its window had closed. The process is ending: Qt is left
    // to the exit, held where the leak checker sees it.
    [[maybe_unused]] static TQtApplication* s_leftToExit = nullptr;
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        s_leftToExit = m_qt.release();
}

void TApplication::Initialize()
{
    if (InitProc)
        InitProc();
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    if (CmdShow == SW_SHOWMAXIMIZED)
        m_mainForm->SetWindowState(TWindowState::wsMaximized);
    else if (CmdShow == SW_SHOWMINNOACTIVE) {
        m_mainForm->SetWindowState(TWindowState::wsMinimized);
        m_mainForm->SetShowWithoutActivating(true);
    }
    m_mainForm->Show();
    if (!m_terminated)
        QApplication::exec();
    m_terminated = false; // a later Run takes events again
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void TApplication::SetTitle(const String& title)
{
    m_title = title;
    // Names the program to the desktop (the X11 class) without touching window titles.
    QCoreApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::ShowException(const Exception& E)
{
    QWidget* owner = m_mainForm ? WidgetOf(*m_mainForm) : nullptr;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(m_title),
                    QString::fromStdString(ExceptionText(E.Message())), QMessageBox::Ok, owner);
    box.exec();
}

void TApplication::HandleException()
{
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception(""));
    }
}

String TApplication::ExceptionText(const String& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

String TApplication::TitleFromFileName(const String& path)
{
    QString name = QFileInfo(QString::fromStdString(path)).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size()
                                                     : name.indexOf(QLatin1Char('.')));
    return (name.left(1) + name.mid(1).toLower()).toStdString();
}
