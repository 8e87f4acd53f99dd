/*
 * Runs a program as a child process and collects its exit code and both output streams, giving up
 * after a minute; mklist runs the program named by VELQUIST_MKLIST.
 */
#include "tests/mklist/mklist_run.h"

#include <QProcess>

namespace velquist::test {

Outcome run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    Outcome result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        // After a timeout the process is killed and reaped, and the result keeps exitCode -1 with
        // no output.
        process.waitForFinished();
        result.err = "the program did not end within a minute";
        return result;
    }
    // A crashed process reports -1 rather than its exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

Outcome mklist(const QStringList& arguments) {
    return run(VELQUIST_MKLIST, arguments);
}

QString argument(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace velquist::test
