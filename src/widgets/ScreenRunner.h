// Runs a screen modally. The application shows it with exec(); tests install a hook that drives
// the screen (fills fields, clicks buttons) and returns its result, so nested screens never block.
#pragma once

#include <functional>

class QDialog;

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
int ExecScreen(QDialog& dialog);

using ScreenHook = std::function<int(QDialog& dialog)>;
// Installs a hook (tests); an empty hook restores exec().
void SetScreenHook(ScreenHook hook);
