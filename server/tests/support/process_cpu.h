#pragma once
#include <sys/types.h>

namespace tw::test {

// Processor time, user and system, that process `pid` has used so far; with
// `children`, that of its running child processes too (a PostgreSQL server's
// backends). 0 for a process that is gone.
double process_cpu_seconds(pid_t pid, bool children = false);

}  // namespace tw::test
