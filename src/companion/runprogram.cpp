/*
 * Splits a command line into a program name and a single argument, finds the executable and starts
 * it detached. Quotes have no meaning here: the name ends at the first blank, so it cannot contain
 * one. An empty path from FindProgram means that nothing was found.
 */
#include "companion/runprogram.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// "ZURADER.EXE" -> "ZURADER": programs here carry no extension.
std::string WithoutExeSuffix(const std::string& name) {
    // A name that is nothing but the suffix stays whole, so the result is not cut to an empty
    // name.
    if (name.size() > 4) {
        std::string tail = AnsiUpper(name.substr(name.size() - 4));
        if (tail == ".EXE") return name.substr(0, name.size() - 4);
    }
    return name;
}

bool IsExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Paths are file-system bytes, the same in every file call of the program.

// Path of the program to start, empty when there is none.
QString FindProgram(const std::string& name) {
    // A name with a slash is tried as that one path, with no fallback to the other places.
    if (name.find('/') != std::string::npos) {
        const QString path = FromPathBytes(ResolvePath(name));
        return IsExecutableFile(path) ? path : QString();
    }
    const std::string appDir =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const QString besideUs = FromPathBytes(ResolvePath(JoinPath(appDir, name)));
    if (IsExecutableFile(besideUs)) return besideUs;
    return QStandardPaths::findExecutable(FromPathBytes(name));
}

} // namespace

int16_t RunProgram(const std::string& commandLine) {
    const size_t start = commandLine.find_first_not_of(' ');
    if (start == std::string::npos) return -1;
    // When the name ends the line, find gives npos and min turns it into the line's length. For "
    // VIEW.EXE a  b" start is 1 and nameEnd 9, giving VIEW and the argument "a  b" from position
    // 10.
    const size_t nameEnd = std::min(commandLine.find(' ', start), commandLine.size());
    const std::string name = WithoutExeSuffix(commandLine.substr(start, nameEnd - start));
    const size_t argStart = commandLine.find_first_not_of(' ', nameEnd);

    const QString program = FindProgram(name);
    if (program.isEmpty()) return -1;
    QStringList arguments;
    if (argStart != std::string::npos) arguments << FromPathBytes(commandLine.substr(argStart));
    return QProcess::startDetached(program, arguments) ? 0 : -1;
}
