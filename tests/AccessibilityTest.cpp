// The window as assistive technology reads it through Qt, and the keys that press a button. The
// change events of the result panel need a platform that listens to them (AT-SPI on X11): the
// end-to-end tests count them.
#include "tests/support/MainWindow.h"
#include "winlib/controls/Button.h"
#include "winlib/forms/Form.h"
#include "winlib/qt/ControlBridge.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <map>
#include <vector>

using winlib::WidgetOf;

namespace {

struct TSeen
{
    QAccessible::Role Role;
    QString Name;

    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& s, std::ostream* out)
{
    *out << "role " << s.Role << " named '" << s.Name.toStdString() << "'";
}

TSeen SeenAs(const TControl* control)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(WidgetOf(*control));
    if (!a)
        return {QAccessible::NoRole, "no interface"};
    return {a->role(), a->text(QAccessible::Name)};
}

} // namespace

TEST_F(MainWindowTest, WindowIsAFrameNamedByItsCaptionPanelsImagesNamedByHintsButtonsByCaptions)
{
    // A frame, as screen readers find the window's title on the frame that holds the focus.
    EXPECT_EQ(SeenAs(Form1), (TSeen{QAccessible::Window, "Pixarta III."}));
    EXPECT_EQ(Form1->Image1->Hint(), "Portrait");
    EXPECT_EQ(Form1->Image2->Hint(), "Result");
    EXPECT_EQ(SeenAs(Form1->Image1), (TSeen{QAccessible::Graphic, "Portrait"}));
    EXPECT_EQ(SeenAs(Form1->Image2), (TSeen{QAccessible::Graphic, "Result"}));
    EXPECT_EQ(SeenAs(Form1->Button1), (TSeen{QAccessible::Button, "Zmenši"}));
    EXPECT_EQ(SeenAs(Form1->Button2), (TSeen{QAccessible::Button, "Filter"}));
    // The hint is for assistive technology only: nothing shows it on screen.
    EXPECT_TRUE(WidgetOf(*Form1->Image1)->toolTip().isEmpty());
}

TEST_F(MainWindowTest, EnterKeypadEnterAndSpacePressTheFocusedButtonOnce)
{
    TButton* const buttons[] = {Form1->Button1, Form1->Button2};
    std::map<String, int> clicks; // by the caption of the button clicked
    for (TButton* b : buttons)
        b->OnClick = [&](TObject* sender) { ++clicks[static_cast<TButton*>(sender)->Caption()]; };
    QApplication::setActiveWindow(WidgetOf(*Form1));

    const struct
    {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (TButton* focused : buttons) {
        QWidget* button = WidgetOf(*focused);
        button->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); })) << focused->Caption();
        for (const auto& k : keys) {
            clicks.clear();
            // Held down: the press, the keyboard's repeats, the release.
            QTest::keyPress(button, k.Key, k.Modifiers);
            for (int i = 0; i < 2; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, k.Key, k.Modifiers, QString(), true);
                QApplication::sendEvent(button, &repeat);
            }
            QTest::keyRelease(button, k.Key, k.Modifiers);
            ProcessEvents();
            EXPECT_EQ(clicks, (std::map<String, int>{{focused->Caption(), 1}}))
                << k.Name << " on " << focused->Caption();
        }
    }
}
