#pragma once

// Runs velquist-mklist (or another program) and collects what it wrote and its status.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace velquist::test {

struct Outcome {
    int exitCode = -1; // -1 when it did not end normally
    std::string out;
    std::string err;
};

Outcome run(const QString& program, const QStringList& arguments);
Outcome mklist(const QStringList& arguments);

// The path as a command-line argument.
QString argument(const std::filesystem::path& path);

} // namespace velquist::test
