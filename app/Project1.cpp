/*
 * Sets up the application, creates the form and runs it; whatever exception escapes goes to
 * ShowException, and the result is still 0.
 */
#include "app/Project1.h"
#include "ui/Unit1.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
