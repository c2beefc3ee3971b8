/*
 * Collects, in lower case, the letters already marked with '&' on the window's buttons and on
 * labels with a buddy, then marks the first free letter or digit of each listed caption that has
 * no '&'; a caption with none free stays as it is.
 */
#include "mainwindow/mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace quillmere {

namespace {

// The letter a caption marks with '&', or none.
QChar mnemonicOf(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

} // namespace

void giveMnemonics(QWidget& window, const QList<QAbstractButton*>& buttons)
{
    QString taken;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (const QChar letter = mnemonicOf(button->text()); !letter.isNull()) {
            taken += letter;
        }
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (const QChar letter = mnemonicOf(label->text()); label->buddy() && !letter.isNull()) {
            taken += letter;
        }
    }
    for (QAbstractButton* button : buttons) {
        QString text = button->text();
        if (text.contains(QLatin1Char('&'))) {
            continue;
        }
        // With c taken, "Cancel" becomes "C&ancel", and a is then taken for the buttons after it.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text.at(i).toLower();
            if (letter.isLetterOrNumber() && !taken.contains(letter)) {
                taken += letter;
                button->setText(text.insert(i, QLatin1Char('&')));
                break;
            }
        }
    }
}

} // namespace quillmere
