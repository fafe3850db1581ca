// SPDX-License-Identifier: MIT
#include "app/vorlisk_app.h"

// Passes the arguments to the application object, whose result becomes the exit code.
int main(int argc, char** argv) {
    CVorliskApp app;
    return app.InitInstance(argc, argv);
}
