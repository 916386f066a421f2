/*
 * Starts and stops the program's modules around LoggedInTest's account.
 */
#include "TestAccount.h"

#include "startup/Startup.h"

void LoggedInTest::StartModules() {
    ModuleStartup();
}
void LoggedInTest::StopModules() {
    ModuleShutdown();
}
