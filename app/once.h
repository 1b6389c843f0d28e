#pragma once
// One reading for a status bar: `nimbora --once [--place NAME] [--format
// text|json|waybar]` fetches the feed and the month page once, with the
// widget's requests and bounds, prints what it read and ends. It needs no
// display, takes no lock, counts no start and writes nothing to the
// settings.

// Whether --once is among the arguments; the program then runs runOnce()
// instead of the widget.
bool isOnceRun(int argc, char *argv[]);

// The exit status: 0 for a full reading, 1 when a source could not be read
// (what was read is still printed; the failure goes to standard error in
// the words the bar shows), 2 for bad arguments or an unknown place.
int runOnce(int argc, char *argv[]);
