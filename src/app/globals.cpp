/*
 * Gives the shared application pointer its one definition, null at first.
 */
#include "app/globals.h"

TGameApp* App = nullptr;
