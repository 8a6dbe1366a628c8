#pragma once
#include "snapshot_options.h"

// veil0..6.png, wait.png, brush0..6.png and palette.png; false when a file could not be written.
bool writeImageSnapshots(const SnapshotOptions& options);
// frame-000.png, frame-001.png, ... and frames.csv for one beat; false when a file could not be
// written or the beat ended the program.
bool writeBeatSnapshots(const SnapshotOptions& options);
// The program's 128 x 128 icon, round on a transparent ground; false when it could not be written.
bool writeIcon(const SnapshotOptions& options);
