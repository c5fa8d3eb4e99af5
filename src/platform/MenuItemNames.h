#pragma once

// Menu items whose caption marks more than one Alt letter ("&Take All &Questions") get a screen
// reader interface of their own: Qt's drops only the first "&" from the name. Installed once,
// before any window is made.
void installMenuItemNames();
