#include "mainwindow/feedback.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quillmere;

namespace {

// What the message box looked like while it was open.
struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
    int width = 0;
    QFont font;
};

// Shows a message through the program's own feedback and answers the box with OK.
ShownBox showStandardMessage(const QString& text)
{
    ShownBox shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        shown.title = box->windowTitle();
        shown.text = box->text();
        for (QAbstractButton* button : box->buttons())
            shown.buttons << button->text();
        shown.width = box->width();
        shown.font = box->font();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(10);
    UserFeedback::standard().message(nullptr, text);
    return shown;
}

TEST(StandardFeedback, ARejectedKeyBoxIsWideEnoughForItsTitle)
{
    const ShownBox box = showStandardMessage(QStringLiteral("44"));

    EXPECT_EQ(box.title, QStringLiteral("Quillmere"));
    EXPECT_EQ(box.text, QStringLiteral("44"));
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("&OK")});
    // The title in bold, with room for a window manager's icon and three buttons
    // beside it, and never narrower than 2.5 inches.
    QFont bold = box.font;
    bold.setBold(true);
    EXPECT_GE(box.width, QFontMetrics(bold).horizontalAdvance(box.title) + 160);
    EXPECT_GE(box.width, 240);
}

TEST(StandardFeedback, ALongMessageStillWrapsWithinTheScreen)
{
    const QString text =
        QStringLiteral("The property list could not be read from /home/someone/%1/properties.txt: "
                       "It is a folder, not a file.")
            .arg(QString(200, QLatin1Char('x')));

    const ShownBox box = showStandardMessage(text);

    EXPECT_EQ(box.text, text);
    EXPECT_LE(box.width, QApplication::primaryScreen()->availableGeometry().width());
}

} // namespace
