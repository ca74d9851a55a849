#pragma once

#include "winlib/classes/Component.h"
#include "winlib/sysutils/Exceptions.h"

class TForm;

// What the system hands a program's entry point.
using HINSTANCE = struct HINSTANCE__*;
using LPSTR = char*;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWMINNOACTIVE = 7;

// How the launcher asks the program's main window to open; SW_SHOWNORMAL unless it says otherwise.
extern int CmdShow;
// Run by TApplication::Initialize when a unit installs it.
extern void (*InitProc)();

// No display can be reached, so no application can start; the message says what is missing.
class EDisplayError : public Exception
{
public:
    using Exception::Exception;
};

// The application object: owns the forms, runs the event loop and shows the errors that escape
// event handlers. The one instance is Application.
class TApplication : public TComponent
{
public:
    // Raises EDisplayError when no display can be reached.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    // Creates a form owned by the application; the first one becomes the main form. When the
    // constructor fails, reference is null and the error goes on to the caller.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = nullptr;
        reference = new T(this);
        if (!m_mainForm)
            m_mainForm = reference;
    }
    // Shows the main form and takes events until it is closed.
    void Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    TForm* MainForm() const { return m_mainForm; }
    // Called by a form that goes away, so that the application lets go of it.
    void FormDestroying(TForm* form)
    {
        if (m_mainForm == form)
            m_mainForm = nullptr;
    }
    const String& Title() const { return m_title; }
    void SetTitle(const String& title);

    // The error box: modal, an error icon, OK, owned by the main form, titled with Title().
    void ShowException(const Exception& E);
    // For the exception being handled: EAbort is dropped, other library errors are shown, and
    // anything else is shown as an error with an empty message.
    void HandleException();
    // The box's text: a full stop is added when the message ends in a character after ".".
    static String ExceptionText(const String& message);
    // The program file's name without directory, cut at the first ".", all but the first
    // character in lower case.
    static String TitleFromFileName(const String& path);

private:
    TForm* m_mainForm = nullptr;
    String m_title;
    bool m_terminated = false;
};

extern TApplication* Application;
