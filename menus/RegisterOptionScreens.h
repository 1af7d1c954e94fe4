#pragma once

// Registers the scenes "options", "credits", "storeios" and "statistics".
void RegisterOptionScreens();
