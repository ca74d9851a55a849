#include "app/Project1.h"
#include "tests/support/BoxWatcher.h"
#include "tests/support/MainWindow.h"
#include "winlib/gdi/GdiFaults.h"
#include "winlib/qt/ControlBridge.h"
#include "winlib/qt/IconBridge.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QResource>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

using winlib::ClearGdiFaults;
using winlib::SetGdiFault;
using winlib::TGdiCall;
using winlib::WidgetOf;

// The test programs are named like "ApplicationTest"; the box is titled after the file.
constexpr const char* Title = "Applicationtest";

TEST(ErrorBoxTextTest, AddsAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Out of system resources", "Out of system resources."},
        {"Error 42", "Error 42."},
        {"Ends in a full stop.", "Ends in a full stop."},
        {"Ends in a space ", "Ends in a space "},
        {"Ends in an exclamation mark!", "Ends in an exclamation mark!"},
        {"Ends in a comma,", "Ends in a comma,"},
        {"Ends in a slash/", "Ends in a slash/."},
        {"Ends in a bracket)", "Ends in a bracket)"},
        {"Zmenši", "Zmenši."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(TApplication::ExceptionText(message), shown) << message;
}

// The window's icon as Qt itself made it from the icon file, pixel for pixel and at the same
// sizes, though the library now reads the file without Qt's plugins.
TEST(ApplicationIconTest, IsTheShippedIconAsQtMakesIt)
{
    const QIcon byQt(":/MAINICON");
    const QIcon shown = QApplication::windowIcon();
    ASSERT_EQ(byQt.availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(shown.availableSizes(), byQt.availableSizes());
    const auto pixels = [](const QIcon& icon) {
        return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(pixels(shown), pixels(byQt));
}

TEST(ApplicationIconTest, FilesItCannotReadGiveNoIcon)
{
    const QResource resource(":/MAINICON");
    const QByteArray data = resource.uncompressedData();
    const std::vector<std::uint8_t> icon(data.begin(), data.end());
    constexpr std::size_t bitCount = 6 + 16 + 14; // of the one image, after the directory
    auto trueColour = icon;
    trueColour[bitCount] = 24;
    const struct
    {
        const char* Name;
        std::vector<std::uint8_t> File;
    } cases[] = {
        {"a bitmap file", {'B', 'M', 0, 0, 0, 0}},
        {"cut short", {icon.begin(), icon.end() - 1}},
        {"an image of 24 bits", trueColour},
    };
    ASSERT_FALSE(winlib::ReadIcon(icon).isNull());
    for (const auto& c : cases)
        EXPECT_TRUE(winlib::ReadIcon(c.File).isNull()) << c.Name;
}

TEST(ApplicationTitleTest, IsTheFileNameCutAtTheFirstDotWithTheRestInLowerCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Project1.exe", "Project1"},
        {"PIXARTA.EXE", "Pixarta"},
        {"pixarta", "pixarta"},
        {"a.b.c", "a"},
        {"/usr/local/bin/PixArta", "Pixarta"},
        {"/opt/my.apps/pixarta", "pixarta"},
    };
    for (const auto& [file, title] : cases)
        EXPECT_EQ(TApplication::TitleFromFileName(file), title) << file;
    EXPECT_EQ(Application->Title(), Title);
}

namespace {

// A window whose button's handler fails the way the test says.
class TFailingForm : public TForm
{
public:
    explicit TFailingForm(TComponent* Owner) : TForm(Owner, ClassInfo, Description) {}

    void Fail(TObject*)
    {
        ++Calls;
        if (Throw)
            Throw();
    }

    TButton* Button = Published<TButton>("Button");
    std::function<void()> Throw;
    int Calls = 0;

    static const TFormClass ClassInfo;
    static constexpr const char* Description = R"(object Failing: TFailingForm
  Width = 200
  Height = 100
  object Button: TButton
    Width = 75
    Height = 25
    OnClick = Fail
  end
end)";
};

const TFormClass TFailingForm::ClassInfo{"TFailingForm",
                                         {PublishedMethod("Fail", &TFailingForm::Fail)}};

class HandlerErrorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Application->CreateForm(m_form);
        m_form->Show();
        ProcessEvents();
    }
    void TearDown() override { delete m_form; }

    TFailingForm* m_form = nullptr;
};

} // namespace

TEST_F(HandlerErrorTest, AnErrorInAClickHandlerIsShownAndTheNextClickStillWorks)
{
    TBoxWatcher watcher;
    m_form->Throw = [] { throw EInvalidOperation("Cannot do that now"); };
    ClickControl(m_form->Button);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    const TBoxWatcher::TBox& box = watcher.Boxes()[0];
    EXPECT_EQ(box.Text.toStdString(), "Cannot do that now.");
    EXPECT_EQ(box.Title.toStdString(), Title);
    EXPECT_TRUE(box.ErrorIcon);
    EXPECT_TRUE(box.OkOnly);
    EXPECT_TRUE(box.Modal);
    EXPECT_EQ(box.Owner, WidgetOf(*m_form));

    m_form->Throw = nullptr;
    ClickControl(m_form->Button);
    EXPECT_EQ(m_form->Calls, 2);
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}

TEST_F(HandlerErrorTest, AbortShowsNothingAndOtherErrorsAnEmptyBox)
{
    TBoxWatcher watcher;
    m_form->Throw = [] { throw EAbort("quietly"); };
    ClickControl(m_form->Button);
    EXPECT_TRUE(watcher.Boxes().empty());

    m_form->Throw = [] { throw std::runtime_error("not the library's"); };
    ClickControl(m_form->Button);
    m_form->Throw = [] { throw 42; };
    ClickControl(m_form->Button);
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_EQ(watcher.Boxes()[0].Text, "");
    EXPECT_EQ(watcher.Boxes()[1].Text, "");
    EXPECT_EQ(m_form->Calls, 3);
}

// QAbstractButton::click() emits clicked() straight from the call, not from an event that
// QApplication::notify delivers. So only the catch where the library runs the handler stands
// between the error and this test: without it the error would leave click() here, while a
// mouse click would still end in notify's backstop and look the same.
TEST_F(HandlerErrorTest, AnErrorIsCaughtWhereTheHandlerRunsNotOnlyByTheEventLoop)
{
    TBoxWatcher watcher;
    m_form->Throw = [] { throw EInvalidOperation("Cannot do that now"); };
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(*m_form->Button));
    ASSERT_NE(button, nullptr);
    EXPECT_NO_THROW(button->click());
    EXPECT_EQ(m_form->Calls, 1);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].Text.toStdString(), "Cannot do that now.");
}

TEST(EntryPointTest, AWindowThatCannotBeCreatedIsReportedAndTheLoopNeverRuns)
{
    TBoxWatcher watcher;
    bool loopRan = false;
    QTimer loopProbe;
    QObject::connect(&loopProbe, &QTimer::timeout, [&] {
        // The error box's own loop runs timers too, even as the box closes; only a loop with no
        // box left is the message loop.
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.begin(), windows.end(),
                         [](QWidget* w) { return qobject_cast<QMessageBox*>(w); })) {
            loopRan = true;
            QApplication::exit();
        }
    });
    loopProbe.start(100);
    SetGdiFault(TGdiCall::CreateBitmap); // the picture cannot be loaded
    char commandLine[] = "";
    EXPECT_EQ(WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL), 0);
    ClearGdiFaults();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_FALSE(loopRan);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].Text, "Out of system resources.");
}

namespace {

struct TStartFailure
{
    const char* Name;
    std::function<void()> Throw;
    const char* Shown; // the one box's text
};

void PrintTo(const TStartFailure& c, std::ostream* out)
{
    *out << c.Name;
}

// The start-up fails where the application initialises, through the hook that Initialize runs.
class StartFailureTest : public testing::TestWithParam<TStartFailure>
{
protected:
    void TearDown() override
    {
        InitProc = nullptr;
        delete Form1;
        Form1 = nullptr;
    }
};

} // namespace

TEST_P(StartFailureTest, IsShownInOneBoxAndTheEntryPointReturnsZero)
{
    static std::function<void()> s_throw;
    s_throw = GetParam().Throw;
    InitProc = [] { s_throw(); };
    TBoxWatcher watcher;
    char commandLine[] = "";
    int status = -1;
    EXPECT_NO_THROW(status = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Form1, nullptr) << "the window was created after the failure";
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].Text.toStdString(), GetParam().Shown);
    EXPECT_EQ(watcher.Boxes()[0].Title.toStdString(), Title);
    EXPECT_TRUE(watcher.Boxes()[0].ErrorIcon);
}

// Only errors that escape a handler while the loop runs are dropped when they are EAbort; the
// entry point shows every Exception alike, and anything else as an empty one.
INSTANTIATE_TEST_SUITE_P(
    Errors, StartFailureTest,
    testing::Values(TStartFailure{"Exception", [] { throw EInvalidOperation("Cannot start"); },
                                  "Cannot start."},
                    TStartFailure{"Abort", [] { throw EAbort("Operation aborted"); },
                                  "Operation aborted."},
                    TStartFailure{"StandardException",
                                  [] { throw std::runtime_error("not the library's"); }, ""},
                    TStartFailure{"Integer", [] { throw 42; }, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

namespace {

class ShowCommandTest : public testing::TestWithParam<std::pair<int, Qt::WindowState>>
{
protected:
    void TearDown() override
    {
        CmdShow = SW_SHOWNORMAL;
        delete Form1;
        Form1 = nullptr;
    }
};

} // namespace

TEST_P(ShowCommandTest, OpensTheWindowAsTheLauncherAsks)
{
    const auto [command, state] = GetParam();
    CmdShow = command;
    std::optional<Qt::WindowStates> seen;
    bool shown = false;
    bool activating = true;
    // The message loop is the one that runs with the window there: when it first goes idle, the
    // window is as it opened.
    const QMetaObject::Connection idle = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            if (seen || !Form1)
                return;
            seen = WidgetOf(*Form1)->windowState();
            shown = Form1->Visible();
            activating = !WidgetOf(*Form1)->testAttribute(Qt::WA_ShowWithoutActivating);
            const auto close = [] { Form1->Close(); };
            QMetaObject::invokeMethod(qApp, close, Qt::QueuedConnection);
        });
    char commandLine[] = "";
    EXPECT_EQ(WinMain(nullptr, nullptr, commandLine, command), 0);
    QObject::disconnect(idle);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seen, Qt::WindowStates(state));
    EXPECT_EQ(activating, state != Qt::WindowMinimized);
}

INSTANTIATE_TEST_SUITE_P(Commands, ShowCommandTest,
                         testing::Values(std::pair{SW_SHOWNORMAL, Qt::WindowNoState},
                                         std::pair{SW_SHOWMAXIMIZED, Qt::WindowMaximized},
                                         std::pair{SW_SHOWMINNOACTIVE, Qt::WindowMinimized},
                                         std::pair{0, Qt::WindowNoState},
                                         std::pair{2, Qt::WindowNoState},
                                         std::pair{6, Qt::WindowNoState}));

namespace {

struct TFaultCase
{
    const char* Name;
    bool ShrinkFirst; // a successful "Zmenši" before the faulty click
    TGdiCall Call;
    int Succeeding; // calls that still succeed before the fault
    const char* ErrorText;
    const char* Shown; // the box's text
    enum
    {
        NoPicture,
        White,
        Shrunk
    } Left; // what the panel holds afterwards
};

void PrintTo(const TFaultCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The main window with the drawing services failing as a test makes them.
class FaultyDrawingTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        ClearGdiFaults();
        MainWindowTest::TearDown();
    }
};

class DrawingFaultTest : public FaultyDrawingTest, public testing::WithParamInterface<TFaultCase>
{
};

} // namespace

// Each command takes the picture's canvas before the result panel's. That shows only when the
// result panel's first fetch fails: the picture's canvas is taken by then, the panel's is not.
TEST_F(FaultyDrawingTest, EachCommandFetchesThePicturesCanvasBeforeTheResultPanels)
{
    const std::pair<const char*, void (TForm1::*)(TObject*)> commands[] = {
        {"Zmenši", &TForm1::Button1Click},
        {"Filter", &TForm1::Button2Click},
    };
    for (const auto& [name, handler] : commands) {
        SourceCanvas = nullptr;
        TargetCanvas = nullptr;
        SetGdiFault(TGdiCall::CreateBitmap); // the result panel cannot get its bitmap
        EXPECT_THROW((Form1->*handler)(nullptr), EOutOfResources) << name;
        ClearGdiFaults();
        EXPECT_EQ(SourceCanvas, Form1->Image1->Canvas()) << name;
        EXPECT_EQ(TargetCanvas, nullptr) << name;
        EXPECT_EQ(Form1->Image2->Picture()->Graphic(), nullptr) << name;
    }
}

TEST_P(DrawingFaultTest, IsShownKeepsWhatWasDrawnAndTheNextClickWorks)
{
    const TFaultCase& c = GetParam();
    TBoxWatcher watcher;
    if (c.ShrinkFirst)
        ClickControl(Form1->Button1);
    SetGdiFault(c.Call, c.Succeeding, c.ErrorText);
    ClickControl(c.ShrinkFirst ? Form1->Button2 : Form1->Button1);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].Text.toStdString(), c.Shown);
    switch (c.Left) {
    case TFaultCase::NoPicture:
        EXPECT_EQ(Form1->Image2->Picture()->Graphic(), nullptr);
        break;
    case TFaultCase::White:
        EXPECT_TRUE(SamePicture(Painted(*Form1->Image2),
                                Picture::Filled(kImage2.width, kImage2.height, reference::kWhite)));
        break;
    case TFaultCase::Shrunk:
        EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), ExpectedShrink()));
        break;
    }

    ClearGdiFaults();
    ClickControl(Form1->Button1);
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_TRUE(SamePicture(Painted(*Form1->Image2), ExpectedShrink()));
}

// On the first click the result bitmap is created and whitened through a context of its own,
// then the target canvas takes a context for the fill, then the source canvas one for reading.
INSTANTIATE_TEST_SUITE_P(
    Points, DrawingFaultTest,
    testing::Values(TFaultCase{"ResultBitmap", false, TGdiCall::CreateBitmap, 0, "",
                               "Out of system resources.", TFaultCase::NoPicture},
                    TFaultCase{"ResultBitmapWithSystemText", false, TGdiCall::CreateBitmap, 0,
                               "Not enough memory to create the bitmap",
                               "Not enough memory to create the bitmap.", TFaultCase::NoPicture},
                    TFaultCase{"ResultBitmapContext", false, TGdiCall::CreateDC, 0, "",
                               "Out of system resources.", TFaultCase::NoPicture},
                    TFaultCase{"TargetCanvasContext", false, TGdiCall::CreateDC, 1, "",
                               "Canvas does not allow drawing.", TFaultCase::White},
                    TFaultCase{"SourceCanvasContextAfterTheFill", false, TGdiCall::CreateDC, 2, "",
                               "Canvas does not allow drawing.", TFaultCase::White},
                    TFaultCase{"CanvasContextAfterAnEarlierClick", true, TGdiCall::CreateDC, 0, "",
                               "Canvas does not allow drawing.", TFaultCase::Shrunk},
                    TFaultCase{"TargetContextAfterAnEarlierClick", true, TGdiCall::CreateDC, 1, "",
                               "Canvas does not allow drawing.", TFaultCase::Shrunk}),
    [](const auto& info) { return std::string(info.param.Name); });
