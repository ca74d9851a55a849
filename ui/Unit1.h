/*
 * Declares the main form, whose two click handlers work from the canvas of Image1 to that of
 * Image2.
 */
#pragma once

#include "winlib/controls/Button.h"
#include "winlib/controls/Image.h"
#include "winlib/forms/Form.h"
#include "winlib/graphics/Canvas.h"

class TForm1 : public TForm
{
public: // published: laid out and wired in the form's description
    TImage* Image1 = Published<TImage>("Image1");
    TImage* Image2 = Published<TImage>("Image2");
    TButton* Button1 = Published<TButton>("Button1");
    TButton* Button2 = Published<TButton>("Button2");
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

public:
    explicit TForm1(TComponent* Owner);

    // Static, so the constructor can pass it to TForm before the form's own members are
    // initialised.
    static const TFormClass ClassInfo;
};

extern TForm1* Form1;
extern TCanvas* SourceCanvas;
extern TCanvas* TargetCanvas;
