#pragma once

// The hourglass while an operation waits for the host. Setting it twice needs
// one reset, as with a single screen cursor.
void SetBusyCursor(bool busy);
bool BusyCursorShown();
