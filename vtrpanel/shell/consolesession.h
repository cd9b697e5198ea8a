#pragma once

class SessionState;

// The console's one session, made on first use and kept until the process ends. Every window of the
// console sees this same object (the main window hands it to the sub-windows).
SessionState& consoleSession();
