// norvel --export html|rtf|tex|pdf FILE [-o OUT]: the highlighted export, from a shell, without a window.
#pragma once

// Whether the command line asks for an export ("--export" before any "--").
bool IsCommandLineExport(int argc, char** argv);

// Runs the export with its own application object and returns the exit status: 0 done,
// 1 the file could not be read or the result not written (the reason on standard
// error), 2 a command line it does not understand (the usage on standard error).
// The highlighter is chosen by the file's extension with the user's colours; a PDF is
// laid out as printed, with the stored page setup and the editor's font and tab width.
// Without -o the result goes beside FILE with the format's extension appended; "-o -"
// writes HTML, RTF or TeX to standard output. The result replaces OUT atomically.
int RunCommandLineExport(int argc, char** argv);
