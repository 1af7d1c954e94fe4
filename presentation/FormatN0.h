#pragma once

#include <string>

// A whole number with a thousands separator every three digits ("{0:N0}"): the separator of the user's
// locale (from the environment, as the platform reports it; the process's own C locale is left alone),
// a comma where that locale has none or cannot be read. The one formatter of the HUD, the main menu and
// the high scores; the statistics screen shows plain numbers.
std::string FormatN0(long long n);

// The separator FormatN0 uses, as UTF-8; read from the locale once.
const std::string& ThousandsSeparator();
