#pragma once

#include "rtl/Random.h"
#include "tests/reference/Layout.h"
#include "tests/reference/PictureAssert.h"
#include "tests/reference/Rules.h"
#include "tests/support/Screen.h"
#include "ui/Unit1.h"
#include "winlib/forms/Application.h"

#include <gtest/gtest.h>

using reference::Picture;
using reference::SamePicture;
using namespace reference::layout;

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

// "Zmenši" by its rule, on a result panel of the given size.
inline Picture ExpectedShrink(int width = kImage2.width, int height = kImage2.height)
{
    return reference::ExpectedShrink(reference::Portrait(), width, height);
}

// The generator as the run time defines it, kept apart from the program's.
using TTestRandom = reference::RandomDraws;

// "Filter" by its rule, drawing on from where the generator stands.
inline Picture ExpectedFilter(TTestRandom& random, int width = kImage2.width,
                              int height = kImage2.height)
{
    return reference::ExpectedFilter(reference::Portrait(), width, height, random);
}
