#pragma once

// The GUI thread's longest stall while 20 servers write joins and chat into a PostgreSQL store that
// answers 200 ms late (a delaying proxy in front of the server of VTR_TEST_PG_*), beside the same loop
// without a store. Prints the figures; returns the exit code.
int runStallProbe(int seconds);
