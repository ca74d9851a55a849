#pragma once

#include "rtl/Random.h"
#include "tests/reference/Rules.h"
#include "tests/support/Asset.h"
#include "tests/support/Screen.h"
#include "ui/Unit1.h"
#include "winlib/forms/Application.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <vector>

// The main window as the program creates it, fresh for every test, with the run time's generator
// as it is at start.
class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RandomState = SeededRandomState(1);
        Application->CreateForm(Form1);
        Form1->Show();
        ProcessEvents();
    }

    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        SourceCanvas = nullptr;
        TargetCanvas = nullptr;
    }
};

// An expected panel, row by row, 0x00BBGGRR.
struct TPanel
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    TPanel(int width, int height, std::uint32_t fill)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill)
    {
    }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// From the independent model of the rules, in the canvas's colour order.
inline TPanel FromReference(const reference::Picture& picture)
{
    TPanel panel(picture.width, picture.height, 0);
    for (std::size_t i = 0; i < panel.Pixels.size(); ++i)
        panel.Pixels[i] = SwapRedBlue(picture.pixels[i]);
    return panel;
}

// "Zmenši" by its rule: white, with source (2j, 2i) at (j, i) for j < W/2, i < H/2.
inline TPanel ExpectedShrink(int width, int height)
{
    return FromReference(reference::ExpectedShrink(TAsset::Portrait().Picture(), width, height));
}

// The generator as the run time defines it, kept apart from the program's.
using TTestRandom = reference::RandomDraws;

// "Filter" by its rule: dy, then dx, source (col + dx, row + dy), black outside the picture.
inline TPanel ExpectedFilter(TTestRandom& random, int width = 289, int height = 449)
{
    return FromReference(
        reference::ExpectedFilter(TAsset::Portrait().Picture(), width, height, random));
}

// The panel as it paints itself.
inline TPanel PaintedPanel(TImage* image)
{
    const QImage painted = PaintedControl(*image);
    TPanel panel(image->Width(), image->Height(), 0);
    for (int y = 0; y < panel.Height; ++y)
        for (int x = 0; x < panel.Width; ++x)
            panel.At(x, y) = ColorAt(painted, x, y);
    return panel;
}

// Compares pixel by pixel, naming the first pixels that differ.
inline testing::AssertionResult SamePanel(const TPanel& expected, const TPanel& actual)
{
    if (expected.Width != actual.Width || expected.Height != actual.Height)
        return testing::AssertionFailure()
               << "size " << actual.Width << "x" << actual.Height << ", expected " << expected.Width
               << "x" << expected.Height;
    int wrong = 0;
    auto failure = testing::AssertionFailure();
    for (int y = 0; y < expected.Height; ++y)
        for (int x = 0; x < expected.Width; ++x)
            if (expected.At(x, y) != actual.At(x, y) && ++wrong <= 5)
                failure << "(" << x << ", " << y << ") is " << std::hex << actual.At(x, y)
                        << ", expected " << expected.At(x, y) << std::dec << "; ";
    if (wrong == 0)
        return testing::AssertionSuccess();
    return failure << wrong << " pixels differ";
}
