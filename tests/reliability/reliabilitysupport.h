#pragma once

#include "support/testsupport.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace quillmere {
class Form1;
}

namespace quillmere::test {

// A main window started over a program directory that the test prepares first,
// properties.txt included (or something else in its place).
struct StartUp {
    StartUp() = default;
    // Starts the window over the directory as it stands.
    void start();
    QString propertiesPath() const { return dir.filePath(QStringLiteral("properties.txt")); }

    ProgramDir dir;
    RecordingFeedback feedback;
    std::unique_ptr<Form1> window;
};

// The names in a directory, sorted and joined by ", ", "." and ".." left out, and
// the lock file of a window open over the list too.
std::string entriesOf(const QString& dir);

} // namespace quillmere::test
