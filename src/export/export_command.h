#pragma once
// `kalvora --export OUT [SONG] [--size N] [--fps 30|50|60] [--seed S]` on the terminal: a progress
// bar on stderr when it is a terminal, one English line on stderr for anything that goes wrong.
// Exit status 0 written, 2 bad arguments, 1 failure, 130 stopped by Ctrl-C (nothing written).
#include "export/export_options.h"

// The exit status.
int runExportCommand(const ExportOptions& options);
