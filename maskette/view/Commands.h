#pragma once

#include <QString>

// The commands of maskette-view. Each returns the process's exit code and prints its own
// messages (errors to standard error).
namespace maskette_view {

int Dump(const QString& setPath);
int WritePng(const QString& outPath, const QString& setPath);
int Save(const QString& outPath, const QString& setPath);
int Show(const QString& setPath);

}  // namespace maskette_view
