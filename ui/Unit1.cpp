#include "ui/Unit1.h"
#include "rtl/Random.h"

TForm1* Form1 = nullptr;
TCanvas* SourceCanvas = nullptr;
TCanvas* TargetCanvas = nullptr;

const TFormClass TForm1::ClassInfo{
    "TForm1",
    {
        PublishedMethod("Button1Click", &TForm1::Button1Click),
        PublishedMethod("Button2Click", &TForm1::Button2Click),
    },
};

TForm1::TForm1(TComponent* Owner) : TForm(Owner, ClassInfo) {}

// "Zmenši": a white panel with every second pixel of every second row in its top-left quarter.
void TForm1::Button1Click(TObject*)
{
    SourceCanvas = Image1->Canvas();
    TargetCanvas = Image2->Canvas();
    TargetCanvas->FillRect(Image2->ClientRect());
    for (int i = 0; i < Image2->Height() / 2; i++)
        for (int j = 0; j < Image2->Width() / 2; j++)
            TargetCanvas->SetPixels(j, i, SourceCanvas->Pixels(2 * j, 2 * i));
}

// "Filter": every pixel fetched from 0 to 7 pixels further right and down.
void TForm1::Button2Click(TObject*)
{
    SourceCanvas = Image1->Canvas();
    TargetCanvas = Image2->Canvas();
    for (int row = 0; row < Image2->Height(); row++)
        for (int col = 0; col < Image2->Width(); col++) {
            const int dy = RandomBelow(8);
            const int dx = RandomBelow(8);
            TargetCanvas->SetPixels(col, row, SourceCanvas->Pixels(col + dx, row + dy));
        }
}
