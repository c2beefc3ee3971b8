#include "mainwindow/feedback.h"

#include <QApplication>
#include <QMessageBox>

namespace quillmere {

namespace {

class StandardFeedback final : public UserFeedback {
public:
    void message(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                        parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    void beep() override { QApplication::beep(); }
};

} // namespace

UserFeedback& UserFeedback::standard()
{
    static StandardFeedback feedback;
    return feedback;
}

} // namespace quillmere
