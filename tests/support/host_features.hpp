#pragma once
// What the system the tests run on offers beyond what every system has. A test of a piece that
// exists only where the system has it is compiled there alone; the rest of the test runs
// everywhere.
#ifndef _WIN32
// Named pipes (mkfifo), devices under /dev, symbolic links that any user may make, and file
// modes beyond read-only.
#define CASCATA_TEST_UNIX_FILES 1
// Two files whose names differ only in case, side by side in one folder.
#define CASCATA_TEST_CASE_SENSITIVE_NAMES 1
// fork: a child process that is a copy of this one.
#define CASCATA_TEST_FORK 1
#endif
