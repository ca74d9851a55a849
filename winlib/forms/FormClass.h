#pragma once

#include "winlib/sysutils/Exceptions.h"
#include "winlib/sysutils/Object.h"

#include <functional>
#include <vector>

class TForm;

// A method that a form's description can bind an event to by name.
struct TPublishedMethod
{
    String Name;
    std::function<void(TForm& form, TObject* Sender)> Call;
};

// What a form class tells the library: its name, which also names its stored description among
// the program's resources ("forms/<ClassName>"), and its published methods.
struct TFormClass
{
    String ClassName;
    std::vector<TPublishedMethod> Methods;
};

template <class TDerivedForm>
TPublishedMethod PublishedMethod(const String& name, void (TDerivedForm::*method)(TObject*))
{
    return {name, [method](TForm& form, TObject* sender) {
                (static_cast<TDerivedForm&>(form).*method)(sender);
            }};
}
