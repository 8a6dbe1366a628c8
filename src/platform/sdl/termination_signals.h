#pragma once
// SIGTERM and SIGINT, answered by the program itself rather than by SDL: SDL turns them into a
// quit event that waits in its queue until the next poll, and a dialog opened before that poll
// would never hear of it. Here each signal is counted at once; the backend turns each into a
// close request at its next poll, and a dialog about to open sees that one came and ends the
// program instead.
//
// Install once, after SDL_Init (which is told to install no handlers of its own).

void installTerminationHandlers();
// SIGTERMs and SIGINTs received so far.
int terminationSignalCount();
