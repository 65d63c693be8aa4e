#pragma once
// What the system the tests run on offers beyond what every system has. A test of a piece that
// exists only where the system has it is compiled there alone; the rest of the test runs
// everywhere.
#ifndef _WIN32
// Named pipes (mkfifo), devices under /dev, and symbolic links that any user may make.
#define CASCATA_TEST_UNIX_FILES 1
#endif
