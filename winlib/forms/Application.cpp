#include "winlib/forms/Application.h"
#include "winlib/classes/EventDispatch.h"
#include "winlib/forms/Form.h"
#include "winlib/platform/Platform.h"

#include <algorithm>

TApplication* Application = nullptr;
int CmdShow = SW_SHOWNORMAL;
void (*InitProc)() = nullptr;

using namespace winlib;

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr)
{
    if (const std::string failure = StartPlatform(argc, argv); !failure.empty())
        throw EDisplayError(failure);
    Application = this;
    CmdShow = LauncherShowCommand();
    SetTitle(TitleFromFileName(ProgramFileName()));
    ApplicationHandleException = [] { Application->HandleException(); };
}

TApplication::~TApplication()
{
    // The forms go while the platform is still there.
    DestroyComponents();
    if (Application == this) {
        Application = nullptr;
        ApplicationHandleException = nullptr;
    }
    StopPlatform();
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
        RunEventLoop();
    m_terminated = false; // a later Run takes events again
}

void TApplication::Terminate()
{
    m_terminated = true;
    QuitEventLoop();
}

void TApplication::SetTitle(const String& title)
{
    m_title = title;
    SetProgramTitle(title);
}

void TApplication::ShowException(const Exception& E)
{
    ShowErrorBox(m_mainForm ? &m_mainForm->Window() : nullptr, m_title, ExceptionText(E.Message()));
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
    String name = path.substr(path.find_last_of('/') + 1);
    name.resize(std::min(name.find('.'), name.size()));
    // The first character is one code point: its lead byte and the continuation bytes after it.
    std::size_t first = name.empty() ? 0 : 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80)
        ++first;
    return name.substr(0, first) + LowerCase(std::string_view(name).substr(first));
}
