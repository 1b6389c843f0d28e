#pragma once
// The informational options, answered before the toolkit starts: no display
// is needed, no start is counted and the settings are not touched.

// Prints the help for --help (or -h) and the version for --version to
// standard output and returns true when one of them is among the arguments;
// the program then ends with status 0. Any other argument, "--debug" among
// them, is left to the widget.
bool answerInformationOption(int argc, char *argv[]);
