// SPDX-License-Identifier: MIT
#pragma once
// The application object: reads the command line and runs the main window.
#include <QStringList>

class CVorliskApp {
  public:
    // True when the argument tail (the arguments after the program name, joined by blanks) is
    // exactly "-Soft".
    static bool IsSoftModeTail(const QStringList& tail);

    // Runs the window; returns the process exit code.
    int InitInstance(int argc, char** argv);

    bool softMode = false;
};
